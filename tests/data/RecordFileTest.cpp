// The whole-record save under injected faults: each case states what the file holds afterwards,
// byte for byte, and what the failure says.
#include "RecordFile.h"

#include "DataFile.h"
#include "FileLock.h"
#include "NarcFixture.h"
#include "RecordSaveError.h"
#include "SpeciesTable.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace morvane {
namespace {

using detail::FaultPlan;
using Kind = RecordSaveError::Kind;
using Access = FaultPlan::Access;
namespace fs = std::filesystem;

// The record that writeNarc fills under number 1 and onDisk() reads back; the expected file
// contents are patched at this same offset.
constexpr std::int32_t kRecord = diamondPearlRecordOffset(1);

// A uniform record makes a partial write visible: with 0x11 for old and 0xEE for new, each byte
// tells which save it belongs to.
RecordBytes filled(std::uint8_t value)
{
    RecordBytes r;
    r.fill(value);
    return r;
}

// The record's bytes: `first` bytes of `a`, the rest of `b`.
RecordBytes mixed(const RecordBytes& a, const RecordBytes& b, std::size_t first)
{
    // A count of 0 gives b unchanged and the record's full length gives a. A larger count would
    // run past both arrays, so callers stay within 44.
    RecordBytes r = b;
    std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(first), r.begin());
    return r;
}

// Gives each test a fresh archive whose record 1 holds the old bytes, plus the snapshot taken when
// it was loaded. Tests change the file, the snapshot or the fault plan, then call save() and
// compare what is on the disk.
class SaveRecord : public ::testing::Test
{
protected:
    SaveRecord() : file(dir.path() / "personal.narc")
    {
        test::writeNarc(file, {{1, oldBytes}});
        // Plays the part of the load: a save compares the file with this snapshot before it
        // writes.
        reference = readRecord(file.string(), kRecord);
    }
    // The fault plan lives outside the fixture. Clearing it here also covers a test that ends
    // through an unexpected exception, so the next test does not inherit the fault.
    ~SaveRecord() override { detail::setFaultPlan(std::nullopt); }

    // Runs the save; the error it threw, if any.
    std::optional<RecordSaveError> save(SaveOptions options = {})
    {
        // Returns the error as a value, so a filled optional means that the save failed. Only
        // RecordSaveError is caught; the lock test calls saveRecord directly because it waits for
        // another type.
        try {
            saveRecord(file.string(), kRecord, reference, newBytes, options);
        } catch (const RecordSaveError& e) {
            return e;
        }
        return std::nullopt;
    }
    // Reads through the test helper and not through the readRecord under test, so a fault there
    // cannot hide a wrong write.
    RecordBytes onDisk() const { return test::readRecord(file, 1); }

    // Declared before file, whose path is built from it in the constructor's initialiser; members
    // are initialised in order of declaration.
    test::TempDir dir;
    fs::path file;
    const RecordBytes oldBytes = filled(0x11);
    const RecordBytes newBytes = filled(0xEE);
    RecordSnapshot reference;
};

TEST_F(SaveRecord, WritesTheRecordAndReturnsTheNewReference)
{
    const auto before = test::readAll(file);
    const RecordSnapshot after = saveRecord(file.string(), kRecord, reference, newBytes);
    EXPECT_EQ(onDisk(), newBytes);
    EXPECT_EQ(after.bytes, newBytes);
    // The save writes in place. Replacing the file by a new one would change its identity, and the
    // next save with this reference would be refused.
    EXPECT_TRUE(after.file.sameFileAndSize(reference.file));
    auto expected = before;
    std::copy(newBytes.begin(), newBytes.end(), expected.begin() + kRecord);
    EXPECT_EQ(test::readAll(file), expected) << "nothing else changed";
}

