/*
 * Builds an archive from 501 known records in memory and compares the result with literal offsets
 * and byte values. Blocks are checked in file order: header, BTAF table, BTNF and GMIF, then
 * record data. Expected numbers are written out rather than taken from the code under test, so a
 * changed layout fails here.
 */
#include "ArchiveLayout.h"

#include "NarcFixture.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t le32(const Bytes& bytes, std::size_t at)
{
    // The top byte is cast first: shifted as a promoted int, a byte of 0x80 or more would
    // overflow.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(BuildArchive, HeaderBlocksAndRecordsLieWhereTheGameHasThem)
{
    std::array<RecordBytes, kDiamondPearlMembers> records{};
    records[0].fill(0x11);
    records[1][0] = 45;
    records[500].fill(0x55);
    const Bytes bytes = buildArchive(records);

    // 16 header bytes, 12 + 8 * 501 for BTAF, 16 for BTNF, 8 for GMIF and 501 * 44 of records make
    // 26104.
    ASSERT_EQ(bytes.size(), 26104u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16),
              (Bytes{'N', 'A', 'R', 'C', 0xFE, 0xFF, 0x00, 0x01, 0xF8, 0x65, 0x00, 0x00, 0x10, 0x00,
                     0x03, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 28),
              (Bytes{'B', 'T', 'A', 'F', 0xB4, 0x0F, 0x00, 0x00, 0xF5, 0x01, 0x00, 0x00}));
    for (std::size_t i = 0; i < 501; ++i) {
        ASSERT_EQ(le32(bytes, 28 + 8 * i), 44 * i) << "start of member " << i;
        ASSERT_EQ(le32(bytes, 32 + 8 * i), 44 * (i + 1)) << "end of member " << i;
    }
    EXPECT_EQ(Bytes(bytes.begin() + 4036, bytes.begin() + 4060),
              (Bytes{'B',  'T',  'N',  'F',  0x10, 0,   0,   0,   0x04, 0,    0,    0,
                     0x00, 0x00, 0x01, 0x00, 'G',  'M', 'I', 'F', 0x24, 0x56, 0x00, 0x00}));
    EXPECT_EQ(bytes[4059 + 1], 0x11); // record 0 starts at 4060
    EXPECT_EQ(bytes[4103], 0x11);
    EXPECT_EQ(bytes[4104], 45); // record 1, base HP
    EXPECT_EQ(bytes[4105], 0);
    EXPECT_EQ(bytes[26059], 0);
    EXPECT_EQ(bytes[26060], 0x55);
    EXPECT_EQ(bytes.back(), 0x55);
}

} // namespace
} // namespace morvane
