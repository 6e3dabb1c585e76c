// Replacing a lone archive: the new file renamed over it with its mode, owner, links and lock
// kept, and what a failure says and leaves.
#include "AccessLog.h"
#include "DataFile.h"
#include "FileLock.h"
#include "FileReplacement.h"
#include "GameImages.h"
#include "NarcFixture.h"
#include "RecordFile.h"
#include "SpeciesSource.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using detail::FaultPlan;
using Access = FaultPlan::Access;
using Kind = FileReplaceError::Kind;
using Bytes = std::vector<std::uint8_t>;

// A lone archive in a folder of its own.
struct LoneCase
{
    test::TempDir dir;
    fs::path path = dir.path() / "personal.narc";
    // What the disk holds and also what replace() claims was read, so a test that alters this
    // member makes the two disagree.
    Bytes oldFile = test::stampedArchive(501, 0x11);
    Bytes newFile = test::stampedArchive(501, 0x99);
    SpeciesSource source;

    // A non-empty openAs becomes a symbolic link to the archive, and the source is then resolved
    // through that link instead of the real path.
    explicit LoneCase(const fs::path& openAs = {})
    {
        test::writeBytes(path, oldFile);
        if (!openAs.empty()) {
            fs::create_symlink(path, openAs);
        }
        source = *resolveSource(openAs.empty() ? path.string() : openAs.string()).source;
    }
    ReplacedFile replace() { return replaceFile(source, {"", oldFile}, newFile); }
    // Sorted because directory_iterator gives entries in no fixed order, so two listings can be
    // compared as vectors.
    std::vector<std::string> folder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(ArchiveReplacement, TheNewFileKeepsTheModeOwnerAndGroupAndALinkStaysALink)
{
    test::TempDir elsewhere;
    const fs::path link = elsewhere.path() / "link.narc";
    LoneCase c(link);
    ASSERT_EQ(::chmod(c.path.c_str(), 0640), 0);
    // Giving a file to another user needs root, so ownership is set and checked only then; mode
    // and link are checked for everyone.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(c.path.c_str(), 1234, 2345), 0);
    }
    c.source.file = fileIdentity(link.string());
    const ReplacedFile replaced = c.replace();
    EXPECT_EQ(replaced.extent.size(), static_cast<std::int64_t>(c.newFile.size()));
    // A rename onto the link's own name would have turned it into a plain file; it has to land on
    // the link's target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::readAll(c.path), c.newFile);
    struct stat info
    {};
    ASSERT_EQ(::stat(c.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 2345u);
    }
    EXPECT_EQ(c.folder(), std::vector<std::string>{"personal.narc"});
    // The rename put another inode at the path, so replace() has to leave the new identity in the
    // source.
    EXPECT_EQ(c.source.file, fileIdentity(link.string()));
    EXPECT_EQ(
        readRecord(link.string(), static_cast<std::int32_t>(c.source.recordPosition(3))).bytes[1],
        0x99);
}

TEST(ArchiveReplacement, AFailureBeforeTheRenameLeavesTheFileAsItWas)
{
    struct Case
    {
        const char* name;
        std::vector<FaultPlan> faults;
        // Runs on the fixture before the faults are armed; null when the fault alone causes the
        // failure.
        std::function<void(LoneCase&)> before;
        Kind kind;
        std::string says;
    };
    // In a plan, 1 picks the first access of that kind. The 100 lets part of the new file be
    // written before the failure, so there is a partial file to clear away.
    const std::vector<Case> cases = {
        {"another hard link",
         {},
         [](LoneCase& c) { fs::create_hard_link(c.path, c.dir.path() / "other.narc"); },
         Kind::Refused,
         "hard links"},
        {"the owner cannot be kept",
         {{Access::KeepOwner, 1}},
         nullptr,
         Kind::Refused,
         "cannot be given its owner and group"},
        {"the file changed since it was read",
         {},
         [](LoneCase& c) { c.oldFile[60] ^= 1; },
         Kind::Refused,
         "no longer what was read"},
        {"the new file cannot be written",
         {{Access::Write, 1, 100}},
         nullptr,
         Kind::Unchanged,
         "cannot write the new file"},
        {"the new file cannot be synced",
         {{Access::Sync, 1}},
         nullptr,
         Kind::Unchanged,
         "cannot flush"},
        {"the rename fails", {{Access::Rename, 1}}, nullptr, Kind::Unchanged, "cannot rename"},
    };
    for (const Case& k : cases) {
        LoneCase c;
        if (k.before) {
            k.before(c);
        }
        // Listed after the preparation, since the hard link case adds other.narc, which must still
        // be there at the end.
        const std::vector<std::string> folder = c.folder();
        detail::setFaultPlans(k.faults);
        try {
            c.replace();
            ADD_FAILURE() << k.name;
        } catch (const FileReplaceError& e) {
            EXPECT_EQ(e.kind(), k.kind) << k.name << ": " << e.what();
            EXPECT_TRUE(e.oldFileInUse()) << k.name;
            EXPECT_NE(std::string(e.what()).find(k.says), std::string::npos) << e.what();
        }
        detail::setFaultPlans({});
        // Compared with a freshly built archive, as the changed-file case flips a bit in c.oldFile
        // while the disk keeps the original.
        EXPECT_EQ(test::readAll(c.path), test::stampedArchive(501, 0x11)) << k.name;
        EXPECT_EQ(c.folder(), folder) << k.name << ": a new file was left behind";
    }
}

