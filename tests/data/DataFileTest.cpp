// What the data layer opens: only regular files, never by creating one, never waiting.
#include "DataFile.h"

#include "ArchiveLayout.h"
#include "HexFunctions.h"
#include "NarcFixture.h"
#include "RecordFile.h"
#include "SpeciesSource.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Each routine's error for a path that is not a regular file.
TEST(DataFileKinds, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    test::TempDir dir;
    const fs::path fifo = dir.path() / "pipe";
    // Nothing opens the other end of this pipe, so an ordinary blocking open for reading would
    // wait for ever and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        std::string kind;
    };
    const std::vector<Case> cases = {
        {fifo.string(), "it is a FIFO (named pipe)"},
        {"/dev/zero", "it is a device"},
        {"/dev/null", "it is a device"},
        {dir.path().string(), "it is a folder"},
    };
    for (const Case& c : cases) {
        try {
            // The position passed here, 5, comes back in the expected message, although the
            // refusal happens before anything is read.
            HexFunctions::ReadByte(c.path, 5);
            ADD_FAILURE() << c.path << " was read";
        } catch (const FileAccessError& e) {
            EXPECT_EQ(std::string(e.what()),
                      c.path + ": cannot open for reading at position 5: " + c.kind);
        }
        EXPECT_THROW(resolveSource(c.path), FileAccessError) << c.path;
        EXPECT_THROW(readRecord(c.path, 4060), FileAccessError) << c.path;
        try {
            HexFunctions::WriteByte(c.path, 1, "7");
            ADD_FAILURE() << c.path << " was written";
        } catch (const FileAccessError& e) {
            const std::string reason = e.reason();
            // A folder may give either text: the system itself rejects opening one for writing,
            // with "Is a directory", before the kind of the file can be looked at.
            EXPECT_TRUE(reason == "cannot open for writing: " + c.kind ||
                        reason == "cannot open for writing: Is a directory")
                << reason;
        }
    }
}

TEST(DataFileKinds, ASymlinkIsFollowedAndAMissingFileNeverCreated)
{
    test::TempDir dir;
    const fs::path target = dir.path() / "personal.narc";
    test::writeBytes(target, {1, 2, 3});
    fs::create_symlink(target, dir.path() / "link");
    // Positions count from 1: reading position 2 gives the second byte, and the write below, whose
    // value is passed as decimal text, changes the third.
    EXPECT_EQ(HexFunctions::ReadByte((dir.path() / "link").string(), 2), 2);
    HexFunctions::WriteByte((dir.path() / "link").string(), 3, "9");
    EXPECT_EQ(test::readAll(target), (std::vector<std::uint8_t>{1, 2, 9}));

    const fs::path missing = dir.path() / "missing";
    EXPECT_THROW(HexFunctions::WriteByte(missing.string(), 1, "1"), FileAccessError);
    EXPECT_THROW(readRecord(missing.string(), 0), FileAccessError);
    // Checked after both calls, since an open that creates files would have left an empty one
    // behind.
    EXPECT_FALSE(fs::exists(missing));
}

// Clears the fault plan in the destructor, which also runs when a test stops early at an ASSERT or
// an exception, so a planned failure cannot reach the next test.
class DataFileSeam : public ::testing::Test
{
protected:
    ~DataFileSeam() override { detail::setFaultPlan(std::nullopt); }
};

TEST_F(DataFileSeam, FailsTheNthReadAndOnlyThatOne)
{
    test::TempDir dir;
    const fs::path file = dir.path() / "f";
    test::writeBytes(file, {10, 20, 30});
    // The values are the kind of access, which one of them fails, how many bytes still go through,
    // and the error number. The input is written before the plan is set, so the count starts with
    // the reads below.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Read, 2, 0, EIO});
    EXPECT_EQ(HexFunctions::ReadByte(file.string(), 1), 10);
    try {
        HexFunctions::ReadByte(file.string(), 2);
        ADD_FAILURE() << "the planned read succeeded";
    } catch (const FileAccessError& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() + ": cannot read at position 2: Input/output error");
    }
    // The plan is used up by the one failure, so the third read works without clearing it.
    EXPECT_EQ(HexFunctions::ReadByte(file.string(), 3), 30);
}

TEST_F(DataFileSeam, AFullDiskFailsAWordWriteHalfWay)
{
    test::TempDir dir;
    const fs::path file = dir.path() / "f";
    test::writeBytes(file, {10, 20, 30});
    // The first write lets one byte through and then reports a full disk.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Write, 1, 1, ENOSPC});
    try {
        // 65535 is two bytes of 255, so the single byte that gets through is 255 whichever half is
        // written first. That leaves 255, 20, 30 in the file.
        HexFunctions::WriteWord(file.string(), 1, "65535");
        ADD_FAILURE() << "the planned write succeeded";
    } catch (const FileAccessError& e) {
        EXPECT_EQ(e.reason(), "cannot write: No space left on device");
    }
    // The byte routines have no reference to put back; the record save has (RecordFileTest).
    EXPECT_EQ(test::readAll(file), (std::vector<std::uint8_t>{255, 20, 30}));
}

} // namespace
} // namespace morvane
