// The save of several records at once: all compared before the first write, each written in
// one piece, a failure part-way telling how far it came; each case states the file's bytes.
#include "DataFile.h"
#include "NarcFixture.h"
#include "RecordFile.h"
#include "RecordSaveError.h"
#include "SpeciesTable.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace morvane {
namespace {

using detail::FaultPlan;
using Kind = RecordSaveError::Kind;

RecordBytes filled(std::uint8_t value)
{
    RecordBytes r;
    r.fill(value);
    return r;
}

class SaveRecords : public ::testing::Test
{
protected:
    SaveRecords() : file((dir.path() / "personal.narc").string())
    {
        test::writeNarc(file, {{1, filled(1)}, {2, filled(2)}, {3, filled(3)}, {9, filled(9)}});
        before = test::readAll(file);
        // Records 9, 1 and 3, in that order (list order need not be record order).
        for (const int r : {9, 1, 3}) {
            const std::int32_t offset = diamondPearlRecordOffset(r);
            writes.push_back({offset, readRecord(file, offset), filled(0xE0)});
        }
    }
    ~SaveRecords() override { detail::setFaultPlan(std::nullopt); }

    std::optional<RecordSaveError> save()
    {
        try {
            saveRecords(file, writes, {false, false}, progress);
        } catch (const RecordSaveError& e) {
            return e;
        }
        return std::nullopt;
    }

    // The file as it was, with these records holding the new bytes.
    std::vector<std::uint8_t> withNew(std::initializer_list<int> records) const
    {
        auto bytes = before;
        for (const int r : records) {
            std::fill_n(bytes.begin() + diamondPearlRecordOffset(r), 44, 0xE0);
        }
        return bytes;
    }

    test::TempDir dir;
    std::string file;
    std::vector<std::uint8_t> before;
    std::vector<RecordWrite> writes;
    SaveProgress progress;
};

TEST_F(SaveRecords, WritesEveryRecordAndNothingElse)
{
    EXPECT_FALSE(save().has_value());
    EXPECT_EQ(progress.saved, 3u);
    EXPECT_EQ(test::readAll(file), withNew({1, 3, 9}));
}

TEST_F(SaveRecords, TheLastRecordChangedByAnotherProgramWritesNone)
{
    before[static_cast<std::size_t>(diamondPearlRecordOffset(3))] = 0x77;
    test::writeBytes(file, before);
    const auto error = save();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::RecordChanged);
    EXPECT_EQ(progress.saved, 0u);
    EXPECT_EQ(progress.failing, 2u);
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(SaveRecords, ARecordPastTheEndWritesNone)
{
    writes.push_back({diamondPearlRecordOffset(600), writes[0].reference, filled(0xE0)});
    const auto error = save();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::NotWhole);
    EXPECT_EQ(progress.saved, 0u);
    EXPECT_EQ(progress.failing, 3u);
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(SaveRecords, RecordsThatOverlapWriteNone)
{
    const RecordWrite first = writes[1]; // record 1
    for (const std::int32_t offset :
         {first.recordOffset, first.recordOffset + 43, first.recordOffset - 20}) {
        writes.push_back({offset, first.reference, filled(0xE1)});
        EXPECT_THROW(save(), std::invalid_argument) << offset;
        EXPECT_EQ(progress.saved, 0u);
        EXPECT_EQ(test::readAll(file), before);
        writes.pop_back();
    }
    // Records next to each other do not overlap.
    writes.push_back(
        {first.recordOffset + 44, readRecord(file, first.recordOffset + 44), filled(0xE0)});
    EXPECT_FALSE(save().has_value());
    EXPECT_EQ(test::readAll(file), withNew({1, 2, 3, 9}));
}

TEST_F(SaveRecords, AWriteThatFailsPartWayKeepsTheRecordsBeforeAndPutsTheOldBytesBack)
{
    // The second write stops after 10 bytes: those are put back, the first record stays new.
    detail::setFaultPlan(FaultPlan{FaultPlan::Access::Write, 2, 10, ENOSPC});
    const auto error = save();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::WriteFailed);
    EXPECT_EQ(progress.saved, 1u);
    EXPECT_EQ(progress.failing, 1u);
    EXPECT_EQ(test::readAll(file), withNew({9}));
}

} // namespace
} // namespace morvane
