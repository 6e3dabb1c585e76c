/*
 * Checks the two kinds of answer given about evolution data. evolutionEntryRefusal looks at one
 * entry by itself and returns a reason when it may not be stored, while evolutionWarnings looks at
 * a record among all the others and reports things that are odd but allowed. Both take an
 * EvolutionNames built for a game, which decides the items, moves and species that exist and the
 * names used in the texts. The warning tests start from the fixture's records, which give no
 * warnings, and edit a copy of them.
 */
#include "EvolutionChecks.h"

#include "DiamondGame.h"
#include "EvolutionFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(EvolutionChecks, EntriesRefusedWithTheReason)
{
    // An entry is written as method, parameter, target. Many cases sit on a limit, such as levels
    // 0, 1, 100 and 101 or moves 467 and 468 in Diamond. Others ask the same of two games: item
    // 112 is refused for Diamond and taken for Platinum. The reason is only a part of the expected
    // text, so a case can name just the words that matter.
    const struct
    {
        GameId game;
        EvolutionEntry entry;
        const char* reason; // nullptr: taken
    } cases[] = {
        {GameId::Diamond, {}, nullptr},
        {GameId::Diamond, {4, 16, 2}, nullptr},
        {GameId::Diamond, {4, 1, 2}, nullptr},
        {GameId::Diamond, {4, 100, 493}, nullptr},
        {GameId::Diamond, {4, 16, 1}, nullptr},
        {GameId::Diamond, {4, 16, 0}, "The target must be a species 1-493"},
        {GameId::Diamond, {4, 16, 494}, "not 494"},
        {GameId::Platinum, {24, 0, 507}, "never an egg or a form record), not 507"},
        {GameId::Diamond, {4, 0, 2}, "Level 0 is outside 1-100."},
        {GameId::Diamond, {23, 101, 413}, "Level 101 is outside 1-100."},
        {GameId::Diamond, {8, 65535, 106}, "Level 65535 is outside 1-100."},
        {GameId::Diamond, {15, 170, 350}, nullptr},
        {GameId::Diamond, {15, 0, 350}, nullptr},
        {GameId::Diamond, {15, 256, 350}, "A beauty value goes up to 255, not 256."},
        {GameId::Diamond, {7, 84, 134}, nullptr},
        {GameId::Diamond, {7, 0, 134}, "Diamond has no item 0."},
        {GameId::Diamond, {7, 112, 134}, "Diamond has no item 112."}, // "???"
        {GameId::Platinum, {7, 112, 134}, nullptr},                   // Griseous Orb
        {GameId::Diamond, {6, 465, 208}, "Diamond has no item 465."},
        {GameId::Platinum, {6, 467, 208}, nullptr},
        {GameId::HeartGold, {18, 428, 113}, "HeartGold has no item 428."},
        {GameId::SoulSilver, {19, 536, 472}, nullptr},
        {GameId::Diamond, {20, 246, 473}, nullptr},
        {GameId::Diamond, {20, 467, 473}, nullptr},
        {GameId::Diamond, {20, 0, 473}, "Diamond has no move 0."},
        {GameId::Diamond, {20, 468, 473}, "Diamond has no move 468."},
        {GameId::Diamond, {21, 223, 226}, nullptr},
        {GameId::Diamond, {21, 0, 226}, "Diamond has no species 0"},
        {GameId::Platinum, {21, 501, 226}, "Platinum has no species 501"},
        {GameId::Diamond, {0, 0, 2}, "An entry without a method holds no parameter or target"},
        {GameId::Diamond, {0, 3, 0}, "An entry without a method holds no parameter or target"},
        // A method no game knows is kept as read, whatever its words.
        {GameId::Diamond, {31, 70, 0}, nullptr},
        // A parameter the method does not use is kept.
        {GameId::Diamond, {5, 3, 65}, nullptr},
    };
    for (const auto& c : cases) {
        const EvolutionNames names(game(c.game));
        const auto refusal = evolutionEntryRefusal(c.entry, names);
        const std::string what =
            std::string(game(c.game).name) + " " + std::to_string(c.entry.method) + "/" +
            std::to_string(c.entry.parameter) + "/" + std::to_string(c.entry.target);
        // value_or is needed in the message because a correct result holds no text to print.
        if (!c.reason) {
            EXPECT_EQ(refusal, std::nullopt) << what << ": " << refusal.value_or("");
            continue;
        }
        // Must stop the test when nothing was refused, since the next line reads the text.
        ASSERT_TRUE(refusal) << what;
        EXPECT_NE(refusal->find(c.reason), std::string::npos) << what << ": " << *refusal;
    }
}

TEST(EvolutionChecks, MovesOfANameListMustHaveANameThere)
{
    // The list ends at move 100, and all its names but number 57 are empty. Move 246 lies past its
    // end and is refused, although the table above takes it for Diamond when no list is given.
    std::vector<std::string_view> moves(101);
    moves[57] = "Surf";
    const EvolutionNames names(test::dp(), moves);
    EXPECT_EQ(evolutionEntryRefusal({20, 57, 473}, names), std::nullopt);
    EXPECT_EQ(evolutionEntryRefusal({20, 246, 473}, names), "Diamond has no move 246.");
}

