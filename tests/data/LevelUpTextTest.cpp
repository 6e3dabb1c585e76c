/*
 * Checks the typed form of a level-up list in both directions, then the edits made with it.
 * Fixture entries go through formatLevelUp and back through parseLevelUp, and edits take two
 * steps: parseLevelUpEdit turns an operator and text into an edit, and applyLevelUpEdit works out
 * a new list from it. Both steps can refuse, so the tests look at the result before they
 * dereference it and match part of the reason when it is refused. The same list of move names
 * serves reading and writing, which is what lets text round-trip.
 */
#include "LevelUpText.h"

#include "LevelUpFixture.h"
#include "ValueLists.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using Entries = std::vector<LevelUpEntry>;

// The position of a name in this list is the move's number, as the cases below show with Pound as
// 1 and Tackle as 33.
std::span<const std::string_view> names()
{
    return ValueLists::moves();
}

TEST(LevelUpText, ListsShowAndReadBackAsTheirEntries)
{
    const Entries bulbasaur = test::levelUpEntries(game(GameId::Diamond), 1);
    const std::string text = formatLevelUp(bulbasaur, names());
    // The first three entries take 8, 7 and 12 characters and the two separators 2 each, which
    // makes 31. Comparing this prefix pins the format without spelling out the whole list.
    EXPECT_EQ(text.substr(0, 31), "1 Tackle, 3 Growl, 7 Leech Seed");
    const auto back = parseLevelUp(text, names());
    ASSERT_TRUE(back) << back.reason();
    EXPECT_EQ(*back, bulbasaur);

    EXPECT_EQ(formatLevelUp(Entries{}, names()), "");
    // A number without a name is written as "move N". The formatter does not judge what it is
    // given: level 0 and move 468 are shown here, although the parser refuses both.
    EXPECT_EQ(formatLevelUp(Entries{{5, 468}, {0, 0}}, names()), "5 move 468, 0 move 0");
}

