/*
 * Checks how level-up members are decoded into lists and encoded back to the same bytes, what size
 * a written list takes and which warnings it earns. A list holds the entries, whether the 0xFFFF
 * end marker was met, and the bytes after them as the tail, so encoding restores damaged members
 * byte for byte too. In each little-endian word the low 9 bits are the move and the upper 7 the
 * level: 0x0221 is level 1, move 33.
 */
#include "LevelUpMoves.h"

#include "LevelUpFixture.h"
#include "LevelUpText.h"
#include "ValueLists.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = LevelUpWarningKind;

std::vector<Kind> kindsOf(const LevelUpList& list)
{
    std::vector<Kind> kinds;
    for (const LevelUpWarning& warning : levelUpWarnings(list, ValueLists::moves())) {
        kinds.push_back(warning.kind);
    }
    return kinds;
}

TEST(LevelUpMoves, EveryGamesFileDecodesAndEncodesExactly)
{
    for (const Game& game : allGames()) {
        SCOPED_TRACE(std::string(game.name));
        const std::vector<Bytes> members = test::archiveMembers(test::levelUpFixtureArchive(game));
        ASSERT_EQ(members.size(), static_cast<std::size_t>(game.memberCount));
        EXPECT_EQ(members[1], test::bytesFromHex(test::kBulbasaurLevelUp));
        for (std::size_t record = 0; record < members.size(); ++record) {
            const LevelUpList list = decodeLevelUp(members[record]);
            EXPECT_EQ(list.entries, test::levelUpEntries(game, static_cast<int>(record)))
                << "record " << record;
            EXPECT_TRUE(list.ended) << "record " << record;
            // Flawed is narrower than having a warning: the fixture includes a list with levels
            // out of order, which earns one in the last test, yet must pass here.
            EXPECT_FALSE(levelUpFlawed(list)) << "record " << record;
            EXPECT_EQ(encodeLevelUp(list), members[record]) << "record " << record;
        }
        const LevelUpList bulbasaur = decodeLevelUp(members[1]);
        ASSERT_EQ(bulbasaur.entries.size(), 14u);
        EXPECT_EQ(bulbasaur.entries[0], (LevelUpEntry{1, 33}));
        EXPECT_EQ(bulbasaur.entries[1], (LevelUpEntry{3, 45}));
        EXPECT_EQ(bulbasaur.entries[2], (LevelUpEntry{7, 73}));
        // 14 entries and the marker take 30 bytes; the two zeros pad the member to 32.
        EXPECT_EQ(bulbasaur.tail, (Bytes{0, 0}));
    }
}

TEST(LevelUpMoves, MembersThatAreNotAsTheGamesWriteThemAreKeptAndFlagged)
{
    // The odd byte in 2102ff is half a word, so it is neither entry nor marker and goes to the
    // tail. 21ca is 0xCA21, level 101 and move 33. After a marker even bytes that look like
    // another list stay tail.
    const struct
    {
        const char* hex;
        std::vector<LevelUpEntry> entries;
        bool ended;
        Bytes tail;
        std::vector<Kind> warnings;
    } cases[] = {
        {"", {}, false, {}, {Kind::NoEnd}},
        {"2102", {{1, 33}}, false, {}, {Kind::NoEnd}},
        {"2102ff", {{1, 33}}, false, {0xFF}, {Kind::NoEnd}},
        {"2100ffff", {{0, 33}}, true, {}, {Kind::Level}},
        {"21caffff", {{101, 33}}, true, {}, {Kind::Level}},
        {"d403ffff", {{1, 468}}, true, {}, {Kind::Move}},
        {"0002ffff", {{1, 0}}, true, {}, {Kind::Move}},
        {"0000ffff", {{0, 0}}, true, {}, {Kind::Level, Kind::Move}},
        {"ffff1234", {}, true, {0x12, 0x34}, {}},
        {"ffff2102ffff", {}, true, {0x21, 0x02, 0xFF, 0xFF}, {}},
        {"2102ffff00000000", {{1, 33}}, true, {0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const Bytes bytes = test::bytesFromHex(c.hex);
        const LevelUpList list = decodeLevelUp(bytes);
        EXPECT_EQ(list.entries, c.entries);
        EXPECT_EQ(list.ended, c.ended);
        EXPECT_EQ(list.tail, c.tail);
        EXPECT_EQ(kindsOf(list), c.warnings);
        EXPECT_EQ(levelUpFlawed(list), !c.warnings.empty());
        EXPECT_EQ(encodeLevelUp(list), bytes);
    }
}

TEST(LevelUpMoves, ListsAreWrittenIntoTheirSpaceOrTheGamesSizeWhenTheyNeedMore)
{
    const std::vector<LevelUpEntry> two = {{1, 33}, {3, 45}};
    const Bytes words = test::bytesFromHex("21022d06ffff");
    const struct
    {
        std::size_t space;
        std::size_t size; // the member's size; zeros after the words and the marker
    } cases[] = {{32, 32}, {8, 8}, {6, 6}, {4, 8}, {0, 8}};
    // Two entries and the marker need 6 bytes: a space of 6 is kept although it is no multiple of
    // 4, while 4 is too small and gives the rounded size 8.
    for (const auto& c : cases) {
        Bytes expected = words;
        expected.resize(c.size, 0);
        EXPECT_EQ(levelUpMember(two, c.space), expected) << c.space;
    }
    EXPECT_EQ(levelUpMember({}, 0), test::bytesFromHex("ffff0000"));
    for (std::size_t n = 0; n <= 21; ++n) {
        // The formula is 2n + 2 bytes rounded up to a multiple of 4: n = 20 needs 42 and gets 44.
        EXPECT_EQ(levelUpMemberSize(n), (2 * n + 5) / 4 * 4) << n;
        EXPECT_EQ(levelUpMemberSize(n) % 4, 0u);
    }
}

TEST(LevelUpMoves, WarningsSayWhatTheGamesMishandle)
{
    const Game& diamond = game(GameId::Diamond);
    LevelUpList outOfOrder{test::levelUpEntries(diamond, test::kOutOfOrderRecord), true, {}};
    const auto warnings = levelUpWarnings(outOfOrder, ValueLists::moves());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, Kind::OutOfOrder);
    EXPECT_EQ(warnings[0].entry, 3);
    EXPECT_NE(warnings[0].text.find("7 Bubble"), std::string::npos) << warnings[0].text;

    LevelUpList full{test::levelUpEntries(diamond, test::kFullRecord), true, {}};
    EXPECT_EQ(kindsOf(full), std::vector<Kind>{});
    // Level 100 avoids a second warning about the order, so only the limit shows.
    full.entries.push_back({100, 1});
    EXPECT_EQ(kindsOf(full), std::vector<Kind>{Kind::OverLimit});

    // Only the same move at the same level counts as a repeat, also with another entry between:
    // index 2 repeats index 0, but move 33 at level 5 does not.
    const LevelUpList twice{{{1, 33}, {1, 45}, {1, 33}, {5, 33}}, true, {}};
    const auto repeated = levelUpWarnings(twice, ValueLists::moves());
    ASSERT_EQ(repeated.size(), 1u);
    EXPECT_EQ(repeated[0].kind, Kind::Twice);
    EXPECT_EQ(repeated[0].entry, 2);
}

} // namespace
} // namespace morvane