// Decodes a new set on each call, so a test can edit its records without touching those of
// another.
std::vector<EvolutionRecord> fixtureRecords()
{
    return decodeEvolutions(test::evolutionMembers(test::dp()));
}

// Keeps the order of the warnings, so comparing the result checks their order as well as their
// kinds.
std::vector<EvolutionWarningKind> kinds(const std::vector<EvolutionWarning>& warnings)
{
    std::vector<EvolutionWarningKind> result;
    for (const EvolutionWarning& w : warnings) {
        result.push_back(w.kind);
    }
    return result;
}

TEST(EvolutionChecks, TheGamesOwnRecordsWarnOfNothing)
{
    const auto records = fixtureRecords();
    const EvolutionNames names(test::dp());
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
        EXPECT_TRUE(evolutionWarnings(records, r, names).empty()) << r;
    }
}

TEST(EvolutionChecks, WarningsAreReportedNotRefused)
{
    const EvolutionNames names(test::dp());
    auto records = fixtureRecords();
    using K = EvolutionWarningKind;

    // Ivysaur into itself; Venusaur back to Bulbasaur closes a loop of three.
    records[2].entries[1] = {4, 40, 2};
    records[3].entries[0] = {7, 84, 1};
    // Eevee with its last stone cleared leaves a gap before the two friendship entries.
    records[133].entries[4] = {};
    // Charmander with two gaps, the second two entries long.
    records[4].entries[2] = {4, 50, 6};
    // Entries 0, 2 and 5 are now in use, which leaves entry 1 and entries 3 to 4 as the two gaps.
    records[4].entries[5] = {4, 60, 6};

    const auto ivysaur = evolutionWarnings(records, 2, names);
    // Compared with ASSERT because the lines below index both warnings.
    ASSERT_EQ(kinds(ivysaur), (std::vector<K>{K::Loop, K::IntoItself}));
    // The entry field counts from 0 and the text from 1, so entry 0 appears as "Entry 1". A change
    // to one must not be carried over to the other.
    EXPECT_EQ(ivysaur[0].entry, 0);
    EXPECT_EQ(ivysaur[0].text, "Entry 1 closes a loop in the family: Ivysaur → Venusaur → "
                               "Bulbasaur → Ivysaur.");
    EXPECT_EQ(ivysaur[1].entry, 1);
    EXPECT_EQ(ivysaur[1].text, "Entry 2 evolves Ivysaur into itself.");
    // Each member of the loop reports it, whichever record is asked about; the text for Ivysaur
    // above starts and ends with Ivysaur.
    EXPECT_EQ(kinds(evolutionWarnings(records, 1, names)), std::vector<K>{K::Loop});
    EXPECT_EQ(kinds(evolutionWarnings(records, 3, names)), std::vector<K>{K::Loop});

    const auto eevee = evolutionWarnings(records, 133, names);
    ASSERT_EQ(kinds(eevee), std::vector<K>{K::Gap});
    // A gap is placed at its first unused entry. Index 4 was cleared while 5 and 6 are still used,
    // which gives entry 5 before entry 6 in the text.
    EXPECT_EQ(eevee[0].entry, 4);
    EXPECT_EQ(eevee[0].text,
              "Entry 5 is unused before entry 6: the game still checks every entry.");

    const auto charmander = evolutionWarnings(records, 4, names);
    ASSERT_EQ(kinds(charmander), (std::vector<K>{K::Gap, K::Gap}));
    EXPECT_EQ(charmander[0].entry, 1);
    EXPECT_EQ(charmander[1].entry, 3);
    // A gap of several entries is one warning that names the range: indexes 3 and 4 become
    // "Entries 4-5".
    EXPECT_EQ(charmander[1].text,
              "Entries 4-5 are unused before entry 6: the game still checks every entry.");

    // Unused entries after the last used one are no gap; a record past the end has nothing.
    EXPECT_TRUE(evolutionWarnings(records, 5, names).empty());
    EXPECT_TRUE(evolutionWarnings(records, 501, names).empty());
    // A negative record number has to give an empty list too, not an index in front of the
    // records.
    EXPECT_TRUE(evolutionWarnings(records, -1, names).empty());
}

TEST(EvolutionChecks, AFormRecordEvolvingIntoItsSpeciesIsIntoItself)
{
    const EvolutionNames names(test::dp());
    auto records = fixtureRecords();
    // The numbers 499 and 413 differ, so comparing the target with the record number alone would
    // miss this. The form record has to be traced to its species first, and the text then uses the
    // name of record 413.
    records[499].entries[0] = {4, 30, 413}; // Wormadam (Sandy) → Wormadam
    const auto warnings = evolutionWarnings(records, 499, names);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, EvolutionWarningKind::IntoItself);
    EXPECT_EQ(warnings[0].text, "Entry 1 evolves Wormadam (Plant) into itself.");
}

} // namespace
} // namespace morvane