TEST(LevelUpText, TypedListsAreReadOrRefusedWithTheReason)
{
    // Case and extra spaces do not matter, and both empty text and "none" mean an empty list. The
    // first number is the level and the rest is the move, so "10 Conversion 2" keeps its final 2
    // as part of the name. A comma with nothing after it leaves an empty piece, which is refused.
    // The eleven-digit level does not fit in 32 bits and is refused for its form, not for its
    // range.
    const struct
    {
        const char* text;
        Entries entries;
        const char* refusal; // part of the reason; nullptr when it is read
    } cases[] = {
        {"", {}, nullptr},
        {"  none ", {}, nullptr},
        {"1 Tackle, 3 Growl, 7 Leech Seed", {{1, 33}, {3, 45}, {7, 73}}, nullptr},
        {"1 tackle,3   GROWL ,  7 leech seed", {{1, 33}, {3, 45}, {7, 73}}, nullptr},
        {"9 Tackle, 3 Growl", {{9, 33}, {3, 45}}, nullptr}, // kept in the order given
        {"10 Conversion 2", {{10, 176}}, nullptr},
        {"10 doubleslap, 12 move 467", {{10, 3}, {12, 467}}, nullptr},
        {"100 Pound", {{100, 1}}, nullptr},
        {"0 Pound", {}, "a level is 1-100"},
        {"101 Pound", {}, "a level is 1-100"},
        {"Pound", {}, "a level and a move"},
        {"5", {}, "a level and a move"},
        {"5 Pounce", {}, "\"Pounce\" is not a move"},
        {"5 move 468", {}, "numbered 1-467"},
        {"5 move 0", {}, "numbered 1-467"},
        {"1 Pound,", {}, "a level and a move"},
        {"1 Pound,, 2 Pound", {}, "a level and a move"},
        {"99999999999 Pound", {}, "a level and a move"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = parseLevelUp(c.text, names());
        // A null refusal marks a case that must be read. The entries of a refused case are left
        // empty and are not compared.
        if (c.refusal == nullptr) {
            ASSERT_TRUE(read) << read.reason();
            EXPECT_EQ(*read, c.entries);
        } else {
            ASSERT_FALSE(read);
            EXPECT_NE(read.reason().find(c.refusal), std::string::npos) << read.reason();
        }
    }
}

TEST(LevelUpText, MoreThanTwentyIsRefusedWithTheCount)
{
    std::string text;
    // The text grows by one entry per round, with i serving as both the level and the count.
    // Rounds 1 to 20 must be read and 21 to 23 refused, so both sides of the limit are met. After
    // the loop the text holds 23 entries, the count the reason has to give.
    for (int i = 1; i <= 23; ++i) {
        text += (i > 1 ? ", " : "") + std::to_string(i) + " Pound";
        const auto read = parseLevelUp(text, names());
        EXPECT_EQ(static_cast<bool>(read), i <= kLevelUpLimit) << i;
    }
    const auto refused = parseLevelUp(text, names());
    EXPECT_NE(refused.reason().find("at most 20"), std::string::npos) << refused.reason();
    EXPECT_NE(refused.reason().find("have 23"), std::string::npos) << refused.reason();
}

// The out-of-order list of the fixture: levels 1, 5, 9, 7, 13.
Entries outOfOrder()
{
    return test::levelUpEntries(game(GameId::Diamond), test::kOutOfOrderRecord);
}

TEST(LevelUpText, EditsAddAtTheirPlaceAndNeverReorder)
{
    const Entries start = outOfOrder();
    // Builds an expected list by putting one entry before index at in a copy of start, so the
    // cases cannot affect one another. With five entries in start, an index of 5 appends.
    const auto with = [&start](std::size_t at, LevelUpEntry entry) {
        Entries e = start;
        e.insert(e.begin() + static_cast<std::ptrdiff_t>(at), entry);
        return e;
    };
    // An added entry goes after the last one whose level is not above its own, even where the list
    // is out of order. For level 10 against 1, 5, 9, 7, 13 that is the 7 at index 3, so the new
    // entry lands at index 4. Two additions at the same level keep their typed order, because the
    // second counts the first as not above it. The "=" operator replaces the whole list, and with
    // empty text it clears it.
    const struct
    {
        const char* op;
        const char* text;
        Entries after;
    } cases[] = {
        {"+=", "15 Earthquake", with(5, {15, 89})},
        {"+=", "13 Earthquake", with(5, {13, 89})},
        {"+=", "8 Earthquake", with(4, {8, 89})},   // after 7, the last entry not above 8
        {"+=", "5 Earthquake", with(2, {5, 89})},   // after the 5
        {"+=", "1 Earthquake", with(1, {1, 89})},   // after the 1
        {"+=", "10 Earthquake", with(4, {10, 89})}, // after 9 and 7, before 13
        {"+=",
         "2 Growl, 2 Pound",
         {{1, 33}, {2, 45}, {2, 1}, {5, 39}, {9, 55}, {7, 145}, {13, 44}}},
        {"=", "3 Growl", {{3, 45}}},
        {"=", "", {}},
        {"-=", "Tackle", {{5, 39}, {9, 55}, {7, 145}, {13, 44}}},
        {"-=", "7 bubble", {{1, 33}, {5, 39}, {9, 55}, {13, 44}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + c.text);
        const auto edit = parseLevelUpEdit(c.op, c.text, names());
        ASSERT_TRUE(edit) << edit.reason();
        const auto after = applyLevelUpEdit(start, *edit, names());
        ASSERT_TRUE(after) << after.reason();
        EXPECT_EQ(*after, c.after);
    }
}

TEST(LevelUpText, RemovingTakesEveryOneOrTheOneAtALevel)
{
    // The repeated 3 Growl shows that a removal with a level takes both matching entries, not just
    // the first. Without a level all four Growls go and only the level 5 entry stays.
    const Entries growls = {{1, 45}, {3, 45}, {3, 45}, {5, 33}, {9, 45}};
    const struct
    {
        const char* text;
        Entries after;
        const char* refusal;
    } cases[] = {
        {"Growl", {{5, 33}}, nullptr},
        {"3 Growl", {{1, 45}, {3, 45}, {5, 33}, {9, 45}}, nullptr},
        {"9 growl", {{1, 45}, {3, 45}, {3, 45}, {5, 33}}, nullptr},
        {"4 Growl", {}, "holds no 4 Growl"},
        {"Earthquake", {}, "holds no Earthquake"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto edit = parseLevelUpEdit("-=", c.text, names());
        // Parsing succeeds even for the cases that end in a refusal. Whether the list holds the
        // move is known only once the edit is applied to it.
        ASSERT_TRUE(edit) << edit.reason();
        const auto after = applyLevelUpEdit(growls, *edit, names());
        if (c.refusal == nullptr) {
            ASSERT_TRUE(after) << after.reason();
            EXPECT_EQ(*after, c.after);
        } else {
            ASSERT_FALSE(after);
            EXPECT_NE(after.reason().find(c.refusal), std::string::npos) << after.reason();
        }
    }
}

TEST(LevelUpText, TheTwentyMoveLimitRefusesGrowthButNotShrinking)
{
    const Entries full = test::levelUpEntries(game(GameId::Diamond), test::kFullRecord);
    // The rest of the test depends on the fixture being exactly at the limit, where one more entry
    // is too many.
    ASSERT_EQ(full.size(), static_cast<std::size_t>(kLevelUpLimit));
    const auto add = parseLevelUpEdit("+=", "15 Earthquake", names());
    ASSERT_TRUE(add);
    const auto refused = applyLevelUpEdit(full, *add, names());
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.reason().find("at most 20"), std::string::npos) << refused.reason();

    // A list read with more than 20 is kept; a removal from it is taken.
    Entries over = full;
    over.push_back({99, 89});
    over.push_back({100, 89});
    const auto remove = parseLevelUpEdit("-=", "100 Earthquake", names());
    ASSERT_TRUE(remove);
    // The list goes from 22 entries to 21, which is still above the limit, yet the edit is
    // accepted because it does not add anything. Adding to the same 22 entries is refused.
    const auto shorter = applyLevelUpEdit(over, *remove, names());
    ASSERT_TRUE(shorter) << shorter.reason();
    EXPECT_EQ(shorter->size(), 21u);
    EXPECT_FALSE(applyLevelUpEdit(over, *add, names()));
}

TEST(LevelUpText, EditsThatCannotBeReadAreRefused)
{
    // These are refused from the operator and text alone, before any list is involved. An addition
    // needs a level with its move, while a removal may leave the level out but must keep it within
    // 1-100 when it is given.
    const struct
    {
        const char* op;
        const char* text;
        const char* refusal;
    } cases[] = {
        {"+=", "", "no move to add"}, {"+=", "Earthquake", "a level and a move"},
        {"-=", "", "no move given"},  {"-=", "0 Growl", "a level is 1-100"},
        {"-=", "Grow", "not a move"}, {"*=", "1 Pound", "=, += or -="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + c.text);
        const auto edit = parseLevelUpEdit(c.op, c.text, names());
        ASSERT_FALSE(edit);
        EXPECT_NE(edit.reason().find(c.refusal), std::string::npos) << edit.reason();
    }
}

TEST(LevelUpText, LearnsLooksAtEveryEntry)
{
    const Entries entries = outOfOrder();
    // Move 145 sits at level 7 behind a level 9 entry and 44 is the last entry, so a search that
    // stopped early at a higher level or before the end would fail here.
    EXPECT_TRUE(learnsMove(entries, 145));
    EXPECT_TRUE(learnsMove(entries, 44));
    EXPECT_FALSE(learnsMove(entries, 89));
    EXPECT_FALSE(learnsMove({}, 33));
}

} // namespace
} // namespace morvane
