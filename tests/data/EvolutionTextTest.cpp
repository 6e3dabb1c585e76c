/*
 * Checks the one-line text of an evolution entry, such as "Level 16 → Ivysaur", in both
 * directions. formatEvolution writes an entry with the names of one game, and parseEvolution reads
 * the text back to the same three words using the same names. Whatever has no usable name is
 * written by number, so that no entry is lost on the way. Further tests cover looser typed forms,
 * the reasons given for refused text, and the parameter and target handled alone.
 */
#include "EvolutionText.h"

#include "DiamondGame.h"
#include "EvolutionFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

// A few move names are enough: the others go by number.
std::vector<std::string_view> someMoves()
{
    // The index is the move number, hence one element more than the last move. Elements not set
    // below stay empty, and an empty name makes the move go by number.
    std::vector<std::string_view> moves(kLastMove + 1);
    moves[0] = "-";
    moves[57] = "Surf";
    moves[246] = "AncientPower";
    return moves;
}

// Shared setup for the tests: one game's names together with the short move list. Tests that loop
// over games build their own EvolutionNames but reuse the moves.
class EvolutionText : public ::testing::Test
{
protected:
    // Must stay declared before names, which is built from it: members are initialised in the
    // order of declaration.
    std::vector<std::string_view> moves = someMoves();
    EvolutionNames names{test::dp(), moves};
};

TEST_F(EvolutionText, EveryMethodShownAndReadBack)
{
    // A method without a parameter shows a nonzero one in brackets, as {5, 3, 65} gives "Trade
    // (parameter 3) → Alakazam", and leaves out a zero. A method with a parameter shows it even
    // when zero, as in "Level 0". Only the entry of three zeros becomes an empty text.
    const struct
    {
        EvolutionEntry entry;
        const char* text;
    } cases[] = {
        {{0, 0, 0}, ""},
        {{1, 0, 169}, "Friendship → Crobat"},
        {{2, 0, 196}, "Friendship, day → Espeon"},
        {{3, 0, 197}, "Friendship, night → Umbreon"},
        {{4, 16, 2}, "Level 16 → Ivysaur"},
        {{5, 0, 65}, "Trade → Alakazam"},
        {{6, 233, 208}, "Trade holding Metal Coat → Steelix"},
        {{7, 84, 134}, "Use Water Stone → Vaporeon"},
        {{8, 20, 106}, "Level 20, Attack > Defense → Hitmonlee"},
        {{9, 20, 237}, "Level 20, Attack = Defense → Hitmontop"},
        {{10, 20, 107}, "Level 20, Attack < Defense → Hitmonchan"},
        {{11, 7, 266}, "Level 7, personality low → Silcoon"},
        {{12, 7, 268}, "Level 7, personality high → Cascoon"},
        {{13, 20, 291}, "Level 20, Ninjask → Ninjask"},
        {{14, 20, 292}, "Level 20, Shedinja → Shedinja"},
        {{15, 170, 350}, "Beauty 170 → Milotic"},
        {{16, 109, 475}, "Use Dawn Stone, male → Gallade"},
        {{17, 109, 478}, "Use Dawn Stone, female → Froslass"},
        {{18, 110, 113}, "Hold Oval Stone, day → Chansey"},
        {{19, 327, 472}, "Hold Razor Fang, night → Gliscor"},
        {{20, 246, 473}, "Knows AncientPower → Mamoswine"},
        {{21, 223, 226}, "With Remoraid in party → Mantine"},
        {{22, 20, 414}, "Level 20, male → Mothim"},
        {{23, 20, 413}, "Level 20, female → Wormadam (Plant)"},
        {{24, 0, 462}, "Magnetic field → Magnezone"},
        {{25, 0, 470}, "Moss Rock → Leafeon"},
        {{26, 0, 471}, "Ice Rock → Glaceon"},
        // What the games cannot use still has a text that reads back as the same words.
        {{31, 5, 2}, "method 31 (parameter 5) → Ivysaur"},
        {{31, 0, 0}, "method 31 → species 0"},
        {{5, 3, 65}, "Trade (parameter 3) → Alakazam"},
        {{0, 3, 2}, "None (parameter 3) → Ivysaur"},
        {{7, 600, 134}, "Use item 600 → Vaporeon"},
        {{7, 0, 134}, "Use item 0 → Vaporeon"},
        {{4, 16, 600}, "Level 16 → species 600"},
        {{4, 0, 2}, "Level 0 → Ivysaur"},
        {{20, 300, 473}, "Knows move 300 → Mamoswine"},
        {{21, 496, 226}, "With species 496 in party → Mantine"},
    };
    for (const auto& c : cases) {
        // The format is held to the literal text and the parser is then given that same literal,
        // so each direction is checked on its own and a failure in one does not hide the other.
        EXPECT_EQ(formatEvolution(c.entry, names), c.text);
        const auto parsed = parseEvolution(c.text, names);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.reason();
        EXPECT_EQ(*parsed, c.entry) << c.text;
    }
}

