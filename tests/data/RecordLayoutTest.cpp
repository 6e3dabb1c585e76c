/*
 * Checks the arithmetic from record number to byte offset to file position, then matches the named
 * field offsets against the rows of the layout table, found through a small lookup helper. No
 * archive is opened, so a failure here points at constants, formulas or table rows.
 */
#include "RecordLayout.h"

#include "SpeciesTable.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace RecordLayout;

// Matches only the start of a row: an offset inside a wider field gives nullptr, which callers
// must check before use.
const Field* fieldAt(int offset)
{
    const auto& all = fields();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const Field& f) { return f.offset == offset; });
    return it == all.end() ? nullptr : &*it;
}

TEST(RecordLayout, OffsetsAndPositionsFollowTheRules)
{
    // Records are 44 bytes apart from 4060 on: record 500 starts at 4060 + 44 * 500 = 26060.
    EXPECT_EQ(diamondPearlRecordOffset(0), 4060);
    EXPECT_EQ(diamondPearlRecordOffset(1), 4104);
    EXPECT_EQ(diamondPearlRecordOffset(500), 26060);
    // File positions count from 1 while offsets count from 0, hence the + 1: 4104 + 40 + 1 = 4145.
    EXPECT_EQ(filePosition(4104, kBaseStats), 4105);
    EXPECT_EQ(filePosition(4104, kTmHmFlags + 12), 4104 + 40 + 1);
    // The last byte of the last record is the last byte of the archive.
    EXPECT_EQ(filePosition(diamondPearlRecordOffset(kDiamondPearlMembers - 1), kRecordSize - 1),
              kDiamondPearlArchiveSize);
    EXPECT_EQ(kDiamondPearlArchiveSize, 26104);
}

TEST(RecordLayout, NamedOffsetsMatchTheirRows)
{
    struct Case
    {
        int offset;
        int width;
        std::string_view meaning;
    };
    for (const Case c :
         {Case{kBaseStats, 1, "base HP"}, Case{kBaseStats + 3, 1, "base Speed"},
          Case{kTypes, 1, "type 1"}, Case{kCatchRate, 1, "catch rate"},
          Case{kBaseExp, 1, "base experience"}, Case{kEffortValues, 2, "effort values, packed"},
          Case{kHeldItems, 2, "held item 1"}, Case{kHeldItems + 2, 2, "held item 2"},
          Case{kGender, 1, "gender ratio"},
          Case{kHatchSteps, 1, "hatch steps in units of 256 steps"},
          Case{kHappiness, 1, "base happiness"}, Case{kGrowthRate, 1, "growth rate"},
          Case{kEggGroups + 1, 1, "egg group 2"}, Case{kAbilities, 1, "ability 1"},
          Case{kRunChance, 1, "Great Marsh run chance"}, Case{kColor, 1, "colour"},
          Case{26, 2, "none"}, Case{kTmHmFlags, kTmHmBytes, "TM and HM compatibility flags"},
          Case{41, 3, "none"}}) {
        const Field* field = fieldAt(c.offset);
        // Stops the test on a missing row, since the next lines dereference the pointer.
        ASSERT_NE(field, nullptr) << "no row at offset " << c.offset;
        EXPECT_EQ(field->width, c.width) << c.meaning;
        EXPECT_EQ(field->meaning, c.meaning);
    }
}

} // namespace
} // namespace morvane
