/*
 * Pins the fixed text lists whose positions stand for stored numbers, so an entry added, dropped
 * or moved would relabel existing data. Sizes and end entries are checked first, then chosen
 * entries inside the lists, since a swap in the middle leaves both ends intact. The remaining
 * tests hold the rules between entries: egg group order, placeholder item slots, apostrophes, and
 * machine captions that agree with the machine items.
 */
#include "ValueLists.h"

#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

using namespace ValueLists;

TEST(ValueLists, ListsHaveTheirLengthsAndEnds)
{
    struct Case
    {
        const char* list;
        std::span<const std::string_view> values;
        std::size_t size;
        std::string_view first;
        std::string_view last;
    };
    for (const Case& c : {
             Case{"colors", colors(), 11, "Red", "Egg"},
             Case{"types", types(), 18, "Normal", "Dark"},
             Case{"growth rates", growthRates(), 6, "1,000,000", "1,250,000"},
             Case{"egg groups", eggGroups(), 15, "Monster", "No eggs"},
             Case{"abilities", abilities(), 124, "None", "Bad Dreams"},
             Case{"items", items(), 465, "None", "SecretPotion"},
             Case{"machine captions", machineCaptions(), 100, "TM01", "HM08"},
             Case{"machine moves", machineMoves(), 100, "Focus Punch", "Rock Climb"},
         }) {
        // Fatal on a wrong size, because front() and back() on an empty span are undefined.
        ASSERT_EQ(c.values.size(), c.size) << c.list;
        EXPECT_EQ(c.values.front(), c.first) << c.list;
        EXPECT_EQ(c.values.back(), c.last) << c.list;
        for (const std::string_view text : c.values) {
            EXPECT_FALSE(text.empty()) << c.list;
        }
    }
}

TEST(ValueLists, EntriesInsideTheListsSitAtTheirPositions)
{
    struct Case
    {
        std::span<const std::string_view> values;
        std::size_t position;
        std::string_view text;
    };
    // Many rows sit at a seam where a shift by one would show, such as items 427 and 428, where
    // HM08 gives way to Explorer Kit.
    for (const Case& c : {
             Case{colors(), 1, "Blue"},
             Case{colors(), 7, "Gray"},
             Case{types(), 9, "???"},
             Case{types(), 10, "Fire"},
             Case{growthRates(), 3, "1,059,860"},
             Case{eggGroups(), 7, "Humanshape"},
             Case{eggGroups(), 10, "Indeterminate"},
             Case{abilities(), 61, "Shed Skin"},
             Case{abilities(), 121, "Multitype"},
             Case{items(), 111, "Odd Keystone"},
             Case{items(), 135, "Adamant Orb"},
             Case{items(), 328, "TM01"},
             Case{items(), 427, "HM08"},
             Case{items(), 428, "Explorer Kit"},
             Case{machineCaptions(), 91, "TM92"},
             Case{machineCaptions(), 92, "HM01"},
             Case{machineMoves(), 91, "Trick Room"},
             Case{machineMoves(), 92, "Cut"},
             Case{machineMoves(), 96, "Defog"},
         }) {
        // A span does not check its index, so a position past the end has to stop the test before
        // the read.
        ASSERT_LT(c.position, c.values.size());
        EXPECT_EQ(c.values[c.position], c.text) << "position " << c.position;
    }
}

// Sorting the three Water groups by name would look tidier but would swap the labels of stored
// values 9 and 12.
TEST(ValueLists, WaterEggGroupsShowTheGamesNumbering)
{
    // Stored value = position + 1: the game's group 9 is Water 3 and group 12 is Water 2.
    EXPECT_EQ(eggGroups()[1], "Water 1");
    EXPECT_EQ(eggGroups()[8], "Water 3");
    EXPECT_EQ(eggGroups()[11], "Water 2");
}

TEST(ValueLists, UnusedItemSlotsReadQuestionMarks)
{
    // Both ends are included, 23 slots in all. The two checks after the loop make sure the run of
    // placeholders does not spread to its neighbours.
    for (std::size_t p = 112; p <= 134; ++p) {
        EXPECT_EQ(items()[p], "???") << p;
    }
    EXPECT_NE(items()[111], "???");
    EXPECT_NE(items()[135], "???");
}

TEST(ValueLists, ApostrophesAreTypographic)
{
    // U+2019 in UTF-8 is E2 80 99; a straight ' would be a different name on screen.
    EXPECT_EQ(items()[221], "King\xE2\x80\x99s Rock");
    EXPECT_EQ(items()[452], "Oak\xE2\x80\x99s Letter");
    for (const std::string_view text : items()) {
        EXPECT_EQ(text.find('\''), std::string_view::npos) << text;
    }
}

TEST(ValueLists, MachineCaptionsAreNumberedInFlagOrder)
{
    for (int n = 1; n <= 100; ++n) {
        // 5 gives TM05, 92 gives TM92, 93 gives HM01 and 100 gives HM08. The number after HM stays
        // a single digit, so its zero is fixed.
        const std::string expected =
            n <= 92 ? (n < 10 ? "TM0" : "TM") + std::to_string(n) : "HM0" + std::to_string(n - 92);
        EXPECT_EQ(machineCaptions()[static_cast<std::size_t>(n - 1)], expected);
    }
}

TEST(ValueLists, MachineItemsMatchTheCaptions)
{
    // The bag's machine items (positions 328-427) carry the same labels as the check boxes.
    for (std::size_t i = 0; i < machineCaptions().size(); ++i) {
        // Caption 0 is item 328 and caption 99 is item 427, so the two lists must change together.
        EXPECT_EQ(items()[328 + i], machineCaptions()[i]) << i;
    }
}

} // namespace
} // namespace morvane
