// The record save by target archive, and the save across several files: records of another kind
// saved into their own archive, the files locked in one order and committed one after the other,
// a failure naming the files already committed; each case states both files' bytes.
#include "ArchiveSave.h"

#include "AccessLog.h"
#include "DataFile.h"
#include "EvolutionFixture.h"
#include "NarcArchive.h"
#include "NarcFixture.h"
#include "RecordSaveError.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace morvane {
namespace {

using detail::FaultPlan;
using Kind = RecordSaveError::Kind;
using Bytes = std::vector<std::uint8_t>;

RecordBytes filled(std::uint8_t value)
{
    RecordBytes r;
    r.fill(value);
    return r;
}

const Game& diamond()
{
    return game(GameId::Diamond);
}

// A lone species file and its evolution file, with the archives a save targets.
class TwoFiles : public ::testing::Test
{
protected:
    TwoFiles()
        : speciesPath((dir.path() / "personal.narc").string()),
          evolutionPath((dir.path() / "evo.narc").string())
    {
        test::writeNarc(speciesPath, {{1, filled(1)}, {2, filled(2)}});
        test::writeBytes(evolutionPath, test::evolutionArchive(diamond()));
        speciesBefore = test::readAll(speciesPath);
        evolutionsBefore = test::readAll(evolutionPath);
        const std::int64_t first = standardFirstRecord(diamond().memberCount);
        species = {speciesPath, first, diamond().memberCount, {}};
        evolutions = {evolutionPath, first, diamond().memberCount, {}};
    }
    ~TwoFiles() override
    {
        detail::setFaultPlan(std::nullopt);
        detail::setAccessLog(nullptr);
    }

    ArchiveWrite write(const RecordArchive& archive, int record, std::uint8_t value) const
    {
        const std::int32_t at = archive.recordOffset(record);
        return {record, readRecord(archive.path, at), filled(value)};
    }
    // Species records 1 and 2 and Bulbasaur's evolutions, new.
    std::vector<ArchiveSave> saves() const
    {
        return {{species, {write(species, 1, 0xE1), write(species, 2, 0xE2)}},
                {evolutions, {write(evolutions, 1, 0xE3)}}};
    }

    Bytes speciesAfter() const
    {
        Bytes bytes = speciesBefore;
        std::fill_n(bytes.begin() + species.recordOffset(1), 44, 0xE1);
        std::fill_n(bytes.begin() + species.recordOffset(2), 44, 0xE2);
        return bytes;
    }
    Bytes evolutionsAfter() const
    {
        Bytes bytes = evolutionsBefore;
        std::fill_n(bytes.begin() + evolutions.recordOffset(1), 44, 0xE3);
        return bytes;
    }

    std::optional<RecordSaveError> save(const std::vector<ArchiveSave>& all)
    {
        try {
            saveArchives(all, false, progress);
        } catch (const RecordSaveError& e) {
            return e;
        }
        return std::nullopt;
    }

    // The order the files are committed in: by device and inode.
    bool speciesFirst() const
    {
        const FileIdentity s = fileIdentity(speciesPath);
        const FileIdentity e = fileIdentity(evolutionPath);
        return std::tie(s.device, s.inode) < std::tie(e.device, e.inode);
    }