TEST_F(EvolutionText, EveryEntryReadsBackAsItsWords)
{
    // Including the words no method uses and numbers without names, in every game.
    for (const Game& g : allGames()) {
        // Names are built anew for each game because the same item number can have a name in one
        // game and none in another.
        const EvolutionNames gameNames(g, moves);
        for (const RecordBytes& member : test::evolutionMembers(g)) {
            for (const EvolutionEntry& entry : decodeEvolutions(member).entries) {
                // No wording is expected here, only that the text leads back to the entry, so this
                // loop needs no change when a phrase changes.
                const std::string text = formatEvolution(entry, gameNames);
                EXPECT_EQ(parseEvolution(text, gameNames).value(), entry) << text;
            }
        }
        // Runs past the last method, 26, so that 27 to 30 exercise the "method N" form. With nine
        // parameters and five targets that makes 31 * 9 * 5 = 1395 entries per game.
        for (std::uint16_t method = 0; method <= 30; ++method) {
            // 112 and 428 are items named in some games only, 600 has no item name in the tests
            // above, and 65535 is the largest word an entry can hold.
            for (const std::uint16_t parameter : {0, 1, 16, 84, 112, 246, 428, 600, 65535}) {
                // 0 and 494 lie just outside the range of valid targets, so they must come out as
                // "species N" and still be read back.
                for (const std::uint16_t target : {0, 2, 133, 494, 65535}) {
                    const EvolutionEntry entry{method, parameter, target};
                    const std::string text = formatEvolution(entry, gameNames);
                    const auto parsed = parseEvolution(text, gameNames);
                    ASSERT_TRUE(parsed) << g.name << ": " << text << ": " << parsed.reason();
                    EXPECT_EQ(*parsed, entry) << g.name << ": " << text;
                }
            }
        }
    }
}

TEST_F(EvolutionText, NamesFollowTheGame)
{
    // The words stay the same while the text changes with the game: item 428 is "Explorer Kit" in
    // Platinum but only "item 428" in HeartGold. A text should therefore be read with the names it
    // was written with.
    const struct
    {
        GameId game;
        EvolutionEntry entry;
        const char* text;
    } cases[] = {
        {GameId::Diamond, {7, 112, 134}, "Use item 112 → Vaporeon"}, // "???" in Diamond/Pearl
        {GameId::Platinum, {7, 112, 134}, "Use Griseous Orb → Vaporeon"},
        {GameId::Platinum, {7, 428, 134}, "Use Explorer Kit → Vaporeon"},
        {GameId::HeartGold, {7, 428, 134}, "Use item 428 → Vaporeon"}, // not in HG/SS
        {GameId::SoulSilver, {7, 536, 134}, "Use Enigma Stone → Vaporeon"},
        {GameId::Platinum, {4, 16, 487}, "Level 16 → Giratina (Altered)"},
    };
    for (const auto& c : cases) {
        const EvolutionNames gameNames(game(c.game), moves);
        EXPECT_EQ(formatEvolution(c.entry, gameNames), c.text);
        EXPECT_EQ(parseEvolution(c.text, gameNames).value(), c.entry) << c.text;
    }
}

TEST_F(EvolutionText, TypedFormsThatMeanTheSameEntry)
{
    // Only parsing is checked, since formatting would give the one standard text. Case, repeated
    // spaces and missing spaces around the arrow do not matter, and "->" equals "→". A bare number
    // is taken as the kind the method expects, so "Use 84" means item 84. "None → Ivysaur" keeps
    // its target although it has no method.
    const struct
    {
        const char* text;
        EvolutionEntry entry;
    } cases[] = {
        {"level 16 -> ivysaur", {4, 16, 2}},
        {"  LEVEL   16  →  IVYSAUR  ", {4, 16, 2}},
        {"Level 16→Ivysaur", {4, 16, 2}},
        {"Use 84 -> 134", {7, 84, 134}},
        {"Use item 84 → species 134", {7, 84, 134}},
        {"use water stone -> vaporeon", {7, 84, 134}},
        {"method 4 (parameter 16) → 2", {4, 16, 2}},
        {"Knows 246 → Mamoswine", {20, 246, 473}},
        {"None", {}},
        {" none ", {}},
        {"   ", {}},
        {"None → Ivysaur", {0, 0, 2}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseEvolution(c.text, names);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.reason();
        EXPECT_EQ(*parsed, c.entry) << c.text;
    }
}

TEST_F(EvolutionText, RefusedWithTheReason)
{
    // The first two cases differ on purpose: one has no arrow, the other has nothing after it.
    // 70000 is refused because it does not fit in 16 bits. "Fly" fails as a move because the short
    // list above does not name it, and as a method because no phrase matches.
    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"Level 16", "\"Level 16\" names no species to evolve into"},
        {"Level 16 →", "names no species after the arrow"},
        {"Level abc → Ivysaur", "\"abc\" is not a level."},
        {"Level 70000 → Ivysaur", "\"70000\" is not a level."},
        {"Level -1 → Ivysaur", "\"-1\" is not a level."},
        {"Beauty high → Milotic", "\"high\" is not a beauty value."},
        {"Use Fire Rock → Flareon", "Diamond has no item named \"Fire Rock\"."},
        {"Knows Fly → Mamoswine", "Diamond has no move named \"Fly\"."},
        {"Fly → Pidgeot", "\"Fly\" is not a way to evolve"},
        {"Level 16 → Agumon", "Diamond has no species named \"Agumon\"."},
        {"Level 16 → species 70000", "Diamond has no species named \"species 70000\"."},
        {"method x → Ivysaur", "\"method x\" is not a way to evolve"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseEvolution(c.text, names);
        // A reason exists only for a failed parse, so an unexpected success has to stop the test
        // before reason() is read.
        ASSERT_FALSE(parsed) << c.text;
        // Looks for a part of the message, because some reasons go on after the quoted piece.
        EXPECT_NE(parsed.reason().find(c.reason), std::string::npos)
            << c.text << ": " << parsed.reason();
    }
}

