/*
 * Checks that rebuildNarc replaces chosen members of an archive, moves the later ones to fit and
 * leaves the other bytes alone. It takes the old archive and a map from member number to new
 * bytes, and returns a new archive or a reason. The tests split archives into members before and
 * after to compare them, and edit table entries by hand to make gaps and overlaps that the fixture
 * does not produce.
 */
#include "NarcRebuild.h"

#include "LevelUpFixture.h"
#include "LittleEndian.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NarcRebuild, ChangedMembersMoveEveryLaterOneAndKeepTheRest)
{
    const Bytes archive = test::levelUpFixtureArchive(game(GameId::Platinum));
    const std::vector<Bytes> before = test::archiveMembers(archive);
    const struct
    {
        // Members missing from the map keep their bytes. An empty value is a real change that
        // leaves the member with no bytes, not a request to skip it.
        std::map<int, Bytes> changed;
    } cases[] = {
        {{{1, Bytes(48, 0x11)}}},                         // grows
        {{{1, Bytes(4, 0x22)}}},                          // shrinks
        {{{0, Bytes(8, 0x33)}, {507, Bytes(100, 0x44)}}}, // first and last
        {{{3, Bytes(40, 0x55)}, {2, Bytes{}}, {300, Bytes(12, 0x66)}}},
        {{{5, before[5]}}}, // the same bytes
    };
    for (const auto& c : cases) {
        const auto rebuilt = rebuildNarc(archive, c.changed);
        ASSERT_TRUE(rebuilt) << rebuilt.reason();
        const std::vector<Bytes> after = test::archiveMembers(*rebuilt);
        ASSERT_EQ(after.size(), before.size());
        // Sums the size changes of the replaced members and can go below zero. The sizes are cast
        // to signed before subtracting, because an unsigned difference would wrap when a member
        // shrinks.
        std::int64_t growth = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const auto changed = c.changed.find(static_cast<int>(i));
            if (changed != c.changed.end()) {
                EXPECT_EQ(after[i], changed->second) << i;
                growth += static_cast<std::int64_t>(changed->second.size()) -
                          static_cast<std::int64_t>(before[i].size());
            } else {
                EXPECT_EQ(after[i], before[i]) << i;
            }
        }
        EXPECT_EQ(static_cast<std::int64_t>(rebuilt->size()),
                  static_cast<std::int64_t>(archive.size()) + growth);
        // The archive stores its own total size at offset 8, so it has to be written anew whenever
        // a member changes length.
        EXPECT_EQ(LittleEndian::u32(*rebuilt, 8), rebuilt->size());
        // Everything before the member table's entries is kept.
        EXPECT_TRUE(std::equal(archive.begin(), archive.begin() + 8, rebuilt->begin()));
    }
    // With nothing to change, the result must match the input byte for byte.
    const auto same = rebuildNarc(archive, {});
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, archive);
}

TEST(NarcRebuild, BytesOutsideTheMembersStayWhereTheyBelong)
{
    // Members 0 and 2 with a gap of 4 bytes after member 0, and 3 bytes past the data block.
    Bytes archive = test::levelUpFixtureArchive({Bytes(4, 0xA0), Bytes(4, 0xB0), Bytes(4, 0xC0)});
    // Gives the offset of a member's table entry: 16 bytes of header, 12 ahead of the entries,
    // then 8 per member. Member 1 is at 36, with its start there and its end at 40.
    const auto tableEntry = [](std::size_t member) { return 16 + 12 + 8 * member; };
    // Member 1 made empty, so its 4 bytes are a gap between members 0 and 2.
    LittleEndian::put32(archive, tableEntry(1), 4);
    // Start and end are now both 4, while member 2 still starts at 8. Bytes 4 to 7 of the data
    // therefore belong to no member.
    LittleEndian::put32(archive, tableEntry(1) + 4, 4);
    // Member 0 grows from 4 bytes to 8, so the gap and member 2 both have to move by 4.
    const auto rebuilt = rebuildNarc(archive, {{0, Bytes(8, 0xD0)}});
    ASSERT_TRUE(rebuilt) << rebuilt.reason();
    const std::vector<Bytes> after = test::archiveMembers(*rebuilt);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], Bytes(8, 0xD0));
    EXPECT_EQ(after[1], Bytes{});
    EXPECT_EQ(after[2], Bytes(4, 0xC0));
    // The gap's bytes are still there, between the two.
    const Bytes tail(rebuilt->end() - 8, rebuilt->end());
    // Member 2 is last, so the final 8 bytes are the four gap bytes followed by its own four. Had
    // the gap been dropped, the first half would hold 0xD0 from member 0.
    EXPECT_EQ(tail, (Bytes{0xB0, 0xB0, 0xB0, 0xB0, 0xC0, 0xC0, 0xC0, 0xC0}));
}

TEST(NarcRebuild, WhatCannotBeRebuiltIsRefused)
{
    const Bytes archive = test::levelUpFixtureArchive({Bytes(4, 1), Bytes(8, 2)});
    Bytes shared = archive;
    // Member 1 made to start inside member 0.
    LittleEndian::put32(shared, 16 + 12 + 8, 2);
    // Two members make 0 and 1 the valid numbers, so 2 and -1 fall just outside on either side.
    // The cut at 40 bytes lands inside the table, whose second entry runs from 36 to 44. The ten
    // zero bytes fail on how they start, not on their length.
    const struct
    {
        Bytes archive;
        std::map<int, Bytes> changed;
        const char* refusal;
    } cases[] = {
        {archive, {{2, Bytes(4)}}, "no member 2"},
        {archive, {{-1, Bytes(4)}}, "no member -1"},
        {Bytes(archive.begin(), archive.begin() + 40), {{0, Bytes(4)}}, "cut short"},
        {Bytes(10, 0), {{0, Bytes(4)}}, "does not start as an archive"},
        {shared, {{0, Bytes(8)}}, "shares bytes with member 1"},
    };
    for (const auto& c : cases) {
        const auto rebuilt = rebuildNarc(c.archive, c.changed);
        ASSERT_FALSE(rebuilt) << c.refusal;
        EXPECT_NE(rebuilt.reason().find(c.refusal), std::string::npos) << rebuilt.reason();
    }
}

} // namespace
} // namespace morvane