// Faults of the disk, injected through the data layer's seam.
TEST_F(SaveRecord, DiskFaults)
{
    // One injected fault, the expected kind of error and the exact state of the record afterwards.
    struct Case
    {
        const char* name;
        // The first number picks which access of that kind is hit: read 1 is the compare before
        // writing, read 2 the read-back. Next come the bytes that still get through and the error
        // number, where 0 gives a short write without an error. The closing 2 in one case makes
        // the repairing write fail as well.
        FaultPlan plan;
        std::optional<Kind> kind; // nothing: the save succeeds
        // Counted from the record's front: 0 means untouched or put back, 10 a damaged record, 44
        // fully written. A failed save can still leave 44, when the read-back or the flush is what
        // failed.
        std::size_t newBytesOnDisk;
        std::string reason;
    };
    // Positions in messages count from 1, offsets from 0.
    const std::string position = " at position " + std::to_string(kRecord + 1);
    const std::vector<Case> cases = {
        {"I/O error at once",
         {Access::Write, 1, 0, EIO},
         Kind::WriteFailed,
         0,
         "cannot save the record: cannot write: Input/output error; nothing was written: the "
         "record is unchanged"},
        {"disk full part-way",
         {Access::Write, 1, 10, ENOSPC},
         Kind::WriteFailed,
         0,
         "cannot save the record: cannot write: No space left on device; 10 of its 44 bytes had "
         "been written and were put back: the record is unchanged"},
        {"disk full, and the repair fails",
         {Access::Write, 1, 10, ENOSPC, 2},
         Kind::Damaged,
         10,
         "cannot save the record: cannot write: No space left on device; 10 of its 44 bytes had "
         "been written and putting the old ones back failed too (No space left on device): the "
         "record is damaged, its first 10 bytes new, the rest old"},
        {"a short write alone is retried", {Access::Write, 1, 7, 0}, std::nullopt, 44, ""},
        {"read-only",
         {Access::Open, 1, 0, EROFS},
         Kind::NotWritable,
         0,
         "cannot save the record: cannot open for writing: Read-only file system; nothing was "
         "written: the record is unchanged"},
        {"the compare cannot read",
         {Access::Read, 1, 0, EIO},
         Kind::WriteFailed,
         0,
         "cannot save the record: before writing, cannot read: Input/output error; nothing was "
         "written: the record is unchanged"},
        {"the read-back fails",
         {Access::Read, 2, 0, EIO},
         Kind::ReadBack,
         44,
         "cannot save the record: the record was written, but reading it back failed: cannot "
         "read: Input/output error"},
        {"the flush fails",
         {Access::Sync, 1, 0, EIO},
         Kind::NotFlushed,
         44,
         "cannot save the record: cannot flush to the disk: Input/output error; the record was "
         "written but may not be on the disk"},
    };
    for (const Case& c : cases) {
        // An earlier case may have left new or mixed bytes behind, so the archive and the
        // reference are made anew each time.
        test::writeNarc(file, {{1, oldBytes}});
        reference = readRecord(file.string(), kRecord);
        const auto before = test::readAll(file);
        // Set after the reference was read and cleared right after the save; otherwise the plan
        // would count or break the test's own reads and writes.
        detail::setFaultPlan(c.plan);
        const auto error = save();
        detail::setFaultPlan(std::nullopt);
        auto expected = before;
        // Old bytes with the given number of new ones in front, placed into a copy of the whole
        // file, so changes outside the record are noticed too.
        const RecordBytes record = mixed(newBytes, oldBytes, c.newBytesOnDisk);
        std::copy(record.begin(), record.end(), expected.begin() + kRecord);
        EXPECT_EQ(test::readAll(file), expected) << c.name;
        ASSERT_EQ(error.has_value(), c.kind.has_value()) << c.name;
        if (error) {
            EXPECT_EQ(error->kind(), *c.kind) << c.name;
            // The record counts as unchanged exactly when no new byte is left on the disk, whether
            // none was written or the old ones were put back.
            EXPECT_EQ(error->recordUnchanged(), c.newBytesOnDisk == 0) << c.name;
            EXPECT_EQ(error->reason(), c.reason) << c.name;
            // "cannot save the record" is 22 characters long. The full message puts the position
            // right behind it and the path in front, while reason() has neither.
            EXPECT_EQ(std::string(error->what()), file.string() + ": " + c.reason.substr(0, 22) +
                                                      position + c.reason.substr(22))
                << c.name;
        }
    }
}

