// The read that `set` and `import` plan their edits from, taken under the file's lock after the
// file was resolved: it must still be the file the records' places came from.
#include "BulkEdit.h"

#include "Cli.h"
#include "CliEvolutions.h"
#include "DataFile.h"
#include "EvolutionFixture.h"
#include "ExtractedTreeBuilder.h"
#include "GameImages.h"
#include "HexFunctions.h"
#include "NarcFixture.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sstream>

namespace morvane::cli {
namespace {

TEST(BulkEditRead, RefusesAFileThatNoLongerResolvesToTheSamePlaces)
{
    const Game& diamond = game(GameId::Diamond);
    const Game& platinum = game(GameId::Platinum);
    const std::vector<std::uint8_t> archive = test::stampedArchive(diamond.memberCount, 1);
    const std::vector<std::uint8_t> noArchive(archive.size(), 0);
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> resolved; // what the file held when it was resolved
        std::vector<std::uint8_t> now;      // what is put in its place before the read
        bool forced;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"unchanged", archive, archive, false, true},
        {"an image in place of the archive", archive, test::gameImage(diamond).bytes(), false,
         false},
        // The Diamond/Pearl positions such a file is taken at are the archive's own.
        {"no archive in place of the archive", archive, noArchive, false, false},
        {"no archive, forced", archive, noArchive, true, true},
        {"the lone archive in place of the image", test::gameImage(platinum).bytes(),
         test::stampedArchive(platinum.memberCount, 1), false, false},
    };
    for (const Case& c : cases) {
        const test::TempDir dir;
        const auto file = dir.path() / "species.bin";
        test::writeBytes(file, c.resolved);
        const SourceResolution resolved = resolveSource(file.string());
        ASSERT_EQ(resolved.status, SourceResolution::Status::Opened) << c.what;
        const auto other = dir.path() / "other.bin";
        test::writeBytes(other, c.now);
        std::filesystem::rename(other, file);
        if (c.taken) {
            EXPECT_NO_THROW(readListRecordsOf(*resolved.source, c.forced)) << c.what;
        } else {
            EXPECT_THROW(readListRecordsOf(*resolved.source, c.forced), FileAccessError) << c.what;
        }
    }
}

struct InProcessRun
{
    int status;
    std::string out;
    std::string err;
};

// The command run in this process, so that the data layer's test seams reach it.
InProcessRun runHere(const std::vector<std::string>& args)
{
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCli(args, in, out, err);
    return {status, out.str(), err.str()};
}

class SaveOrder : public ::testing::Test
{
protected:
    SaveOrder()
        : file((dir.path() / "game.nds").string()),
          diamond(test::gameImage(game(GameId::Diamond)).bytes()),
          pearl(test::withGameCode(diamond, "APAE"))
    {
        test::writeBytes(file, diamond);
    }
    ~SaveOrder() override
    {
        detail::setSaveHook({});
        detail::setFaultPlan(std::nullopt);
    }

    test::TempDir dir;
    std::string file;
    std::vector<std::uint8_t> diamond;
    std::vector<std::uint8_t> pearl; // Diamond's species file at the same place, unused
};

