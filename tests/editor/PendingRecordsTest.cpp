/*
 * Checks how record edits are held in memory and written to the file together. The fixture writes
 * a file of varied records, keeps a copy of its bytes, and has a PendingRecords read the entries.
 * The tests change records through setRecord, look at which entries count as pending, and call
 * saveAll. They then compare the whole file with the kept copy, in which just the saved records
 * are replaced, so a stray write anywhere shows. The first test stands apart from the fixture and
 * looks at entry counts, offsets and dex numbers without opening a file.
 */
#include "PendingRecords.h"

#include "DataFile.h"
#include "EditorTestSupport.h"
#include "RecordLayout.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>
#include <map>

namespace morvane {
namespace {

using test::readAll;

constexpr int kPikachu = 24; // list position = record 25
constexpr int kChatot = 445; // dex 441

// A file whose every record differs, values the lists cannot show included.
class PendingFile : public ::testing::Test
{
protected:
    // The order matters: the copy is taken after the file is written and before a test edits
    // anything, and the source must be set before readAll can fetch the entries from it.
    void SetUp() override
    {
        std::map<int, RecordBytes> records;
        for (int r = 0; r < kDiamondPearlMembers; ++r) {
            records[r] = test::variedRecord(r, 7);
        }
        test::writeNarc(file, records);
        original = readAll(file);
        pending.setSource(standardArchiveSource(file.string(), {GameId::Diamond, GameId::Pearl}));
        pending.readAll();
    }
    // The fault plan is set through a free function, not on the object under test, so it would
    // outlive the test that sets it. GoogleTest runs TearDown after a failed ASSERT too, so the
    // plan is cleared either way.
    void TearDown() override { detail::setFaultPlan(std::nullopt); }

    // The file as it should be: the original with these records replaced.
    std::vector<std::uint8_t> expectedFile(const std::map<int, RecordBytes>& byEntry) const
    {
        // recordOffset counts from the start of the file, so it indexes the copy directly. Entry
        // 24 is record 25 and begins at 4060 + 44 * 25 = 5160.
        std::vector<std::uint8_t> bytes = original;
        for (const auto& [entry, record] : byEntry) {
            std::copy(record.begin(), record.end(), bytes.begin() + pending.recordOffset(entry));
        }
        return bytes;
    }