// What another program does to the file between the load and the save.
TEST_F(SaveRecord, TheFileChangedSinceTheLoad)
{
    // Renaming over the old name keeps path, length and contents the same and changes just the
    // file's identity, so a comparison of bytes or sizes would not notice.
    const auto otherFile = [&] {
        test::writeNarc(dir.path() / "other", {{1, oldBytes}});
        fs::rename(dir.path() / "other", file);
    };
    struct Case
    {
        const char* name;
        std::function<void()> change;
        Kind kind;
        std::string reasonEnd;
    };
    // Each change trips a different check. The copy differs in identity alone. The cut leaves 20
    // bytes of the record and must be reported as a changed length. The rewrite keeps file and
    // length and differs only in the record's bytes.
    const std::vector<Case> cases = {
        {"replaced by a copy", otherFile, Kind::Replaced,
         "the file was replaced by another since the species was loaded; nothing was written, "
         "load the species again"},
        {"cut short", [&] { fs::resize_file(file, kRecord + 20); }, Kind::Resized,
         "the file is " + std::to_string(kRecord + 20) + " bytes long now, " +
             std::to_string(kDiamondPearlArchiveSize) +
             " when the species was loaded (cut short or changed by another program); nothing "
             "was written, load the species again"},
        {"the record rewritten",
         [&] {
             test::writeNarc(file, {{1, filled(0x22)}}); // same file, same length
         },
         Kind::RecordChanged,
         "another program changed this record since it was loaded; nothing was written: the "
         "record is unchanged"},
    };
    for (const Case& c : cases) {
        test::writeNarc(file, {{1, oldBytes}});
        // Taken before the change, as a load would be; taken afterwards, it would match the file
        // and the save would go through.
        reference = readRecord(file.string(), kRecord);
        c.change();
        // The state to compare with is the one the other program left, not the original: a refused
        // save must not undo that change either.
        const auto changed = test::readAll(file);
        const auto error = save();
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), c.kind) << c.name;
        EXPECT_EQ(error->reason(), "cannot save the record: " + c.reasonEnd) << c.name;
        EXPECT_EQ(test::readAll(file), changed) << c.name << ": the file is as the change left it";
    }
}

TEST_F(SaveRecord, AChangedRecordIsOverwrittenOnlyWhenAsked)
{
    // Same file and same length, so the comparison of the record's bytes is what refuses the first
    // save.
    test::writeNarc(file, {{1, filled(0x22)}});
    // save() returns the error, so true means refused here, and false two lines down means that
    // the save went through.
    EXPECT_TRUE(save());
    EXPECT_EQ(onDisk(), filled(0x22));
    EXPECT_FALSE(save({true, true}));
    EXPECT_EQ(onDisk(), newBytes);
}

TEST_F(SaveRecord, ARecordPastTheEndIsNeverWritten)
{
    fs::resize_file(file, kRecord + 20);
    // With the reference from before the cut, the save would be refused for the changed length and
    // never get as far as the rule tested here.
    reference = readRecord(file.string(), kRecord); // as a load after "Open anyway?" sees it
    EXPECT_FALSE(reference.whole);
    const auto before = test::readAll(file);
    // The same options that allow overwriting a changed record do not lift this refusal.
    const auto error = save({true, true});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::NotWhole);
    EXPECT_EQ(error->reason(), "cannot save the record: the record lies partly past the end of "
                               "the file, and a save never extends a file; nothing was written: "
                               "the record is unchanged");
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(SaveRecord, WaitsForAnotherHolderOfTheLockThenRefuses)
{
    // flock ties a lock to the open file description, so this separate open conflicts with the
    // save's own, just as a lock in another process would.
    const int other = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0); // as another program's save would hold it
    try {
        // Blocks for the whole waiting time before it throws, so this test takes at least 1.5
        // seconds.
        saveRecord(file.string(), kRecord, reference, newBytes);
        ADD_FAILURE() << "saved while another program held the lock";
    } catch (const FileAccessError& e) {
        EXPECT_EQ(e.reason(), "cannot lock the file: another program is saving into it (it held "
                              "the lock for 1500 ms); nothing was written, try again");
    }
    // The lock is still held, but flock is advisory and does not hinder a plain read.
    EXPECT_EQ(onDisk(), oldBytes);
    ::close(other); // released: the next save goes through
    // Closing the only descriptor for that open releases its lock. The old reference still fits,
    // since the refused save wrote nothing.
    EXPECT_NO_THROW(saveRecord(file.string(), kRecord, reference, newBytes));
    EXPECT_EQ(onDisk(), newBytes);
}

TEST_F(SaveRecord, ALockHeldByThisProgramIsShared)
{
    // Stays alive to the end of the test, so the save runs while the lock is held. If the save
    // took a separate lock of its own, it would wait and be refused as in the test above.
    const FileLock held(file.string()); // a command holds it for its whole edit
    EXPECT_NO_THROW(saveRecord(file.string(), kRecord, reference, newBytes));
    EXPECT_EQ(onDisk(), newBytes);
}

} // namespace
} // namespace morvane