TEST(ArchiveReplacement, AFolderThatCannotBeSyncedLeavesItUndecided)
{
    LoneCase c;
    std::vector<detail::RecordedAccess> log;
    detail::setAccessLog(&log);
    // The folder is synced after the rename, so the path already names the new file when this
    // fails; whether the rename would outlast a crash is unknown, hence Undecided and no claim
    // that the old file is in use.
    detail::setFaultPlans({{Access::SyncFolder, 1}});
    try {
        c.replace();
        ADD_FAILURE() << "replaced";
    } catch (const FileReplaceError& e) {
        EXPECT_EQ(e.kind(), Kind::Undecided) << e.what();
        EXPECT_FALSE(e.oldFileInUse());
    }
    detail::setFaultPlans({});
    detail::setAccessLog(nullptr);
    EXPECT_EQ(test::readAll(c.path), c.newFile);
    // The order that makes it safe: the new file synced before the rename, the folder after.
    std::vector<detail::RecordedAccess::Kind> kinds;
    for (const auto& a : log) {
        kinds.push_back(a.kind);
    }
    using K = detail::RecordedAccess::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Write, K::Sync, K::Rename, K::SyncFolder}));
    ASSERT_EQ(log.size(), 4u);
    // The whole new file, written beside the old one and synced, is what the rename puts in
    // place: after a crash the path names the old file or all of the new one.
    EXPECT_NE(log[0].path, c.path.string());
    EXPECT_EQ(log[0].bytes, c.newFile);
    EXPECT_EQ(log[1].path, log[0].path);
    EXPECT_EQ(log[2].path, log[0].path);
    EXPECT_EQ(log[2].target, c.path.string());
    EXPECT_EQ(log[3].path, c.dir.path().string());
}

// Another program that waited for the lock of the file while it was replaced must not write
// into the old file, which no path names any more: it is refused as replaced.
TEST(ArchiveReplacement, AProgramWaitingForTheOldFilesLockIsRefusedAsReplaced)
{
    LoneCase c;
    const auto offset = static_cast<std::int32_t>(c.source.recordPosition(5));
    const RecordSnapshot reference = readRecord(c.path.string(), offset);
    // Holds the child back until the parent has the lock.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so its copies of the fixtures are not destroyed and gtest's
    // exit work does not run. Status 3 means that the go byte never came.
    if (child == 0) {
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) {
            ::_exit(3);
        }
        RecordBytes edited = reference.bytes;
        edited[3] = 0x77;
        try {
            saveRecord(c.path.string(), offset, reference, edited);
        } catch (const FileAccessError& e) {
            ::_exit(std::string(e.what()).find("replaced") != std::string::npos ? 0 : 2);
        }
        ::_exit(1); // saved: into the old file, lost
    }
    {
        // Held across the rename and released at the end of the block; the child then gets the
        // lock of an inode that the path has left.
        const FileLock held(c.path.string());
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        // Time for the child to open the old file; opening it after the rename would reach the new
        // one and test nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the child waits for it
        c.replace();
    }
    int status = 0;
    // Waited for outside the block, because inside it the child would still be blocked by the
    // lock.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(go[0]);
    ::close(go[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it saved into the old file; 2: another error";
    EXPECT_EQ(test::readAll(c.path), c.newFile);
}

} // namespace
} // namespace morvane
