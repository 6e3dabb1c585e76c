// The backup rule both programs share: a copy is made once and then kept, never replaced and
// never multiplied; a file in its way is left alone and refused; a copy that cannot be made
// says why, with the system's own reason.
#include "BackupCopy.h"

#include "DataFile.h"
#include "GameImages.h"
#include "NarcFixture.h"

#include <cstring>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class BackupCopyTest : public ::testing::Test
{
protected:
    // Clears the plan even when an assertion ends a test early, so a fault cannot reach the next
    // test.
    ~BackupCopyTest() override { detail::setFaultPlan(std::nullopt); }

    fs::path writeImage(GameId id, const std::string& name, int members = 0)
    {
        const fs::path path = dir.path() / name;
        test::gameImage(game(id), members).write(path);
        return path;
    }
    // Counts direct entries of any type, folders included; the {} is the end iterator.
    std::size_t filesIn(const fs::path& folder) const
    {
        return std::size_t(std::distance(fs::directory_iterator(folder), {}));
    }

    test::TempDir dir;
};

TEST_F(BackupCopyTest, TheFirstCopyIsMadeWithTheFilesModeAndThenKept)
{
    const fs::path image = writeImage(GameId::Platinum, "game.nds");
    ::chmod(image.c_str(), 0644);
    // Read before the first copy, and compared again after the image was rewritten, to show the
    // backup still has the old bytes.
    const Bytes original = test::readAll(image);
    const BackupCopy made = keepBackup(image.string());
    EXPECT_EQ(made.status, BackupCopy::Status::Made);
    EXPECT_EQ(made.path, image.string() + ".bak");
    EXPECT_EQ(test::readAll(made.path), original);
    struct stat info
    {};
    ASSERT_EQ(::stat(made.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(filesIn(dir.path()), 2u) << "no temporary file is left";

    // The image changes; the backup keeps it as it was, however often the save runs.
    test::gameImage(game(GameId::Platinum), 505).write(image);
    for (int run = 0; run < 3; ++run) {
        const BackupCopy kept = keepBackup(image.string());
        EXPECT_EQ(kept.status, BackupCopy::Status::Kept);
        EXPECT_TRUE(contains(kept.note, "keeping the existing backup game.nds.bak (from "))
            << kept.note;
    }
    EXPECT_EQ(test::readAll(made.path), original);
    EXPECT_EQ(filesIn(dir.path()), 2u);
}

TEST_F(BackupCopyTest, WhatStandsAtTheBackupsNameIsKeptOrRefused)
{
    const fs::path image = writeImage(GameId::Diamond, "game.nds");
    const fs::path backup = dir.path() / "game.nds.bak";
    // put places something at the backup's name. If kept is true, said is part of the note, and an
    // empty said demands an empty note; otherwise it is part of the refusal.
    const struct Case
    {
        const char* what;
        std::function<void()> put;
        bool kept;
        std::string said; // the note, or the refusal
    } cases[] = {
        {"the same bytes", [&] { fs::copy_file(image, backup); }, true, ""},
        {"an image of the same game",
         [&] { test::gameImage(game(GameId::Diamond), 490).write(backup); }, true,
         "keeping the existing backup game.nds.bak (from "},
        {"an image of another game", [&] { test::gameImage(game(GameId::Pearl)).write(backup); },
         false, "is an image of another game (APAE, not ADAE)"},
        {"a text file",
         [&] {
             test::writeBytes(backup, {'h', 'i', '\n'});
         },
         false, "is not a cartridge image"},
        {"a folder", [&] { fs::create_directory(backup); }, false, "is not a regular file"},
        {"a link to the image", [&] { fs::create_symlink("game.nds", backup); }, false,
         "game.nds.bak is " + image.string() + " itself (a link to it)"},
        {"a second name of the image", [&] { fs::create_hard_link(image, backup); }, false,
         "itself (a link to it)"},
        {"a link to another copy",
         [&] {
             // Even a link to a good copy is refused: the target here has the image's own bytes,
             // so the link alone is the reason.
             fs::copy_file(image, dir.path() / "elsewhere");
             fs::create_symlink("elsewhere", backup);
         },
         false, "is a symbolic link"},
    };
    for (const Case& c : cases) {
        c.put();
        // is_regular_file follows links, so for the link cases this reads the target and the later
        // comparison covers the image or the other copy too. A folder has no bytes to compare.
        const Bytes before = fs::is_regular_file(backup) ? test::readAll(backup) : Bytes{};
        try {
            const BackupCopy result = keepBackup(image.string());
            EXPECT_TRUE(c.kept) << c.what;
            // Never Made: the name is taken in each case.
            EXPECT_EQ(result.status, BackupCopy::Status::Kept) << c.what;
            EXPECT_TRUE(c.said.empty() ? result.note.empty() : contains(result.note, c.said))
                << c.what << ": " << result.note;
        } catch (const BackupRefused& refused) {
            EXPECT_FALSE(c.kept) << c.what << ": " << refused.what();
            EXPECT_EQ(refused.kind(), BackupRefused::Kind::InTheWay) << c.what;
            EXPECT_TRUE(contains(refused.what(), c.said)) << c.what << ": " << refused.what();
        }
        if (fs::is_regular_file(backup)) {
            EXPECT_EQ(test::readAll(backup), before) << c.what << ": left as it was";
        }
        // remove_all also clears the folder and, for a link, removes the link and not its target,
        // so the image survives to the next case. Removing elsewhere when it does not exist just
        // returns false.
        fs::remove_all(backup);
        fs::remove(dir.path() / "elsewhere");
    }
}

TEST_F(BackupCopyTest, ALoneArchiveKeepsABackupOfTheSameGamesOnly)
{
    const fs::path lone = dir.path() / "personal.narc";
    const fs::path backup = dir.path() / "personal.narc.bak";
    test::writeBytes(lone, test::stampedArchive(501, 1));
    // Same member count but other contents, so the backup is kept for its game and not for equal
    // bytes. With 508 members instead of 501 it counts as another game's and is refused.
    test::writeBytes(backup, test::stampedArchive(501, 2));
    EXPECT_EQ(keepBackup(lone.string()).status, BackupCopy::Status::Kept);
    test::writeBytes(backup, test::stampedArchive(508, 2));
    EXPECT_THROW(keepBackup(lone.string()), BackupRefused);
}

TEST_F(BackupCopyTest, ACopyThatCannotBeMadeSaysWhyAndLeavesNothing)
{
    const fs::path image = writeImage(GameId::HeartGold, "game.nds");
    // error is the errno the refusal must carry and spell out; 0 leaves it unchecked.
    const struct
    {
        const char* what;
        std::string folder;
        std::optional<detail::FaultPlan> fault;
        int error;
    } cases[] = {
        {"no such folder", (dir.path() / "gone").string(), std::nullopt, ENOENT},
        {"a full disk", (dir.path() / "copies").string(),
         detail::FaultPlan{detail::FaultPlan::Access::Write, 1, 100, ENOSPC}, ENOSPC},
        {"a failing disk", (dir.path() / "copies").string(),
         detail::FaultPlan{detail::FaultPlan::Access::Sync, 1, 0, EIO}, 0},
    };
    // Only copies is created; gone stays missing, so that case fails without a planned fault. The
    // full-disk case stops the first write after 100 bytes, while the failing disk lets the write
    // pass and fails the sync.
    fs::create_directory(dir.path() / "copies");
    for (const auto& c : cases) {
        detail::setFaultPlan(c.fault);
        try {
            keepBackup(image.string(), c.folder);
            ADD_FAILURE() << c.what << ": the copy was made";
        } catch (const BackupRefused& refused) {
            EXPECT_EQ(refused.kind(), BackupRefused::Kind::CannotCopy) << c.what;
            if (c.error != 0) {
                EXPECT_EQ(refused.error(), c.error) << c.what;
                EXPECT_TRUE(contains(refused.what(), std::strerror(c.error)))
                    << c.what << ": " << refused.what();
            }
            // strerror gives this text for a number it does not know, so finding it would mean
            // that a wrong error code reached the message.
            EXPECT_FALSE(contains(refused.what(), "Unknown error")) << refused.what();
        }
        detail::setFaultPlan(std::nullopt);
        EXPECT_EQ(filesIn(dir.path() / "copies"), 0u) << c.what << ": nothing left behind";
    }
    // The folder named is where the copy goes once it can be made.
    const BackupCopy made = keepBackup(image.string(), (dir.path() / "copies").string());
    // The copy keeps the image's name plus .bak; only the folder changes.
    EXPECT_EQ(made.path, (dir.path() / "copies" / "game.nds.bak").string());
    EXPECT_EQ(test::readAll(made.path), test::readAll(image));
}

TEST_F(BackupCopyTest, AStageCopyTakesANewNameEveryTime)
{
    const fs::path image = writeImage(GameId::Diamond, "game.nds");
    // tm_year counts from 1900 and tm_mon from 0, so 11 gives the 12 in the stem. With tm_isdst at
    // -1 mktime works out daylight saving time itself, so the local time stays 18:03:09 in the
    // stem whatever the zone.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 18;
    when.tm_min = 3;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const std::time_t at = std::mktime(&when);
    const std::string stem = image.string() + ".20261224-180309";
    // All three calls get the same second, so the plain stamp is free once and then -2 and -3 have
    // to be tried.
    const std::string names[] = {stem + ".bak", stem + "-2.bak", stem + "-3.bak"};
    for (const std::string& name : names) {
        const BackupCopy made = makeStageBackup(image.string(), {}, at);
        EXPECT_EQ(made.status, BackupCopy::Status::Made);
        EXPECT_EQ(made.path, name);
        EXPECT_EQ(test::readAll(name), test::readAll(image));
    }
    // A stage copy must not take the name keepBackup uses, or a later keepBackup would find it
    // there and keep it.
    EXPECT_FALSE(fs::exists(image.string() + ".bak")) << "the kept backup is another copy";
}

} // namespace
} // namespace morvane