// `cp pearl.nds game.nds` while the copy of --backup is made: the save comes after the copy
// and confirms under the lock that the file is still Diamond's image. The refused save wrote
// nothing, so the copy it made is removed; one that was there before is left.
TEST_F(SaveOrder, AnImageRewrittenInPlaceAfterTheChecksIsRefusedAndItsNewBackupRemoved)
{
    for (const bool backupThereBefore : {false, true}) {
        test::writeBytes(file, diamond);
        const std::string backup = file + ".bak";
        std::filesystem::remove(backup);
        if (backupThereBefore) {
            test::writeBytes(backup, diamond);
        }
        detail::setSaveHook([&](detail::SaveStage stage) {
            if (stage == detail::SaveStage::Locked) {
                test::rewriteInPlace(file, pearl);
            }
        });
        const InProcessRun run = runHere({"set", "--backup", file, "bulbasaur", "hp=99"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("the file now holds another game's image"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Not saved: Bulbasaur."), std::string::npos) << run.err;
        EXPECT_EQ(test::readAll(file), pearl);
        EXPECT_EQ(std::filesystem::exists(backup), backupThereBefore) << run.err;
        EXPECT_EQ(run.err.find("was removed") != std::string::npos, !backupThereBefore) << run.err;
    }
}

TEST_F(SaveOrder, TheBackupIsMadeBeforeTheSaveAndKeepsTheImageAsItWas)
{
    detail::setSaveHook([&](detail::SaveStage stage) {
        if (stage == detail::SaveStage::Locked) {
            // the copy is there, holding the bytes before the edit
            EXPECT_EQ(test::readAll(file + ".bak"), diamond);
        }
    });
    const InProcessRun run = runHere({"set", "--backup", file, "bulbasaur", "hp=99"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::readAll(file + ".bak"), diamond);
    EXPECT_NE(test::readAll(file), diamond);
}

// A final fsync that fails: the records are in the file, perhaps not on the disk. The changes
// are listed as for a success, the message names the species, the status says it failed.
TEST_F(SaveOrder, AFailedFlushListsTheChangesAndNamesTheSpeciesWritten)
{
    for (const char* command : {"set", "import"}) {
        test::writeBytes(file, diamond);
        const std::string input = (dir.path() / "edit.json").string();
        test::writeBytes(input, [] {
            const std::string text =
                R"([{"name":"BULBASAUR","baseStats":{"hp":99}},{"name":"IVYSAUR","baseStats":{"hp":98}}])";
            return std::vector<std::uint8_t>(text.begin(), text.end());
        }());
        detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Sync, 1, 0, EIO});
        const InProcessRun run = std::string(command) == "set"
                                     ? runHere({"set", file, "bulbasaur,ivysaur", "hp=99"})
                                     : runHere({"import", file, input});
        detail::setFaultPlan(std::nullopt);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.err.find("Bulbasaur, Ivysaur: written, but they may not be on the disk"),
                  std::string::npos)
            << command << ": " << run.err;
        if (std::string(command) == "set") {
            EXPECT_NE(run.out.find("Bulbasaur: hp:"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("Ivysaur: hp:"), std::string::npos) << run.out;
        }
        const InProcessRun shown = runHere({"show", file, "ivysaur"});
        EXPECT_NE(shown.out.find(std::string(command) == "set" ? "HP 99" : "HP 98"),
                  std::string::npos)
            << command << ": " << shown.out;
    }
}

// A lone species file of an extracted tree and the tree's evolution file: the save across the
// two files.
class TwoFileSave : public ::testing::Test
{
protected:
    TwoFileSave()
        : species((dir.path() / diamond().speciesPath).string()),
          evolutions((dir.path() / diamond().evolutionPath).string())
    {
        test::writeExtractedTree(diamond(), dir.path());
        speciesBefore = test::readAll(species);
        evolutionsBefore = test::readAll(evolutions);
    }
    ~TwoFileSave() override
    {
        detail::setFaultPlan(std::nullopt);
        detail::setSaveHook({});
    }

    static const Game& diamond() { return game(GameId::Diamond); }

    test::TempDir dir;
    std::string species;
    std::string evolutions;
    std::vector<std::uint8_t> speciesBefore;
    std::vector<std::uint8_t> evolutionsBefore;
};

// Every evolution record written again with the bytes it holds: each lands exactly on itself
// (a record written at another member's place would be refused as changed, or change bytes).
TEST_F(TwoFileSave, EveryEvolutionRecordSavedAsItIsChangesNoByte)
{
    const SpeciesSource source = *resolveSource(species).source;
    const ListRecords read = readListRecordsOf(source, false);
    const EvolutionArchive archive = evolutionArchiveForEdit(source);
    EvolutionSave save;
    save.confirmed = archive.file.confirmed;
    save.path = archive.file.path;
    save.file = archive.file.file;
    for (std::size_t record = 0; record < archive.bytes.size(); ++record) {
        save.records.push_back({"record " + std::to_string(record), archive.offsets[record],
                                archive.bytes[record], archive.bytes[record]});
    }
    ASSERT_EQ(save.path, evolutions);
    EXPECT_EQ(savePlanned(read, {}, {}, &save), std::nullopt);
    EXPECT_EQ(test::readAll(species), speciesBefore);
    EXPECT_EQ(test::readAll(evolutions), evolutionsBefore);
}

// The commit's writes and syncs failing in turn, one record in each file: each file holds all
// its old records or all its new ones, and the message says which species hold which.
TEST_F(TwoFileSave, AFailureLeavesEachFileWholeAndSaysWhichHoldTheNewRecords)
{
    // The edited files, found by a run without faults.
    ASSERT_EQ(runHere({"set", species, "bulbasaur", "hp=201", "evo1.param=18"}).status, 0);
    const std::vector<std::uint8_t> speciesAfter = test::readAll(species);
    const std::vector<std::uint8_t> evolutionsAfter = test::readAll(evolutions);
    ASSERT_NE(speciesAfter, speciesBefore);
    ASSERT_NE(evolutionsAfter, evolutionsBefore);
    // The files are committed in the order of their inodes.
    const bool speciesFirst = fileIdentity(species).inode < fileIdentity(evolutions).inode;
    const std::string first = speciesFirst ? species : evolutions;
    const std::string firstLabel = speciesFirst ? "Bulbasaur" : "Bulbasaur (evolutions)";
    const std::string secondLabel = speciesFirst ? "Bulbasaur (evolutions)" : "Bulbasaur";

    using Access = detail::FaultPlan::Access;
    const struct
    {
        Access access;
        int nth;
        std::size_t keep;
        int newFiles;      // how many files, in commit order, hold the new records
        const char* saved; // what the message says of each
        const char* notSaved;
        const char* inDoubt;
    } faults[] = {
        {Access::Write, 1, 0, 0, "none", "both", nullptr},
        {Access::Write, 1, 10, 0, "none", "both", nullptr},
        {Access::Write, 2, 0, 1, "first", "second", nullptr},
        {Access::Write, 2, 10, 1, "first", "second", nullptr},
        {Access::Sync, 1, 0, 1, "none", "second", "first"},
        {Access::Sync, 2, 0, 2, "first", "none", "second"},
    };
    const auto labels = [&](const std::string& which) {
        return which == "both"     ? std::string("Bulbasaur, Bulbasaur (evolutions)")
               : which == "first"  ? firstLabel
               : which == "second" ? secondLabel
                                   : std::string("none");
    };
    for (const auto& f : faults) {
        const std::string label = std::string(f.access == Access::Write ? "write " : "sync ") +
                                  std::to_string(f.nth) + ", keeping " + std::to_string(f.keep);
        SCOPED_TRACE(label);
        test::rewriteInPlace(species, speciesBefore);
        test::rewriteInPlace(evolutions, evolutionsBefore);
        detail::setFaultPlan(detail::FaultPlan{f.access, f.nth, f.keep, ENOSPC});
        const InProcessRun run = runHere({"set", species, "bulbasaur", "hp=201", "evo1.param=18"});
        detail::setFaultPlan(std::nullopt);
        EXPECT_EQ(run.status, 1);

        const int speciesIndex = speciesFirst ? 0 : 1;
        EXPECT_EQ(test::readAll(species), speciesIndex < f.newFiles ? speciesAfter : speciesBefore);
        EXPECT_EQ(test::readAll(evolutions),
                  1 - speciesIndex < f.newFiles ? evolutionsAfter : evolutionsBefore);

        EXPECT_NE(
            run.err.find("Saved: " + labels(f.saved) + ". Not saved: " + labels(f.notSaved) + "."),
            std::string::npos)
            << run.err;
        if (f.inDoubt != nullptr) {
            EXPECT_NE(
                run.err.find("Written, but not confirmed on the disk: " + labels(f.inDoubt) + "."),
                std::string::npos)
                << run.err;
        }
        if (f.access == Access::Write && f.nth == 2) {
            EXPECT_NE(run.err.find("the records of " + first + " were saved before it"),
                      std::string::npos)
                << run.err;
        }
    }
}

// Another program changing Bulbasaur's evolutions once both files are locked: the check before
// the commit refuses, neither file is written, and the backups made for the save are removed.
TEST_F(TwoFileSave, AChangeByAnotherProgramIsRefusedBeforeEitherFileIsWritten)
{
    std::vector<std::uint8_t> changed = evolutionsBefore;
    const std::size_t bulbasaur = test::placeOfMember(changed, test::kBulbasaurEvolutions).value();
    changed[bulbasaur + 2] = 99;
    detail::setSaveHook([&](detail::SaveStage stage) {
        if (stage == detail::SaveStage::Locked) {
            test::rewriteInPlace(evolutions, changed);
        }
    });
    const InProcessRun run =
        runHere({"set", "--backup", species, "bulbasaur", "hp=201", "evo1.param=18"});
    detail::setSaveHook({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(test::readAll(species), speciesBefore);
    EXPECT_EQ(test::readAll(evolutions), changed);
    EXPECT_NE(run.err.find("Saved: none. Not saved: Bulbasaur, Bulbasaur (evolutions)."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(species + ".bak")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(evolutions + ".bak")) << run.err;
}

} // namespace
} // namespace morvane::cli
