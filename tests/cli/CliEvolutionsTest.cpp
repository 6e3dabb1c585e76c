// The evolution records as the command line prints and exports them, on the evolution files of
// the test support (the retail bytes of Bulbasaur, Eevee and Feebas among them).
#include "CliEvolutions.h"

#include "DiamondGame.h"
#include "EvolutionFamily.h"
#include "EvolutionFixture.h"
#include "EvolutionTexts.h"

#include <gtest/gtest.h>

namespace morvane::cli {
namespace {

// Decodes the game's evolution members afresh on each call and gives one record per member,
// indexed by record number: records[1] is Bulbasaur, records[133] Eevee. Each test holds its own
// vector, so changing a copy of it cannot reach another test.
std::vector<EvolutionRecord> recordsOf(const Game& g)
{
    return decodeEvolutions(test::evolutionMembers(g));
}

TEST(CliEvolutions, JsonKeepsAllSevenEntriesWithNamesAndNumbers)
{
    const Game& g = test::dp();
    const auto records = recordsOf(g);
    const EvolutionNames names = evolutionNamesOf(g);

    const Json bulbasaur = evolutionsJson(records[1], names);
    ASSERT_EQ(bulbasaur.size(), 7u);
    // The dumped text is compared whole, which also fixes the order of the keys and the type of
    // the parameter: a level is the bare number 16, neither a string nor an object.
    EXPECT_EQ(
        bulbasaur[0].dump(),
        R"({"method":{"index":4,"text":"level"},"param":16,"target":{"index":2,"text":"Ivysaur"}})");
    // Unused entries stay, so that positions are kept.
    EXPECT_EQ(
        bulbasaur[6].dump(),
        R"({"method":{"index":0,"text":"none"},"param":0,"target":{"index":0,"text":"species 0"}})");

    const Json eevee = evolutionsJson(records[133], names);
    // A stone names its item like the target names its species.
    EXPECT_EQ(eevee[2]["method"]["text"], "item");
    // For a method that takes an item the parameter turns into an object of index and text, where
    // a level stays a number. A reader of the JSON has to expect both shapes.
    EXPECT_EQ(eevee[2]["param"]["index"], 0x53);
    EXPECT_EQ(eevee[2]["param"]["text"], "Thunderstone");
    EXPECT_EQ(eevee[2]["target"]["text"], "Jolteon");

    const Json feebas = evolutionsJson(records[349], names);
    EXPECT_EQ(feebas[0]["method"]["text"], "beauty");
    EXPECT_EQ(feebas[0]["param"], 170);
    EXPECT_EQ(feebas[0]["target"]["text"], "Milotic");
}

TEST(CliEvolutions, CsvColumnsAreTheCommandLineForms)
{
    const Game& g = test::dp();
    const auto records = recordsOf(g);
    const EvolutionNames names = evolutionNamesOf(g);

    const Json eevee = evolutionCsvColumns(records[133], names);
    ASSERT_EQ(eevee.size(), 7u);
    // Columns count from 1 while entries count from 0, so the Thunderstone at eevee[2] in the JSON
    // test is evo3 here.
    EXPECT_EQ(eevee.begin().key(), "evo1");
    EXPECT_EQ(eevee["evo1"]["method"], "moss-rock");
    // A used entry writes its parameter even when it is 0, and as a string. Null is kept for
    // entries without a method, as evo2 to evo7 of Bulbasaur below.
    EXPECT_EQ(eevee["evo1"]["param"], "0");
    EXPECT_EQ(eevee["evo1"]["target"], "Leafeon");
    EXPECT_EQ(eevee["evo3"]["method"], "item");
    EXPECT_EQ(eevee["evo3"]["param"], "Thunderstone");

    const Json bulbasaur = evolutionCsvColumns(records[1], names);
    EXPECT_EQ(bulbasaur["evo1"]["param"], "16");
    EXPECT_TRUE(bulbasaur["evo2"]["method"].is_null());
    EXPECT_TRUE(bulbasaur["evo7"]["target"].is_null());
}

TEST(CliEvolutions, ShowListsTheEntriesAndWhatItEvolvesFrom)
{
    const Game& g = test::dp();
    const auto records = recordsOf(g);
    const EvolutionNames names = evolutionNamesOf(g);

    // Labels are padded to 15 columns, so the text after "Evolutions" and "Evolves from" lines up.
    EXPECT_EQ(evolutionsText(records, 1, names), "Evolutions     1. Level 16 \u2192 Ivysaur\n"
                                                 "Evolves from   (nothing)\n");
    // An entry holds only its target, so what a species evolves from is found in the records of
    // others. That is why the function takes the whole vector and a record number, not one record.
    const std::string ivysaur = evolutionsText(records, 2, names);
    EXPECT_NE(ivysaur.find("Evolves from   Bulbasaur (Level 16 \u2192 Ivysaur)\n"),
              std::string::npos)
        << ivysaur;
    const std::string eevee = evolutionsText(records, 133, names);
    // Eevee uses all seven entries. The later ones start with 15 spaces in place of the label,
    // which puts their numbers under the first.
    EXPECT_NE(eevee.find("               7. "), std::string::npos) << eevee;
    // Finding the text at 0 means that the output starts with it; what follows is left open.
    EXPECT_EQ(evolutionsText(records, 0, names).find("Evolutions     (none)\n"), 0u);
}

TEST(CliEvolutions, FamilyTreeShowsEveryBranch)
{
    const Game& g = test::dp();
    const auto records = recordsOf(g);
    const EvolutionNames names = evolutionNamesOf(g);

    // Asked from the middle of the family, the tree starts at its root.
    EXPECT_EQ(familyText(records, 5, names), "Charmander\n"
                                             "  Level 16 \u2192 Charmeleon\n"
                                             "    Level 36 \u2192 Charizard\n");
    const std::string wurmple = familyText(records, 267, names);
    // Record 267 is not Wurmple itself, so this too climbs to the root before printing. The two
    // checks below want a deeper line right under both Silcoon and Cascoon.
    EXPECT_EQ(wurmple.substr(0, wurmple.find('\n')), "Wurmple");
    EXPECT_NE(wurmple.find("\n  "), std::string::npos);
    EXPECT_NE(wurmple.find("Silcoon\n    "), std::string::npos) << wurmple;
    EXPECT_NE(wurmple.find("Cascoon\n    "), std::string::npos) << wurmple;
    // A species of no family is a tree of one.
    EXPECT_EQ(familyText(records, 132, names), "Ditto\n");

    // A loop in a hack's records ends instead of going round.
    auto looped = records;
    // The three values are method, parameter and target: method 4 is "level", so this reads level
    // 50 into record 4. With 4 to 5 to 6 to 4 every member has a predecessor, and neither the
    // climb to a root nor the way down ends by itself.
    looped[6].entries[0] = {4, 50, 4}; // Charizard back into Charmander
    const std::string loop = familyText(looped, 4, names);
    EXPECT_NE(loop.find("(shown above: the family loops)"), std::string::npos) << loop;
}

TEST(CliEvolutions, FamilyPositionsTakeEveryMemberAndTheirForms)
{
    const Game& g = test::dp();
    const auto records = recordsOf(g);
    // familyPositions takes and gives positions in the game's species list, which differ from
    // record numbers. Both lambdas translate, so that the expectations can be written as records.
    const auto recordsAt = [&](const std::vector<int>& positions) {
        std::vector<int> result;
        for (const int p : positions) {
            result.push_back(g.species[static_cast<std::size_t>(p)].record);
        }
        return result;
    };
    const auto positionOfRecord = [&](int record) {
        for (std::size_t p = 0; p < g.species.size(); ++p) {
            if (g.species[p].record == record) {
                return static_cast<int>(p);
            }
        }
        return -1;
    };

    EXPECT_EQ(recordsAt(familyPositions(records, g, {positionOfRecord(5)})),
              (std::vector<int>{4, 5, 6}));
    // Burmy's family holds Wormadam's form records too.
    const std::vector<int> burmy = recordsAt(familyPositions(records, g, {positionOfRecord(412)}));
    EXPECT_EQ(burmy.front(), 412);
    EXPECT_NE(std::find(burmy.begin(), burmy.end(), 413), burmy.end());
    EXPECT_NE(std::find(burmy.begin(), burmy.end(), 414), burmy.end());
    EXPECT_GT(burmy.size(), 3u) << "the Wormadam form records";
    // A species without a family is itself alone; two selections are joined without repeats.
    EXPECT_EQ(recordsAt(familyPositions(records, g, {positionOfRecord(132)})),
              (std::vector<int>{132}));
    // Records 1 and 2 belong to the same family, so each of them brings in 1, 2 and 3; the result
    // holds them once.
    EXPECT_EQ(recordsAt(familyPositions(records, g, {positionOfRecord(1), positionOfRecord(2)})),
              (std::vector<int>{1, 2, 3}));
}

TEST(CliEvolutions, MachineGapsNameBothSpeciesAndTheMachine)
{
    const Game& g = test::dp();
    // Machines are numbered from 0 through TMs and HMs in one row: index 34 is TM35, and after 92
    // TMs index 92 is HM01.
    EXPECT_EQ(machineCode(0), "TM01");
    EXPECT_EQ(machineCode(34), "TM35");
    EXPECT_EQ(machineCode(92), "HM01");
    // Each gap is the record before evolving, the record after it and the machine index: {4, 5,
    // 34} gives Charmander, Charmeleon and TM35.
    EXPECT_EQ(machineGapsText({{4, 5, 34}, {412, 413, 92}}, g),
              "Charmander \u2192 Charmeleon: TM35 (Flamethrower)\n"
              "Burmy \u2192 Wormadam (Plant): HM01 (Cut)\n");
    EXPECT_EQ(machineGapsText({}, g), "");
}

} // namespace
} // namespace morvane::cli
