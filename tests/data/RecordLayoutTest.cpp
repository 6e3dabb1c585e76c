#include "RecordLayout.h"

#include "SpeciesTable.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace RecordLayout;

TEST(RecordLayout, OffsetsAndPositionsFollowTheRules)
{
    EXPECT_EQ(diamondPearlRecordOffset(0), 4060);
    EXPECT_EQ(diamondPearlRecordOffset(1), 4104);
    EXPECT_EQ(diamondPearlRecordOffset(500), 26060);
    EXPECT_EQ(filePosition(4104, kBaseStats), 4105);
    EXPECT_EQ(filePosition(4104, kTmHmFlags + 12), 4104 + 40 + 1);
    // The last byte of the last record is the last byte of the archive.
    EXPECT_EQ(filePosition(diamondPearlRecordOffset(kDiamondPearlMembers - 1), kRecordSize - 1),
              kDiamondPearlArchiveSize);
    EXPECT_EQ(kDiamondPearlArchiveSize, 26104);
}

} // namespace
} // namespace morvane