    test::TempDir dir;
    std::string speciesPath;
    std::string evolutionPath;
    Bytes speciesBefore;
    Bytes evolutionsBefore;
    RecordArchive species;
    RecordArchive evolutions;
    FilesSaveProgress progress;
};

TEST_F(TwoFiles, SavesEveryArchiveWithOneSyncPerFile)
{
    std::vector<detail::RecordedAccess> log;
    detail::setAccessLog(&log);
    EXPECT_FALSE(save(saves()).has_value());
    detail::setAccessLog(nullptr);
    EXPECT_EQ(test::readAll(speciesPath), speciesAfter());
    EXPECT_EQ(test::readAll(evolutionPath), evolutionsAfter());
    const std::vector<std::string> order = speciesFirst() ? std::vector{speciesPath, evolutionPath}
                                                          : std::vector{evolutionPath, speciesPath};
    EXPECT_EQ(progress.committed, order);

    std::vector<std::string> synced;
    for (const auto& access : log) {
        if (access.kind == detail::RecordedAccess::Kind::Sync) {
            synced.push_back(access.path);
        }
    }
    EXPECT_EQ(synced, order);
}

TEST_F(TwoFiles, TwoArchivesOfOneFileShareItsLockAndItsSync)
{
    // The same file as two archives (as an image holds the species and the evolution files):
    // the second one's records lie 10 records further.
    RecordArchive later = species;
    later.firstRecord = species.recordOffset(10);
    later.memberCount = 5;
    std::vector<detail::RecordedAccess> log;
    detail::setAccessLog(&log);
    EXPECT_FALSE(
        save({{species, {write(species, 1, 0xE1)}}, {later, {write(later, 0, 0xEA)}}}).has_value());
    detail::setAccessLog(nullptr);
    EXPECT_EQ(progress.committed, std::vector{speciesPath});
    Bytes expected = speciesBefore;
    std::fill_n(expected.begin() + species.recordOffset(1), 44, 0xE1);
    std::fill_n(expected.begin() + species.recordOffset(10), 44, 0xEA);
    EXPECT_EQ(test::readAll(speciesPath), expected);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const auto& a) { return a.kind == detail::RecordedAccess::Kind::Sync; }),
        1);
}

// Every write and every sync of the commit failing in turn: the files before it keep their new
// records and are named, the failing one holds all its old records (or, when only its sync
// failed, its new ones, perhaps not on the disk), the ones after it are untouched.
TEST_F(TwoFiles, EachFailingWriteOrSyncInTurn)
{
    const bool sFirst = speciesFirst();
    // The commit's writes in order: two for the species file, one for the evolution file.
    const int speciesWrites = 2;
    const int evolutionWrites = 1;
    const struct
    {
        FaultPlan::Access access;
        int nth;
        std::size_t keep;
    } faults[] = {
        {FaultPlan::Access::Write, 1, 0}, {FaultPlan::Access::Write, 2, 0},
        {FaultPlan::Access::Write, 3, 0}, {FaultPlan::Access::Write, 2, 10},
        {FaultPlan::Access::Sync, 1, 0},  {FaultPlan::Access::Sync, 2, 0},
    };
    for (const auto& f : faults) {
        const std::string label =
            std::string(f.access == FaultPlan::Access::Write ? "write " : "sync ") +
            std::to_string(f.nth) + ", keeping " + std::to_string(f.keep);
        test::writeBytes(speciesPath, speciesBefore);
        test::writeBytes(evolutionPath, evolutionsBefore);
        const std::vector<ArchiveSave> all = saves();
        detail::setFaultPlan(FaultPlan{f.access, f.nth, f.keep, ENOSPC});
        const auto error = save(all);
        detail::setFaultPlan(std::nullopt);
        ASSERT_TRUE(error.has_value()) << label;

        // Which file failed: its index in the commit order.
        const int firstWrites = sFirst ? speciesWrites : evolutionWrites;
        const int failing =
            f.access == FaultPlan::Access::Sync ? f.nth - 1 : (f.nth <= firstWrites ? 0 : 1);
        const int speciesIndex = sFirst ? 0 : 1;
        const std::string& failingPath = failing == speciesIndex ? speciesPath : evolutionPath;
        EXPECT_EQ(error->path(), failingPath) << label;
        const bool syncOnly = f.access == FaultPlan::Access::Sync;
        EXPECT_EQ(error->kind(), syncOnly ? Kind::NotFlushed : Kind::WriteFailed) << label;

        const auto expectFile = [&](int index, const std::string& path, const Bytes& old,
                                    const Bytes& now) {
            const bool isNew = index < failing || (index == failing && syncOnly);
            EXPECT_EQ(test::readAll(path), isNew ? now : old) << label << ": " << path;
        };
        expectFile(speciesIndex, speciesPath, speciesBefore, speciesAfter());
        expectFile(1 - speciesIndex, evolutionPath, evolutionsBefore, evolutionsAfter());

        if (failing == 0) {
            EXPECT_TRUE(progress.committed.empty()) << label;
            EXPECT_NE(error->cause().find("no other file was written"), std::string::npos)
                << label << ": " << error->what();
        } else {
            const std::string& committed = failing == speciesIndex ? evolutionPath : speciesPath;
            EXPECT_EQ(progress.committed, std::vector{committed}) << label;
            EXPECT_NE(error->cause().find("the records of " + committed + " were saved before it"),
                      std::string::npos)
                << label << ": " << error->what();
        }
    }
}

