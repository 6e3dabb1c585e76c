#include "EditorTestSupport.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// What a load followed by a save may change: bits 12-15 of the effort-value word and bits 4-7
// of byte 40 are written as 0. Everything else in the record, and the whole rest of the file,
// must stay.
RecordBytes afterPlainSave(RecordBytes r)
{
    r[11] &= 0x0F;
    r[40] &= 0x0F;
    return r;
}

class RoundTrip : public ::testing::TestWithParam<unsigned>
{};

TEST_P(RoundTrip, LoadAndSaveOfEveryEntryChangesOnlyTheUnusedBits)
{
    std::map<int, RecordBytes> records;
    for (int r = 0; r < RecordLayout::kRecordCount; ++r) {
        records[r] = test::variedRecord(r, GetParam());
    }
    test::EditorFile file(records);
    std::vector<std::uint8_t> expected = test::readAll(file.file());

    for (int p = 0; p < kSpeciesCount; ++p) {
        const SpeciesEntry& entry = speciesTable()[static_cast<std::size_t>(p)];
        file.load(p).mnuSave_Click();
        const RecordBytes saved = afterPlainSave(records[entry.recordNumber]);
        std::copy(saved.begin(), saved.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(entry.recordOffset));
        ASSERT_EQ(test::readAll(file.file()), expected) << "after saving " << entry.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace morvane
