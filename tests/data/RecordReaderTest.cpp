/*
 * Writes archives and cartridge images to temporary directories and reads their records back
 * through a SpeciesSource, either built for the Diamond and Pearl layout or resolved from the
 * image. Record bytes are derived from record numbers, so a read from the wrong place shows as a
 * mismatch. Short files are padded with zeros, while files that cannot be opened and bad ranges
 * throw.
 */
#include "RecordReader.h"

#include "GameImages.h"
#include "HexFunctions.h"
#include "NarcFixture.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

SpeciesSource lone(const std::string& path)
{
    return standardArchiveSource(path, {GameId::Diamond, GameId::Pearl});
}

// Byte i holds n + i modulo 256, so the pattern wraps: numbered(250) runs from 250 to 255, then
// restarts at 0 from index 6.
RecordBytes numbered(int n)
{
    RecordBytes r = test::zeroRecord();
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = static_cast<std::uint8_t>(n + static_cast<int>(i));
    }
    return r;
}

TEST(RecordReader, ReadsTheRecordsOfEveryListEntryInListOrder)
{
    test::TempDir dir;
    const auto file = dir.path() / "personal.narc";
    std::map<int, RecordBytes> records;
    for (int r = 0; r < kDiamondPearlMembers; ++r) {
        records[r] = numbered(r);
    }
    test::writeNarc(file, records);

    const auto all = readListRecords(lone(file.string()));
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kSpeciesCount));
    for (std::size_t p = 0; p < all.size(); ++p) {
        // List position and record number may differ, so the expected bytes come from the table's
        // recordNumber, not from p.
        EXPECT_EQ(all[p], numbered(speciesTable()[p].recordNumber)) << p;
    }
    EXPECT_EQ(readRecords(lone(file.string()), 496, 2),
              (std::vector<RecordBytes>{numbered(496), numbered(497)}));
}

TEST(RecordReader, ReadsTheGamesOwnSpeciesFileInsideAnImage)
{
    for (const GameId id : {GameId::Pearl, GameId::Platinum, GameId::HeartGold}) {
        const Game& g = game(id);
        test::TempDir dir;
        const auto file = dir.path() / "game.nds";
        test::gameImage(g).write(file);
        const SourceResolution found = resolveSource(file.string());
        ASSERT_TRUE(found.source) << found.reason;
        const auto all = readListRecords(*found.source);
        ASSERT_EQ(all.size(), g.species.size());
        for (std::size_t p = 0; p < all.size(); ++p) {
            ASSERT_EQ(all[p][0], g.species[p].record & 0xFF) << g.name << " " << p;
            ASSERT_EQ(all[p][1], test::kSpeciesMark) << g.name << " " << p << ": not a decoy";
        }
    }
    // Platinum and HeartGold both remain as candidates here, so no one list order can be chosen
    // and the read throws.
    const SpeciesSource undecided =
        standardArchiveSource("x", {GameId::Platinum, GameId::HeartGold});
    EXPECT_THROW(readListRecords(undecided), std::invalid_argument);
}

TEST(RecordReader, BytesPastTheEndReadAsZeros)
{
    test::TempDir dir;
    const auto file = dir.path() / "short.narc";
    // The file ends 10 bytes into record 2: 4148 + 10 = 4158 bytes. Records 1 to 3 are thus whole,
    // partly zero and all zero.
    std::vector<std::uint8_t> bytes(diamondPearlRecordOffset(2) + 10, 7);
    test::writeBytes(file, bytes);

    const auto records = readRecords(lone(file.string()), 1, 3);
    RecordBytes partial = test::zeroRecord();
    std::fill(partial.begin(), partial.begin() + 10, 7);
    RecordBytes sevens;
    sevens.fill(7);
    EXPECT_EQ(records[0], sevens);
    EXPECT_EQ(records[1], partial);
    EXPECT_EQ(records[2], test::zeroRecord());
}

TEST(RecordReader, FailuresNameTheFileAndTheFirstPosition)
{
    test::TempDir dir;
    const std::string absent = (dir.path() / "absent.narc").string();
    try {
        readRecords(lone(absent), 1, 5);
        FAIL() << "an absent file was read";
    } catch (const FileAccessError& e) {
        EXPECT_EQ(e.path(), absent);
        EXPECT_EQ(e.position(), 4105);
    }
    EXPECT_THROW(readRecords(lone(dir.path().string()), 0, 1), FileAccessError) << "a directory";
    // Records 500 and 501 are asked for, but 500 is the last. The range is judged before the file,
    // as the absent file would otherwise raise FileAccessError.
    EXPECT_THROW(readRecords(lone(absent), 500, 2), std::out_of_range);
    EXPECT_THROW(readRecords(lone(absent), -1, 1), std::out_of_range);
}

} // namespace
} // namespace morvane
