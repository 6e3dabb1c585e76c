/*
 * Checks the table of supported games and the lookups over it: by id, game code, option, archive
 * member count and National Dex number. The tests read the shared table that allGames() and game()
 * expose, and several compare addresses, because a lookup has to return the table's own entry.
 * Checks for faulty descriptions work on copies of Platinum, passed to descriptionProblems() alone
 * or together with the real table. The lists of Diamond and Pearl are held against speciesTable()
 * and ValueLists, and the later games' lists are then checked as differences from those.
 */
#include "Games.h"

#include "SpeciesTable.h"
#include "ValueLists.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace morvane {
namespace {

TEST(Games, DescribeEachGame)
{
    const struct
    {
        GameId id;
        const char* name;
        const char* option;
        const char* code;
        const char* path;
        int members;
        ListFamily family;
    } expected[] = {
        {GameId::Diamond, "Diamond", "diamond", "ADA", "poketool/personal/personal.narc", 501,
         ListFamily::DiamondPearl},
        {GameId::Pearl, "Pearl", "pearl", "APA", "poketool/personal_pearl/personal.narc", 501,
         ListFamily::DiamondPearl},
        {GameId::Platinum, "Platinum", "platinum", "CPU", "poketool/personal/pl_personal.narc", 508,
         ListFamily::Platinum},
        {GameId::HeartGold, "HeartGold", "heartgold", "IPK", "a/0/0/2", 508,
         ListFamily::HeartGoldSoulSilver},
        {GameId::SoulSilver, "SoulSilver", "soulsilver", "IPG", "a/0/0/2", 508,
         ListFamily::HeartGoldSoulSilver},
    };
    // The loop visits just the ids listed above, so a game added to the table would go unnoticed
    // without this count. A new game needs a row here.
    ASSERT_EQ(allGames().size(), std::size(expected));
    for (const auto& e : expected) {
        const Game& g = game(e.id);
        EXPECT_EQ(g.id, e.id);
        EXPECT_EQ(g.name, e.name);
        EXPECT_EQ(g.option, e.option);
        EXPECT_EQ(g.codePrefix, e.code);
        EXPECT_EQ(g.speciesPath, e.path);
        EXPECT_EQ(g.memberCount, e.members);
        EXPECT_EQ(g.family, e.family);
        // Every entry edits a record the game's archive has.
        for (const SpeciesListEntry& entry : g.species) {
            // Record 0 is not editable, and records count from 0, so the last one allowed is
            // memberCount - 1: 500 for Diamond, 507 for Platinum.
            EXPECT_GT(entry.record, 0) << entry.name;
            EXPECT_LT(entry.record, g.memberCount) << entry.name;
        }
        EXPECT_EQ(g.machineMoves.size(), 100u);
        // HM05 is machine 97 counted from 1, hence index 96. The move is held twice, in hm05Move
        // and in the list, and the two must agree.
        EXPECT_EQ(g.hm05Move, g.machineMoves[96]);
    }
}

// The first three letters decide and a fourth is ignored, so ADAE, ADAJ and plain ADA all give
// Diamond. Case counts here, unlike in gameForOption(): "adae" finds nothing. Neither does a code
// shorter than three letters.
TEST(Games, FoundByGameCodeIgnoringTheRegion)
{
    const struct
    {
        const char* code;
        // Compared as an address, so gameForCode() must return the table's entry itself; nullptr
        // stands for no match.
        const Game* game;
    } cases[] = {
        {"ADAE", &game(GameId::Diamond)},
        {"ADAJ", &game(GameId::Diamond)},
        {"ADA", &game(GameId::Diamond)},
        {"APAP", &game(GameId::Pearl)},
        {"CPUE", &game(GameId::Platinum)},
        {"CPUK", &game(GameId::Platinum)},
        {"IPKE", &game(GameId::HeartGold)},
        {"IPGD", &game(GameId::SoulSilver)},
        {"IPGS", &game(GameId::SoulSilver)},
        {"AMCE", nullptr},
        {"adae", nullptr},
        {"AD", nullptr},
        {"", nullptr},
        {"IRBO", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameForCode(c.code), c.game) << c.code;
    }
}

TEST(Games, FoundByMemberCount)
{
    // Joins the names found, each followed by a space, so that one string comparison checks both
    // which games match and their order. No match gives an empty string.
    const auto names = [](int count) {
        std::string text;
        for (const Game* g : gamesWithMemberCount(count)) {
            text += std::string(g->name) + " ";
        }
        return text;
    };
    EXPECT_EQ(names(501), "Diamond Pearl ");
    EXPECT_EQ(names(508), "Platinum HeartGold SoulSilver ");
    // 500 and 509 lie one below and one above a real count: the match has to be exact, not the
    // nearest or a minimum.
    EXPECT_EQ(names(500), "");
    EXPECT_EQ(names(0), "");
    EXPECT_EQ(names(509), "");
}

TEST(Games, FoundByOption)
{
    for (const Game& g : allGames()) {
        EXPECT_EQ(gameForOption(g.option), &g);
    }
    // Options match whatever their case, but only as a whole: the loop below refuses
    // abbreviations, an inner space and a trailing space.
    EXPECT_EQ(gameForOption("HeartGold"), &game(GameId::HeartGold));
    EXPECT_EQ(gameForOption("PLATINUM"), &game(GameId::Platinum));
    for (const char* other : {"", "plat", "heart gold", "hgss", "diamond ", "black"}) {
        EXPECT_EQ(gameForOption(other), nullptr) << other;
    }
}

TEST(Games, FamiliesHaveTheirNames)
{
    EXPECT_EQ(familyName(ListFamily::DiamondPearl), "Diamond/Pearl");
    EXPECT_EQ(familyName(ListFamily::Platinum), "Platinum");
    EXPECT_EQ(familyName(ListFamily::HeartGoldSoulSilver), "HeartGold/SoulSilver");
}

TEST(Games, FamiliesAreOnesOfTheDescriptions)
{
    EXPECT_EQ(gamesOfFamily(ListFamily::DiamondPearl),
              (std::vector<GameId>{GameId::Diamond, GameId::Pearl}));
    EXPECT_EQ(&defaultGame(), &game(GameId::Diamond));
    // Three games have 508 members but two of them share a family, so familiesOf() must name that
    // family once and keep the order in which families first appear.
    EXPECT_EQ(familiesOf(gamesWithMemberCount(508)),
              (std::vector<ListFamily>{ListFamily::Platinum, ListFamily::HeartGoldSoulSilver}));
    // The separator passed in stands only before the last name; earlier names are parted by a
    // comma. With two names, as for 501, no comma appears.
    EXPECT_EQ(gameNameList(gamesWithMemberCount(508), " or "), "Platinum, HeartGold or SoulSilver");
    EXPECT_EQ(gameNameList(gamesWithMemberCount(501), " and "), "Diamond and Pearl");
    EXPECT_EQ(speciesMemberCounts(), (std::vector<int>{501, 508}));
    // Values outside either enum must throw instead of reading past a table. Both ends are tried
    // for GameId, since its underlying type is signed and a negative id can be formed.
    EXPECT_THROW(familyName(static_cast<ListFamily>(3)), std::out_of_range);
    EXPECT_THROW(game(GameId{5}), std::out_of_range);
    EXPECT_THROW(game(GameId{-1}), std::out_of_range);
}

TEST(Games, EveryDescriptionIsComplete)
{
    for (const Game& g : allGames()) {
        // The list passed in contains g itself, so its own option and code must not be reported as
        // already taken.
        EXPECT_EQ(descriptionProblems(g, allGames()), std::vector<std::string>{}) << g.name;
        // The same in every game although the later archives hold 508 records: the additional
        // forms have records above 493 and do not move the last species.
        EXPECT_EQ(g.lastSpeciesRecord, 493) << g.name;
        EXPECT_EQ(g.moves.size(), 468u) << g.name;
        EXPECT_EQ(g.abilities.size(), 124u) << g.name;
        EXPECT_FALSE(g.textPath.empty()) << g.name;
    }
    // The games cannot be added to once they have been looked up.
    EXPECT_THROW(addGame(game(GameId::Platinum)), std::logic_error);
}

TEST(Games, IncompleteDescriptionsAreTold)
{
    const Game& platinum = game(GameId::Platinum);
    // A Game holds its lists as spans, so this shortened view and the two arrays below must
    // outlive the copies that refer to them.
    const std::span<const std::string_view> shortMoves = platinum.machineMoves.first(99);
    // 508 is the first number past Platinum's records 0-507, and 494 the first past its last
    // species record, 493. Each entry therefore breaks one limit by exactly one.
    const std::array<SpeciesListEntry, 1> outside{{{"Far", 508}}};
    const std::array<SpeciesListEntry, 1> egg{{{"Egg", 494}}};
    const struct
    {
        const char* what;
        // A plain function pointer, so the lambdas in this table cannot capture. Changes that need
        // the local lists above are in the second table, which stores finished copies instead.
        void (*change)(Game&);
        const char* problem;
    } cases[] = {
        {"no name", [](Game& g) { g.name = {}; }, "no name"},
        {"an option of two words", [](Game& g) { g.option = "new game"; },
         "no --game option of one word"},
        {"a code of four letters", [](Game& g) { g.codePrefix = "ZZZE"; },
         "a game code prefix is three letters"},
        {"no species path", [](Game& g) { g.speciesPath = {}; }, "no species file path"},
        {"no text path", [](Game& g) { g.textPath = {}; }, "no message archive path"},
        {"no level-up path", [](Game& g) { g.levelUpPath = {}; },
         "no evolution or level-up move path"},
        {"no family key", [](Game& g) { g.familyKey = {}; }, "no family name or settings key"},
        {"last species past the archive", [](Game& g) { g.lastSpeciesRecord = 508; },
         "the last species record is not a record of the species archive"},
        {"no species", [](Game& g) { g.species = {}; }, "no species list"},
        {"no items", [](Game& g) { g.items = {}; }, "no items, abilities or moves"},
        {"no moves", [](Game& g) { g.moves = {}; }, "no items, abilities or moves"},
        {"HM05 of another machine", [](Game& g) { g.hm05Move = g.machineMoves[95]; },
         "HM05 is not machine 97"},
        {"a machine number outside the moves", [](Game& g) { g.moves = g.moves.first(400); },
         "a machine move number outside the moves"},
    };
    for (const auto& c : cases) {
        Game changed = platinum;
        // An unchanged copy would clash with Platinum's own option and code. The new option, code
        // and unused family number remove these clashes and keep the copy from being compared with
        // Platinum as a member of the same family.
        changed.option = "newgame";
        changed.codePrefix = "ZZZ";
        changed.family = static_cast<ListFamily>(7);
        // The copy must be free of problems before the change. Otherwise a message found below
        // might come from this preparation and not from the field under test.
        ASSERT_EQ(descriptionProblems(changed, allGames()), std::vector<std::string>{}) << c.what;
        c.change(changed);
        const std::vector<std::string> problems = descriptionProblems(changed, allGames());
        // Searches for the message instead of comparing the whole list, because one change may
        // break several rules at once.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.what << ": " << testing::PrintToString(problems);
    }

    const struct
    {
        const char* what;
        Game changed;
        const char* problem;
    } others[] = {
        {"99 machines",
         [&] {
             Game g = platinum;
             g.machineMoves = shortMoves;
             return g;
         }(),
         "not 100 machine moves and numbers"},
        {"an entry past the archive",
         [&] {
             Game g = platinum;
             g.species = outside;
             return g;
         }(),
         "a species entry without a name or a record of the species archive"},
        {"a list starting with an egg",
         [&] {
             Game g = platinum;
             g.species = egg;
             return g;
         }(),
         "the species list does not start with a species"},
    };
    for (const auto& c : others) {
        // With no other games to compare against, only the rules about the description itself
        // apply, so these copies can keep Platinum's option, code and family.
        const std::vector<std::string> problems = descriptionProblems(c.changed, {});
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.what << ": " << testing::PrintToString(problems);
    }

    // Against the others: a copy of Platinum under its own option and code is Platinum's
    // family twin; another option or code of an existing game is refused.
    Game twin = platinum;
    twin.option = "platinum2";
    twin.codePrefix = "ZZZ";
    EXPECT_EQ(descriptionProblems(twin, allGames()), std::vector<std::string>{});
    // Three conflicts at once. The mixed-case option still collides with "heartgold", so the check
    // ignores case as gameForOption() does, while the message repeats the option as it was given.
    twin.option = "HeartGold";
    twin.codePrefix = "IPK";
    twin.familyName = "Platinum 2";
    // The whole list is compared, which also fixes the order of the messages: family, then option,
    // then code.
    EXPECT_EQ(descriptionProblems(twin, allGames()),
              (std::vector<std::string>{"the family's texts or list differ from Platinum's",
                                        "the option \"HeartGold\" is HeartGold's",
                                        "the code IPK is HeartGold's"}));
}

TEST(Games, DiamondAndPearlKeepTodaysLists)
{
    for (GameId id : {GameId::Diamond, GameId::Pearl}) {
        const Game& g = game(id);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(g.species.size(), speciesTable().size());
        for (std::size_t i = 0; i < g.species.size(); ++i) {
            EXPECT_EQ(g.species[i].name, speciesTable()[i].name);
            EXPECT_EQ(g.species[i].record, speciesTable()[i].recordNumber);
        }
        // Equal addresses mean that the game refers to the shared list and holds no copy of it
        // that could drift apart.
        EXPECT_EQ(g.items.data(), ValueLists::items().data());
        EXPECT_EQ(g.items.size(), 465u);
        EXPECT_EQ(g.machineMoves.data(), ValueLists::machineMoves().data());
        EXPECT_EQ(g.hm05Move, ValueLists::machineMoves()[96]);
    }
}

// The later games' list: Diamond/Pearl's with the seven forms, each after its species.
TEST(Games, LaterGamesListTheSevenForms)
{
    for (GameId id : {GameId::Platinum, GameId::HeartGold, GameId::SoulSilver}) {
        const Game& g = game(id);
        // The 498 entries of Diamond/Pearl plus seven forms.
        ASSERT_EQ(g.species.size(), 505u);
        const auto at = [&g](std::string_view name) {
            const std::optional<int> position = findSpeciesEntry(g, name);
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda
            // returning int does not allow.
            EXPECT_TRUE(position) << name;
            return position.value_or(-1);
        };
        const struct
        {
            const char* name;
            int record;
            // The entry that must stand directly before this one. List order and record order
            // differ: Rotom is record 479, its forms 503-507 follow it in the list, and only then
            // comes Uxie with record 480.
            const char* after;
        } forms[] = {
            {"Giratina (Altered)", 487, "Regigigas"},
            {"Giratina (Origin)", 501, "Giratina (Altered)"},
            {"Shaymin (Land)", 492, "Darkrai"},
            {"Shaymin (Sky)", 502, "Shaymin (Land)"},
            {"Rotom", 479, "Froslass"},
            {"Rotom (Heat)", 503, "Rotom"},
            {"Rotom (Wash)", 504, "Rotom (Heat)"},
            {"Rotom (Frost)", 505, "Rotom (Wash)"},
            {"Rotom (Fan)", 506, "Rotom (Frost)"},
            {"Rotom (Mow)", 507, "Rotom (Fan)"},
            {"Uxie", 480, "Rotom (Mow)"},
            {"Cresselia", 488, "Giratina (Origin)"},
            {"Arceus", 493, "Shaymin (Sky)"},
        };
        for (const auto& form : forms) {
            const int position = at(form.name);
            EXPECT_EQ(g.species[static_cast<std::size_t>(position)].record, form.record)
                << form.name;
            EXPECT_EQ(position, at(form.after) + 1) << form.name;
        }
        // A bare species name does not match an entry that carries a form in brackets, though case
        // is ignored, as the lookup of "rotom (wash)" shows.
        EXPECT_FALSE(findSpeciesEntry(g, "Giratina"));
        EXPECT_FALSE(findSpeciesEntry(g, "Shaymin"));
        EXPECT_EQ(at("rotom (wash)"), at("Rotom (Wash)"));

        // Apart from the forms and the two renamed entries, the Diamond/Pearl list unchanged.
        std::vector<SpeciesListEntry> rest;
        for (const SpeciesListEntry& e : g.species) {
            // Diamond/Pearl's records end at 500, so this limit drops the forms at 501-507. The
            // two renamed entries are left out here and, under their old names, from dp below, so
            // that what remains can be compared position by position.
            if (e.record <= 500 && e.name != "Giratina (Altered)" && e.name != "Shaymin (Land)") {
                rest.push_back(e);
            }
        }
        std::vector<SpeciesListEntry> dp;
        for (const SpeciesEntry& e : speciesTable()) {
            if (e.name != "Giratina" && e.name != "Shaymin") {
                dp.push_back({e.name, e.recordNumber});
            }
        }
        ASSERT_EQ(rest.size(), dp.size());
        for (std::size_t i = 0; i < dp.size(); ++i) {
            EXPECT_EQ(rest[i].name, dp[i].name);
            EXPECT_EQ(rest[i].record, dp[i].record);
        }
        std::set<int> records;
        for (const SpeciesListEntry& e : g.species) {
            records.insert(e.record);
        }
        // A set drops repeats, so 505 distinct records from 505 entries means that no two entries
        // edit the same record.
        EXPECT_EQ(records.size(), 505u) << "every entry edits a record of its own";
    }
    EXPECT_EQ(game(GameId::Platinum).species.data(), game(GameId::HeartGold).species.data());
}

TEST(Games, HeldItemsOfEachGame)
{
    const auto dp = game(GameId::Diamond).items;
    const auto pt = game(GameId::Platinum).items;
    const auto hg = game(GameId::HeartGold).items;
    // Diamond/Pearl's 465 items plus 3 for Platinum and plus 72 for HeartGold. The sizes are fatal
    // checks because the fixed indexes below reach up to 536.
    ASSERT_EQ(pt.size(), 468u);
    ASSERT_EQ(hg.size(), 537u);
    EXPECT_EQ(game(GameId::SoulSilver).items.data(), hg.data());

    EXPECT_EQ(dp[112], "???");
    EXPECT_EQ(pt[112], "Griseous Orb");
    EXPECT_EQ(hg[112], "Griseous Orb");
    EXPECT_EQ(dp[428], "Explorer Kit");
    EXPECT_EQ(pt[428], "Explorer Kit");
    // HeartGold has no Explorer Kit: index 428 becomes a placeholder instead of being removed, so
    // later items keep their indexes.
    EXPECT_EQ(hg[428], "???");
    const struct
    {
        std::size_t index;
        const char* name;
    } named[] = {
        {465, "Vs. Recorder"}, {466, "Gracidea"},  {467, "Secret Key"},   {468, "Apricorn Box"},
        {484, "Mystery Egg"},  {492, "Fast Ball"}, {504, "RageCandyBar"}, {505, "Data Card 01"},
        {531, "Data Card 27"}, {532, "Jade Orb"},  {535, "Blue Orb"},     {536, "Enigma Stone"},
    };
    for (const auto& item : named) {
        EXPECT_EQ(hg[item.index], item.name) << item.index;
        // Platinum's list ends at index 467, so only the first three rows apply to it as well.
        if (item.index < pt.size()) {
            EXPECT_EQ(pt[item.index], item.name) << item.index;
        }
    }
    // Everything else of Diamond/Pearl's list stays as it was.
    for (std::size_t i = 0; i < dp.size(); ++i) {
        if (i != 112) {
            EXPECT_EQ(pt[i], dp[i]) << i;
        }
        // HeartGold differs from Diamond/Pearl at two of the shared indexes, Platinum at 112 only.
        if (i != 112 && i != 428) {
            EXPECT_EQ(hg[i], dp[i]) << i;
        }
    }
    for (std::size_t card = 1; card <= 27; ++card) {
        // Numbers below 10 are padded to two digits. Card n is at index 504 + n: "Data Card 01" at
        // 505, "Data Card 27" at 531.
        const std::string name = (card < 10 ? "Data Card 0" : "Data Card ") + std::to_string(card);
        EXPECT_EQ(hg[504 + card], name);
    }
}

TEST(Games, NationalDexNumbersOfSpeciesAndForms)
{
    const struct
    {
        GameId game;
        const char* entry;
        int dex;
    } cases[] = {
        {GameId::Diamond, "Bulbasaur", 1},
        {GameId::Diamond, "Pikachu", 25},
        {GameId::Diamond, "Deoxys (Normal)", 386},
        {GameId::Diamond, "Deoxys (Speed)", 386},
        {GameId::Pearl, "Wormadam (Trash)", 413},
        {GameId::Pearl, "Mothim", 414},
        {GameId::Diamond, "Chatot", 441},
        {GameId::Diamond, "Arceus", 493},
        {GameId::Platinum, "Deoxys (Attack)", 386},
        {GameId::Platinum, "Rotom", 479},
        {GameId::Platinum, "Rotom (Mow)", 479},
        {GameId::Platinum, "Uxie", 480},
        {GameId::Platinum, "Giratina (Altered)", 487},
        {GameId::Platinum, "Giratina (Origin)", 487},
        {GameId::Platinum, "Cresselia", 488},
        {GameId::HeartGold, "Shaymin (Sky)", 492},
        {GameId::SoulSilver, "Rotom (Heat)", 479},
        {GameId::SoulSilver, "Arceus", 493},
    };
    for (const auto& c : cases) {
        const Game& g = game(c.game);
        const std::optional<int> at = findSpeciesEntry(g, c.entry);
        ASSERT_TRUE(at) << c.entry;
        // nationalDex() takes a position in the game's list, not a record number. A form gives its
        // species' number: Rotom (Mow) edits record 507 but yields 479.
        EXPECT_EQ(nationalDex(g, *at), c.dex) << g.name << ": " << c.entry;
    }
    // Every number of 1-493 is one species' own entry in every game.
    for (const Game& g : allGames()) {
        std::set<int> numbers;
        for (int p = 0; p < static_cast<int>(g.species.size()); ++p) {
            numbers.insert(nationalDex(g, p));
        }
        // 493 distinct numbers starting at 1 could still skip one and run past the end; the loop
        // over 1-493 below rules that out by finding each number.
        EXPECT_EQ(numbers.size(), 493U) << g.name;
        EXPECT_EQ(*numbers.begin(), 1) << g.name;
        EXPECT_THROW((void)nationalDex(g, static_cast<int>(g.species.size())), std::out_of_range);
        EXPECT_THROW((void)nationalDex(g, -1), std::out_of_range);
        // Every number names the entries of one species, its first form first.
        for (int dex = 1; dex <= 493; ++dex) {
            const std::optional<int> first = findNationalDex(g, dex);
            ASSERT_TRUE(first) << g.name << " " << dex;
            EXPECT_EQ(nationalDex(g, *first), dex);
            // The entry before the first form must belong to the previous number, or an earlier
            // form was missed. Position 0 has no predecessor, and testing it first avoids calling
            // nationalDex() with -1, which throws.
            EXPECT_TRUE(*first == 0 || nationalDex(g, *first - 1) == dex - 1) << dex;
        }
        EXPECT_EQ(findNationalDex(g, 0), std::nullopt);
        EXPECT_EQ(findNationalDex(g, 494), std::nullopt);
    }
    // Positions count from 0, so number 386 is at 385 as long as each earlier species has one
    // entry. Deoxys then adds three more entries, which moves number 413 from 412 to 415.
    EXPECT_EQ(findNationalDex(game(GameId::Diamond), 386), 385); // Deoxys (Normal)
    EXPECT_EQ(findNationalDex(game(GameId::Pearl), 413), 415);   // Wormadam (Plant)
    const Game& platinum = game(GameId::Platinum);
    EXPECT_EQ(findNationalDex(platinum, 487), findSpeciesEntry(platinum, "Giratina (Altered)"));
    EXPECT_EQ(findNationalDex(platinum, 479), findSpeciesEntry(platinum, "Rotom"));
}

TEST(Games, HeartGoldAndSoulSilverTeachWhirlpoolWithHm05)
{
    for (const Game& g : allGames()) {
        const bool johto = g.family == ListFamily::HeartGoldSoulSilver;
        // Machine 97 is the one machine whose move depends on the family; the loop below holds the
        // other 99 to the shared list in every game.
        EXPECT_EQ(g.hm05Move, johto ? "Whirlpool" : ValueLists::machineMoves()[96]) << g.name;
        for (std::size_t i = 0; i < 100; ++i) {
            if (i != 96) {
                EXPECT_EQ(g.machineMoves[i], ValueLists::machineMoves()[i]);
            }
        }
    }
}

} // namespace
} // namespace morvane
