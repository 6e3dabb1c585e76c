/*
 * Checks the list that gives each selectable position a species name, a record number and the
 * record's byte offset. Positions and record numbers run in different orders, so the tests tie
 * them together first at the ends of each range and then over the whole list. The last tests cover
 * the two lookups: position to record, which throws outside the list, and name to position, which
 * gives an empty optional when nothing matches.
 */
#include "SpeciesTable.h"

#include "RecordLayout.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace morvane {
namespace {

TEST(SpeciesTable, KnownEntriesHaveTheirRecordAndOffset)
{
    struct Case
    {
        int position;
        std::string_view name;
        int record;
        std::int32_t offset;
    };
    // The first and last entry of every position range, so a range boundary off by one shows.
    for (const Case c : {
             // Offsets grow by 44 per record from 4104 at record 1, so record 386 lies at 4104 +
             // 385 * 44 = 21044. The extra forms use records from 496 up, which is why position
             // 389 drops back to record 387.
             Case{0, "Bulbasaur", 1, 4104},
             Case{385, "Deoxys (Normal)", 386, 21044},
             Case{386, "Deoxys (Attack)", 496, 25884},
             Case{387, "Deoxys (Defense)", 497, 25928},
             Case{388, "Deoxys (Speed)", 498, 25972},
             Case{389, "Turtwig", 387, 21088},
             Case{415, "Wormadam (Plant)", 413, 22232},
             Case{416, "Wormadam (Sandy)", 499, 26016},
             Case{417, "Wormadam (Trash)", 500, 26060},
             Case{418, "Mothim", 414, 22276},
             Case{497, "Arceus", 493, 25752},
         }) {
        const SpeciesEntry& entry = speciesTable()[static_cast<std::size_t>(c.position)];
        EXPECT_EQ(entry.name, c.name) << "position " << c.position;
        EXPECT_EQ(entry.recordNumber, c.record) << c.name;
        EXPECT_EQ(entry.recordOffset, c.offset) << c.name;
        EXPECT_EQ(recordNumberForPosition(c.position), c.record) << c.name;
    }
}

TEST(SpeciesTable, BulbasaursBaseHpIsAtPosition4105)
{
    const SpeciesEntry& bulbasaur = speciesTable()[0];
    // One more than the record offset 4104 that the first test expects for this entry.
    EXPECT_EQ(RecordLayout::filePosition(bulbasaur.recordOffset, RecordLayout::kBaseStats), 4105);
}

TEST(SpeciesTable, EveryRecordButTheUnusedOnesIsOfferedOnce)
{
    std::set<int> records;
    std::set<std::string_view> names;
    for (const SpeciesEntry& entry : speciesTable()) {
        // insert().second is false for a value already in the set, so a repeated record fails on
        // the entry that repeats it.
        EXPECT_TRUE(records.insert(entry.recordNumber).second) << entry.name;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(entry.recordOffset, diamondPearlRecordOffset(entry.recordNumber));
        EXPECT_FALSE(entry.name.empty());
    }
    std::set<int> expected;
    // Member 0 is not offered, hence the start at 1. Comparing whole sets catches a missing record
    // as well as an extra one.
    for (int r = 1; r < kDiamondPearlMembers; ++r) {
        if (r != 494 && r != 495) {
            expected.insert(r);
        }
    }
    EXPECT_EQ(records, expected);
}

TEST(SpeciesTable, NamesWithPunctuationAreKeptAsListed)
{
    for (const auto& [position, name] :
         std::initializer_list<std::pair<int, std::string_view>>{{28, "Nidoran (f)"},
                                                                 {31, "Nidoran (m)"},
                                                                 {82, "Farfetch'd"},
                                                                 {121, "Mr. Mime"},
                                                                 {249, "Ho-oh"},
                                                                 {443, "Mime Jr."},
                                                                 {478, "Porygon-Z"}}) {
        EXPECT_EQ(speciesTable()[static_cast<std::size_t>(position)].name, name);
    }
}

TEST(SpeciesTable, PositionOutsideTheListThrows)
{
    EXPECT_THROW(recordNumberForPosition(-1), std::out_of_range);
    EXPECT_THROW(recordNumberForPosition(kSpeciesCount), std::out_of_range);
}

TEST(SpeciesTable, FindSpeciesIgnoresAsciiCaseOnly)
{
    struct Case
    {
        std::string_view query;
        std::optional<int> expected;
    };
    // Only a whole name matches: "Deoxys" without its form finds nothing, and a trailing space is
    // not trimmed. Comparing optionals keeps position 0 apart from "not found".
    for (const Case c : {Case{"Bulbasaur", 0}, Case{"bulbasaur", 0}, Case{"ARCEUS", 497},
                         Case{"deoxys (attack)", 386}, Case{"farfetch'd", 82},
                         Case{"Deoxys", std::nullopt}, Case{"Bulbasaur ", std::nullopt},
                         Case{"", std::nullopt}, Case{"Missingno", std::nullopt}}) {
        EXPECT_EQ(findSpecies(c.query), c.expected) << '"' << c.query << '"';
    }
}

} // namespace
} // namespace morvane
