/*
 * Loads and saves each list position in turn in a file of varied records, and requires the file to
 * stay identical byte for byte, including bits that the editor does not show.
 */
#include "EditorTestSupport.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

class RoundTrip : public ::testing::TestWithParam<unsigned>
{};

TEST_P(RoundTrip, LoadAndSaveOfEveryEntryChangesNothing)
{
    std::map<int, RecordBytes> records;
    for (int r = 0; r < kDiamondPearlMembers; ++r) {
        records[r] = test::variedRecord(r, GetParam());
    }
    test::EditorFile file(records);
    const std::vector<std::uint8_t> expected = test::readAll(file.file());

    for (int p = 0; p < kSpeciesCount; ++p) {
        const SpeciesEntry& entry = speciesTable()[static_cast<std::size_t>(p)];
        // Comparing after each save, not once at the end, names the species that altered the file.
        file.load(p).mnuSave_Click();
        // Bits no control owns (12-15 of the effort-value word, 4-7 of byte 40) stay as well.
        ASSERT_EQ(test::readAll(file.file()), expected) << "after saving " << entry.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace morvane
