// The read that `set` and `import` plan their edits from, taken under the file's lock after the
// file was resolved: it must still be the file the records' places came from.
#include "BulkEdit.h"

#include "Cli.h"
#include "DataFile.h"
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

} // namespace
} // namespace morvane::cli