TEST_F(EvolutionText, ParameterAndTargetAloneAsTheCommandLineTakesThem)
{
    // The method number decides how the text is read: 7 looks up an item, 20 a move and 21 a
    // species, while 4 takes a plain number. Numbers are accepted beside names.
    EXPECT_EQ(parseEvolutionParameter(7, "Water Stone", names).value(), 84);
    EXPECT_EQ(parseEvolutionParameter(7, "84", names).value(), 84);
    EXPECT_EQ(parseEvolutionParameter(4, " 16 ", names).value(), 16);
    EXPECT_EQ(parseEvolutionParameter(20, "surf", names).value(), 57);
    EXPECT_EQ(parseEvolutionParameter(21, "Remoraid", names).value(), 223);
    // Method 1 has no parameter, so "0" is fine and an item name is refused.
    EXPECT_EQ(parseEvolutionParameter(1, "0", names).value(), 0);
    EXPECT_FALSE(parseEvolutionParameter(1, "Water Stone", names));
    EXPECT_FALSE(parseEvolutionParameter(4, "Ivysaur", names));
    EXPECT_EQ(parseEvolutionTarget("ivysaur", names).value(), 2);
    EXPECT_EQ(parseEvolutionTarget("species 2", names).value(), 2);
    EXPECT_EQ(parseEvolutionTarget("2", names).value(), 2);
    // A species name alone is not enough: the parser refuses names that cannot be evolved into.
    EXPECT_FALSE(parseEvolutionTarget("Egg", names));
    EXPECT_EQ(formatEvolutionParameter(7, 84, names), "Water Stone");
    EXPECT_EQ(formatEvolutionParameter(15, 170, names), "170");
    EXPECT_EQ(formatEvolutionParameter(31, 5, names), "5");
    EXPECT_EQ(formatEvolutionTarget(499, names), "species 499"); // a form record is no target
}

TEST(EvolutionTextOfTheGamesNames, ANameTwoEntriesShareGoesByNumber)
{
    // The game's own text of a hack may give two moves one name; each still reads back as
    // itself.
    std::vector<std::string_view> moves(kLastMove + 1);
    moves[57] = "Surf";
    moves[246] = "Surf";
    const EvolutionNames names(test::dp(), moves);
    // The lowest number keeps the shared name and the later one is written by number. Parsing
    // "Surf" picks 57 too, and this agreement is what keeps both moves readable.
    EXPECT_EQ(formatEvolution({20, 57, 473}, names), "Knows Surf → Mamoswine");
    EXPECT_EQ(formatEvolution({20, 246, 473}, names), "Knows move 246 → Mamoswine");
    EXPECT_EQ(parseEvolution("Knows Surf → Mamoswine", names).value().parameter, 57);
}

TEST(EvolutionTextWithoutMoveNames, MovesGoByNumber)
{
    // Built without a move list, so no move has a name. Numbers still work both ways, but a typed
    // move name has nothing to match and is refused.
    const EvolutionNames names(test::dp());
    EXPECT_EQ(formatEvolution({20, 246, 473}, names), "Knows move 246 → Mamoswine");
    EXPECT_EQ(parseEvolution("Knows move 246 → Mamoswine", names).value(),
              (EvolutionEntry{20, 246, 473}));
    EXPECT_FALSE(parseEvolution("Knows AncientPower → Mamoswine", names));
}

} // namespace
} // namespace morvane