    // Members are initialised in the order they are declared, so dir must stay above file, whose
    // path is built from it. They are destroyed in reverse, so pending goes before the directory
    // does.
    test::TempDir dir;
    std::filesystem::path file = dir.path() / "personal.narc";
    std::vector<std::uint8_t> original;
    PendingRecords pending;
};

TEST(PendingRecordsFacts, EntriesArePlacedByTheSourceAndNumberedByTheGame)
{
    PendingRecords pending; // no file yet: Diamond and Pearl's entries
    EXPECT_EQ(pending.entryCount(), 498);
    // Records are 44 bytes long and record 0 begins at 4060. Entry 0 is held by record 1, hence
    // the extra 44.
    EXPECT_EQ(pending.recordOffset(0), 4060 + 44);
    EXPECT_EQ(pending.dexNumber(kChatot), 441);

    SpeciesSource platinum = standardArchiveSource("pl.narc", {GameId::Platinum});
    // The offsets count from firstRecord, so moving it shifts them all by the same amount. The
    // Origin form lies in record 501: 100000 + 44 * 501 = 122044.
    platinum.firstRecord = 100000; // as inside an image
    pending.setSource(platinum);
    EXPECT_EQ(pending.entryCount(), 505);
    const int origin = *findSpeciesEntry(game(GameId::Platinum), "Giratina (Origin)");
    EXPECT_EQ(pending.name(origin), "Giratina (Origin)");
    EXPECT_EQ(pending.recordOffset(origin), 100000 + 44 * 501);
    EXPECT_EQ(pending.dexNumber(origin), 487);
    // Valid entries run from 0 to 504, so 505 is the first one past the end.
    EXPECT_THROW((void)pending.recordOffset(505), std::out_of_range);

    // A lone 508-record file whose game is not chosen yet is refused, and nothing changes.
    EXPECT_THROW(pending.setSource(standardArchiveSource(
                     "x.narc", {GameId::Platinum, GameId::HeartGold, GameId::SoulSilver})),
                 std::invalid_argument);
    EXPECT_EQ(pending.path(), "pl.narc");
}

TEST_F(PendingFile, ReadsEveryEntryOnceAsTheFileHoldsIt)
{
    ASSERT_TRUE(pending.allKnown());
    for (int e = 0; e < pending.entryCount(); ++e) {
        // The expected bytes are read from the file separately, through the record number in the
        // game's species list, so a wrong mapping from entry to record inside PendingRecords
        // cannot agree with itself.
        const RecordBytes stored =
            test::readRecord(file, game(GameId::Diamond).species[std::size_t(e)].record);
        ASSERT_EQ(pending.bytes(e), stored) << e;
        ASSERT_EQ(pending.record(e), decode(stored, game(GameId::Diamond))) << e;
        ASSERT_FALSE(pending.isPending(e));
    }
}

TEST_F(PendingFile, AnEditIsPendingUntilItIsUndoneOrSaved)
{
    SpeciesRecord r = pending.record(kPikachu);
    const int was = r[FieldId::speed];
    // Chosen to differ from the stored speed whatever that is: 9, or 10 when the file already
    // holds 9. Without a real difference the record would not become pending.
    r[FieldId::speed] = was == 9 ? 10 : 9;
    pending.setRecord(kPikachu, r);
    EXPECT_TRUE(pending.isPending(kPikachu));
    EXPECT_TRUE(pending.isEdited(kPikachu, FieldId::speed));
    EXPECT_FALSE(pending.isEdited(kPikachu, FieldId::hp));
    EXPECT_EQ(pending.pendingEntries(), std::vector<int>{kPikachu});
    EXPECT_EQ(readAll(file), original) << "nothing is written before Save All";

    // Pending means different from the file, not touched since the read, so putting the old value
    // back is enough to clear it.
    r[FieldId::speed] = was; // back to what the file holds: nothing pending
    pending.setRecord(kPikachu, r);
    EXPECT_FALSE(pending.isPending(kPikachu));
    EXPECT_TRUE(pending.pendingEntries().empty());
}

TEST_F(PendingFile, SaveAllWritesEveryChangedRecordAndNothingElse)
{
    std::map<int, RecordBytes> expected;
    // Takes in the first and last entries, 0 and 497, and one whose record is out of list order:
    // entry 386 is record 496, beyond record 493 of entry 497.
    for (const int e : {0, kPikachu, 386, 416, 497}) {
        SpeciesRecord r = pending.record(e);
        // Both changes are certain to alter the record and stay in range: 1 - x swaps 0 and 1, and
        // the sum modulo 256 turns 255 into 0.
        r[machineField(95)] = 1 - r[machineField(95)]; // HM04
        r[FieldId::baseExp] = (r[FieldId::baseExp] + 1) % 256;
        pending.setRecord(e, r);
        // Kept before the save as the bytes the file should hold afterwards, both in the
        // whole-file comparison and in the new reference.
        expected[e] = pending.bytes(e);
    }
    std::vector<int> told;
    // Each call overwrites told, so the comparison below looks at the last list the listener
    // received.
    pending.setListener(1, [&](const std::vector<int>& entries) { told = entries; });

    const SaveAllResult result = pending.saveAll();
    EXPECT_EQ(result.saved, (std::vector<int>{0, kPikachu, 386, 416, 497}));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(result.syncFailure, "");
    EXPECT_EQ(told, result.saved);
    EXPECT_EQ(readAll(file), expectedFile(expected));
    EXPECT_TRUE(pending.pendingEntries().empty());
    // A save moves the reference on to the written bytes. That is why the second saveAll finds no
    // difference and has nothing to write.
    EXPECT_EQ(pending.reference(kPikachu).bytes, expected[kPikachu]);

    // Saving again writes nothing.
    EXPECT_TRUE(pending.saveAll().saved.empty());
    EXPECT_EQ(readAll(file), expectedFile(expected));
}

TEST_F(PendingFile, GenderIsTakenAwayAndGiven)
{
    SpeciesRecord r = pending.record(kPikachu);
    r.genderless = true;
    pending.setRecord(kPikachu, r);
    // A genderless record stores 255 in its gender byte, so setting the flag alone makes the
    // gender field count as edited, though the ratio was not touched.
    EXPECT_EQ(pending.bytes(kPikachu)[RecordLayout::kGender], 255);
    EXPECT_TRUE(pending.isEdited(kPikachu, FieldId::gender));

    r.genderless = false;
    r[FieldId::gender] = 127;
    pending.setRecord(kPikachu, r);
    pending.saveAll();
    // The helper takes a record number, not a list position, so Pikachu is 25 here and not
    // kPikachu.
    EXPECT_EQ(test::readRecord(file, 25)[RecordLayout::kGender], 127);
}

TEST_F(PendingFile, ARecordAnotherProgramChangedIsNotSavedAndStaysPending)
{
    for (const int e : {0, kPikachu}) {
        SpeciesRecord r = pending.record(e);
        r[FieldId::hp] = (r[FieldId::hp] + 1) % 256;
        pending.setRecord(e, r);
    }
    // Another program changes Pikachu's catch rate in the file.
    std::vector<std::uint8_t> changed = original;
    const std::size_t catchRate = std::size_t(pending.recordOffset(kPikachu)) + 8;
    // Flipping the lowest bit changes the byte whatever value the varied record has there.
    changed[catchRate] = static_cast<std::uint8_t>(changed[catchRate] ^ 1);
    test::writeBytes(file, changed);
    const RecordBytes bulbasaurAfter = pending.bytes(0);

    const SaveAllResult result = pending.saveAll();
    // One refused record does not stop the others: entry 0 is written, while Pikachu is reported
    // with a reason and keeps its edit.
    EXPECT_EQ(result.saved, std::vector<int>{0});
    ASSERT_EQ(result.failed.size(), 1U);
    EXPECT_EQ(result.failed[0].first, kPikachu);
    EXPECT_NE(result.failed[0].second.find("another program changed"), std::string::npos)
        << result.failed[0].second;
    EXPECT_TRUE(pending.isPending(kPikachu));

    // The expected file now starts from the other program's version, so its catch rate must
    // survive and only entry 0 may differ from it.
    original = changed;
    EXPECT_EQ(readAll(file), expectedFile({{0, bulbasaurAfter}}));
}

TEST_F(PendingFile, AFailedWriteLeavesTheRecordAsItWas)
{
    SpeciesRecord r = pending.record(kPikachu);
    r[FieldId::hp] = (r[FieldId::hp] + 1) % 256;
    pending.setRecord(kPikachu, r);
    // Set after the fixture has written and read the file, so that the fault meets saveAll and not
    // the preparation.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Write, 1, 10, 28});

    const SaveAllResult result = pending.saveAll();
    EXPECT_TRUE(result.saved.empty());
    ASSERT_EQ(result.failed.size(), 1U);
    EXPECT_TRUE(pending.isPending(kPikachu));
    // Comparing the whole file would also reveal a record left partly written.
    EXPECT_EQ(readAll(file), original);
}

TEST_F(PendingFile, AFreshReadDoesNotReplaceThePendingRecord)
{
    SpeciesRecord r = pending.record(kPikachu);
    r[FieldId::hp] = (r[FieldId::hp] + 1) % 256;
    pending.setRecord(kPikachu, r);
    const RecordBytes edited = pending.bytes(kPikachu);
    // A snapshot that differs from the current reference by one bit stands for a later read of a
    // file that has changed.
    RecordSnapshot other = pending.reference(kPikachu);
    other.bytes[0] ^= 0x40;
    pending.setReference(kPikachu, other);
    EXPECT_EQ(pending.bytes(kPikachu), edited);

    pending.setReference(0, other); // not pending: the fresh read is the record now
    EXPECT_EQ(pending.bytes(0), other.bytes);
}

} // namespace
} // namespace morvane