// A refusal in the first phase writes into no file.
TEST_F(TwoFiles, ARefusalBeforeTheCommitWritesNothing)
{
    const std::vector<ArchiveSave> all = saves();
    // Another program changed Bulbasaur's evolutions since they were loaded.
    Bytes changed = evolutionsBefore;
    changed[static_cast<std::size_t>(evolutions.recordOffset(1))] = 7;
    test::rewriteInPlace(evolutionPath, changed);
    const auto error = save(all);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::RecordChanged);
    EXPECT_EQ(error->path(), evolutionPath);
    EXPECT_TRUE(progress.committed.empty());
    EXPECT_EQ(test::readAll(speciesPath), speciesBefore);
    EXPECT_EQ(test::readAll(evolutionPath), changed);

    // The evolution file no longer holding what it was located with: refused the same way.
    test::rewriteInPlace(evolutionPath, evolutionsBefore);
    std::vector<ArchiveSave> checked = saves();
    checked[1].archive.confirmed = {{{0, {'N', 'A', 'R', 'X'}}}, "the file now holds another file"};
    const auto replaced = save(checked);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->kind(), Kind::Replaced);
    EXPECT_EQ(test::readAll(speciesPath), speciesBefore);
    EXPECT_EQ(test::readAll(evolutionPath), evolutionsBefore);
}

TEST_F(TwoFiles, RecordsOutsideTheArchiveOrTwiceAreRefusedBeforeOpening)
{
    EXPECT_THROW(species.recordOffset(diamond().memberCount), std::out_of_range);
    EXPECT_THROW(species.recordOffset(-1), std::out_of_range);
    RecordArchive far = species;
    far.firstRecord = std::int64_t{1} << 31;
    EXPECT_THROW(far.recordOffset(0), std::out_of_range);

    std::vector<ArchiveSave> twice = saves();
    twice[0].writes.push_back(twice[0].writes.front());
    EXPECT_THROW(saveArchives(twice, false, progress), std::invalid_argument);
    EXPECT_EQ(test::readAll(speciesPath), speciesBefore);
}

TEST_F(TwoFiles, EvolutionRecordsSaveIntoTheirOwnArchive)
{
    const ArchiveWrite bulbasaur = write(evolutions, 1, 0xE3);
    SaveProgress one;
    saveArchiveRecords(evolutions, std::span(&bulbasaur, 1), {}, one);
    EXPECT_EQ(one.saved, 1u);
    EXPECT_EQ(test::readAll(evolutionPath), evolutionsAfter());
    EXPECT_EQ(test::readAll(speciesPath), speciesBefore);
}

// Two programs saving the same two files, one listing them in the opposite order of the other:
// both take the locks in the same order, so neither waits for the other past its lock's
// patience. Each writes its own records, again and again.
TEST_F(TwoFiles, TwoProcessesSavingInOppositeOrdersNeverDeadlock)
{
    constexpr int kRounds = 150;
    const auto saver = [&](bool reversed, int record) {
        ArchiveWrite s = write(species, record, 0);
        ArchiveWrite e = write(evolutions, record, 0);
        for (int round = 0; round < kRounds; ++round) {
            const auto value = static_cast<std::uint8_t>(round + 1);
            s.bytes = filled(value);
            e.bytes = filled(value);
            std::vector<ArchiveSave> all{{species, {s}}, {evolutions, {e}}};
            if (reversed) {
                std::swap(all[0], all[1]);
            }
            FilesSaveProgress p;
            saveArchives(all, false, p);
            s.reference.bytes = s.bytes;
            e.reference.bytes = e.bytes;
        }
    };
    std::vector<pid_t> children;
    for (const bool reversed : {false, true}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                saver(reversed, reversed ? 20 : 21);
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    for (const int record : {20, 21}) {
        EXPECT_EQ(test::readRecord(speciesPath, record), filled(kRounds));
        EXPECT_EQ(
            test::readAll(evolutionPath)[static_cast<std::size_t>(evolutions.recordOffset(record))],
            kRounds);
    }
}

} // namespace
} // namespace morvane
