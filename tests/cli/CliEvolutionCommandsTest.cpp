// morvane-cli on the evolution data of an image: show, export, family, check --families and
// set --family, on images of every game holding the test support's evolution file.
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::contains;
using test::linesOf;
using test::runCli;

// The tests work on images that hold a species file and an evolution file. A test can write a new
// image over the last one, which is how those that loop over games or cases get fresh data each
// time.
class CliEvolutionCommands : public ::testing::Test
{
protected:
    // The name comes back without its folder, because the commands are run with the test's
    // directory passed beside their arguments.
    std::string writeImage(const Game& g)
    {
        test::gameImage(g, cli::sampleArchive(g))
            .file(std::string(g.evolutionPath), test::evolutionArchive(g))
            .write(dir.path() / "game.nds");
        return "game.nds";
    }
    // Every machine of every species cleared, so that a test sets the ones it looks at.
    void clearMachines(const std::string& file)
    {
        // All 100 machines go into one set command, so the file is written in one run.
        std::vector<std::string> args{"set", file, "all"};
        for (int tm = 1; tm <= 92; ++tm) {
            args.push_back((tm < 10 ? "tm0" : "tm") + std::to_string(tm) + "=0");
        }
        for (int hm = 1; hm <= 8; ++hm) {
            args.push_back("hm0" + std::to_string(hm) + "=0");
        }
        // A failed ASSERT leaves this helper and not the test that called it; the test goes on but
        // is marked as failed.
        ASSERT_EQ(runCli(args, dir.path()).status, 0);
    }

    test::TempDir dir;
};

TEST_F(CliEvolutionCommands, ShowAndExportCarryTheEntriesInEveryGame)
{
    for (const Game& g : allGames()) {
        SCOPED_TRACE(std::string(g.name));
        const std::string file = writeImage(g);

        const auto shown = runCli({"show", file, "bulbasaur"}, dir.path());
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The entry is shown with its place in the list, its method in words and the target's
        // name.
        EXPECT_TRUE(contains(shown.out, "Evolutions     1. Level 16 \u2192 Ivysaur\n"))
            << shown.out;

        const auto asJson = runCli({"show", file, "eevee", "--json"}, dir.path());
        ASSERT_EQ(asJson.status, 0) << asJson.err;
        const json eevee = json::parse(asJson.out);
        ASSERT_EQ(eevee["evolutions"].size(), 7u);
        // The JSON list counts from 0, so index 3 is the entry that set and the CSV call evo4.
        EXPECT_EQ(eevee["evolutions"][3]["target"]["text"], "Vaporeon");

        const auto exported = runCli({"export", file}, dir.path());
        ASSERT_EQ(exported.status, 0) << exported.err;
        const json all = json::parse(exported.out);
        ASSERT_EQ(all.size(), g.species.size());
        // The export has one object for each species record, forms included, and unused entries
        // are written too. Import depends on this, as it refuses a list shorter than seven.
        for (const json& species : all) {
            ASSERT_EQ(species["evolutions"].size(), 7u) << species["name"];
        }
        // The JSON library keeps an object's keys in alphabetical order, so this text does not
        // depend on the order in which the export wrote them.
        EXPECT_EQ(
            all[0]["evolutions"][0].dump(),
            R"({"method":{"index":4,"text":"level"},"param":16,"target":{"index":2,"text":"Ivysaur"}})");

        const auto csv = runCli({"export", file, "--format", "csv"}, dir.path());
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto lines = linesOf(csv.out);
        ASSERT_EQ(lines.size(), g.species.size() + 1);
        EXPECT_TRUE(contains(lines[0], ",evo1.method,evo1.param,evo1.target,evo2.method,"));
        // The evolution columns come last, after the game, so the columns before them stand as
        // they do in an export without evolutions.
        EXPECT_TRUE(lines[0].ends_with(",evo7.method,evo7.param,evo7.target")) << lines[0];
        // The game, Bulbasaur's one entry, then six unused ones of three empty cells.
        std::string bulbasaurEnd = ",";
        bulbasaurEnd += g.name;
        bulbasaurEnd += ",level,16,Ivysaur";
        // Six unused entries of three cells make 18 empty cells, and each adds just the comma in
        // front of it.
        bulbasaurEnd.append(18, ',');
        EXPECT_TRUE(lines[1].ends_with(bulbasaurEnd)) << lines[1];
    }
}

TEST_F(CliEvolutionCommands, FamilyPrintsTheTreeFromAnyMember)
{
    const std::string file = writeImage(game(GameId::Platinum));
    // Charmeleon is in the middle of its family: the command has to go back to Charmander before
    // it can print the tree down to Charizard.
    const auto charmeleon = runCli({"family", file, "charmeleon"}, dir.path());
    ASSERT_EQ(charmeleon.status, 0) << charmeleon.err;
    // The whole output is compared, so the indent of two spaces for each stage is part of what the
    // command promises.
    EXPECT_EQ(charmeleon.out, "Charmander\n"
                              "  Level 16 \u2192 Charmeleon\n"
                              "    Level 36 \u2192 Charizard\n");
    const auto eevee = runCli({"family", file, "umbreon"}, dir.path());
    ASSERT_EQ(eevee.status, 0) << eevee.err;
    // Eevee's own line and one for each of its seven evolutions. Umbreon, the species asked for,
    // is a leaf of this tree.
    EXPECT_EQ(linesOf(eevee.out).size(), 8u) << eevee.out;
    EXPECT_EQ(linesOf(eevee.out)[0], "Eevee");
    // A form record's family is its species'.
    const auto wormadam = runCli({"family", file, "Wormadam (Trash)"}, dir.path());
    ASSERT_EQ(wormadam.status, 0) << wormadam.err;
    EXPECT_EQ(linesOf(wormadam.out)[0], "Burmy");

    const auto unknown = runCli({"family", file, "charmandr"}, dir.path());
    EXPECT_EQ(unknown.status, 1);
    // A name that is nearly right is answered with the one it resembles.
    EXPECT_TRUE(contains(unknown.err, "Charmander")) << unknown.err;
}

TEST_F(CliEvolutionCommands, CheckFamiliesFindsTheMachinesAnEvolutionMisses)
{
    const std::string file = writeImage(game(GameId::Diamond));
    // The sample archive may hold machines that differ within a family. With all of them cleared,
    // any gap found later comes from the edit made here.
    clearMachines(file);
    const auto clean = runCli({"check", file, "--families"}, dir.path());
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_TRUE(contains(clean.out, "No evolution misses a TM/HM")) << clean.out;

    // Just the first stage learns the machine, so the gap lies between Charmander and Charmeleon.
    ASSERT_EQ(runCli({"set", file, "charmander", "tm35=1"}, dir.path()).status, 0);
    const auto gap = runCli({"check", file, "--families"}, dir.path());
    // Status 3 means that the check ran and found gaps, which a script can tell from a refusal (1)
    // or a wrong command line (2).
    EXPECT_EQ(gap.status, 3) << gap.out << gap.err;
    EXPECT_TRUE(contains(gap.out, "Charmander \u2192 Charmeleon: TM35 (Flamethrower)\n"))
        << gap.out;
    EXPECT_FALSE(contains(gap.out, "Charmeleon \u2192 Charizard")) << "Charmeleon cannot either";

    // Without --families, check says only what the file is.
    EXPECT_EQ(runCli({"check", file}, dir.path()).status, 0);
}

TEST_F(CliEvolutionCommands, SetFamilyEditsEveryMemberAndItsForms)
{
    const std::string file = writeImage(game(GameId::Diamond));
    clearMachines(file);
    const auto charmander = runCli({"set", file, "charmander", "tm35=1", "--family"}, dir.path());
    ASSERT_EQ(charmander.status, 0) << charmander.err;
    // The changes are listed in the order of the tree, and comparing all the lines shows that no
    // record outside the family was touched.
    EXPECT_EQ(linesOf(charmander.out), (std::vector<std::string>{"Charmander: tm35: 0 \u2192 1",
                                                                 "Charmeleon: tm35: 0 \u2192 1",
                                                                 "Charizard: tm35: 0 \u2192 1"}));
    // All three stages now have the machine, so the same edit that left a gap without --family
    // leaves none.
    EXPECT_EQ(runCli({"check", file, "--families"}, dir.path()).status, 0);

    // Mothim is at the end of one branch, so the edit has to go up to Burmy and down the other
    // branch to reach Wormadam.
    const auto burmy = runCli({"set", file, "mothim", "hm01=1", "--family"}, dir.path());
    ASSERT_EQ(burmy.status, 0) << burmy.err;
    // Wormadam's three forms are records of their own with their own machines; leaving one out
    // would leave that form without the HM.
    for (const char* name :
         {"Burmy", "Wormadam (Plant)", "Wormadam (Sandy)", "Wormadam (Trash)", "Mothim"}) {
        EXPECT_TRUE(contains(burmy.out, std::string(name) + ": hm01: 0 \u2192 1")) << name;
    }
    EXPECT_EQ(runCli({"check", file, "--families"}, dir.path()).status, 0);
}

TEST_F(CliEvolutionCommands, ALoneSpeciesFileSaysWhereTheEvolutionsAre)
{
    test::writeBytes(dir.path() / "personal.narc", cli::sampleArchive(game(GameId::Diamond)));
    const auto shown = runCli({"show", "personal.narc", "bulbasaur"}, dir.path());
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The line is left out altogether, not printed as empty, so that missing data does not read as
    // a species without evolutions.
    EXPECT_FALSE(contains(shown.out, "Evolutions")) << shown.out;
    const auto exported = runCli({"export", "personal.narc"}, dir.path());
    ASSERT_EQ(exported.status, 0);
    EXPECT_FALSE(json::parse(exported.out)[0].contains("evolutions"));

    // These three cannot work without evolutions, so they are refused, while show and export above
    // simply do without them.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"family", "personal.narc", "bulbasaur"},
          {"check", "personal.narc", "--families"},
          {"set", "personal.narc", "bulbasaur", "tm01=1", "--family"}}) {
        const auto refused = runCli(args, dir.path());
        EXPECT_EQ(refused.status, 1) << args[0];
        EXPECT_TRUE(contains(refused.err, "no evolution data")) << refused.err;
        // check may have printed its account of the file before it comes to the families; the
        // other two must print nothing.
        EXPECT_TRUE(refused.out.empty() || args[0] == "check") << refused.out;
    }
}

TEST_F(CliEvolutionCommands, ImportingTheExportChangesNoByteInAnyGame)
{
    for (const Game& g : allGames()) {
        SCOPED_TRACE(std::string(g.name));
        const std::string file = writeImage(g);
        // Both formats are imported into this one image without writing it anew, since each import
        // has to leave it unchanged.
        const auto before = test::readAll(dir.path() / file);
        for (const char* format : {"json", "csv"}) {
            const std::string out = std::string("export.") + format;
            ASSERT_EQ(runCli({"export", file, "--format", format, "-o", out}, dir.path()).status,
                      0);
            const auto run = runCli({"import", file, out}, dir.path());
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(linesOf(run.out).size(), 1u) << run.out; // the summary alone
            EXPECT_EQ(test::readAll(dir.path() / file), before) << format;
        }
    }
}

TEST_F(CliEvolutionCommands, OneValueChangesExactlyItsBytes)
{
    const struct
    {
        const char* species;
        const char* value;
        // The bytes of the species' evolution member, by which it is found in the image.
        std::string_view member;
        // An entry takes six bytes: the method at 0, the parameter at 2 and the target at 4. Entry
        // n starts at 6 × (n - 1), so evo7 is at 36, 38 and 40, and evo4.param is at 18 + 2 = 20.
        // The values here fit in one byte, so just the low byte of each word changes.
        std::map<std::size_t, int> changed; // member byte → new value
        // Compared with the first line printed; an edit of a whole entry changes three parts and
        // can print more.
        const char* line;
    } cases[] = {
        {"bulbasaur",
         "evo1.param=18",
         test::kBulbasaurEvolutions,
         {{2, 18}},
         "Bulbasaur: evo1.param: 16 \u2192 18"},
        {"bulbasaur",
         "evo1.target=venusaur",
         test::kBulbasaurEvolutions,
         {{4, 3}},
         "Bulbasaur: evo1.target: Ivysaur \u2192 Venusaur"},
        {"bulbasaur",
         "evo1.method=level-male",
         test::kBulbasaurEvolutions,
         {{0, 22}},
         "Bulbasaur: evo1.method: level \u2192 level-male"},
        {"bulbasaur",
         "evo7=Use Moon Stone -> Venusaur",
         test::kBulbasaurEvolutions,
         {{36, 7}, {38, 81}, {40, 3}},
         "Bulbasaur: evo7.method: none \u2192 item"},
        {"eevee",
         "evo3=none",
         test::kEeveeEvolutions,
         {{12, 0}, {14, 0}, {16, 0}},
         "Eevee: evo3.method: item \u2192 none"},
        {"eevee",
         "evo4.param=Fire Stone",
         test::kEeveeEvolutions,
         {{20, 82}},
         "Eevee: evo4.param: Water Stone \u2192 Fire Stone"},
        {"feebas",
         "evo1.param=200",
         test::kFeebasEvolutions,
         {{2, 200}},
         "Feebas: evo1.param: 170 \u2192 200"},
    };
    for (const Game& g : {game(GameId::Diamond), game(GameId::HeartGold)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(g.name) + " " + c.value);
            // A new image for each case, so that the old values and the changed bytes do not
            // depend on the cases before.
            const std::string file = writeImage(g);
            const auto before = test::readAll(dir.path() / file);
            const std::size_t member = test::placeOfMember(before, c.member).value();
            const auto run = runCli({"set", file, c.species, c.value}, dir.path());
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(linesOf(run.out).front(), c.line) << run.out;
            std::map<std::size_t, int> expected;
            for (const auto& [at, value] : c.changed) {
                // The offsets in the table count from the start of the member, and the comparison
                // is over the whole image, so the member's place is added.
                expected[member + at] = value;
            }
            // The two maps must be equal, so a stray change anywhere else in the image fails the
            // case as well.
            EXPECT_EQ(test::changedBytes(before, test::readAll(dir.path() / file)), expected);
        }
    }
}

TEST_F(CliEvolutionCommands, RefusedValuesWriteNothing)
{
    const std::string file = writeImage(game(GameId::Platinum));
    const auto before = test::readAll(dir.path() / file);
    // Status 1 is for a value that cannot be stored, and 2 for a field that does not exist.
    // Bulbasaur's first entry is by level, so its parameter is judged as a level and 101 is
    // refused, though Feebas takes 200 with its own method. A form such as Wormadam (Sandy) is a
    // record but no possible target.
    const struct
    {
        std::vector<std::string> values;
        int status;
        const char* reason;
    } cases[] = {
        {{"evo1.target=600"}, 1, "species 1-493"},
        {{"evo1.target=Wormadam (Sandy)"}, 1, "Wormadam"},
        {{"evo1.param=101"}, 1, "101"},
        {{"evo1.param=0"}, 1, "Level 0"},
        {{"evo1.method=fly"}, 1, "\"fly\" is no method"},
        {{"evo1.method=item", "evo1.param=Moon Rock"}, 1, "Moon Rock"},
        // Every value is checked before the first write: the good one is not written either.
        {{"hp=90", "evo1.target=600"}, 1, "Nothing was written."},
        {{"evo8=none"}, 2, "evo1 \u2026 evo7"},
        {{"evo1.level=5"}, 2, "evoN.method"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"set", file, "bulbasaur"};
        args.insert(args.end(), c.values.begin(), c.values.end());
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, c.status) << c.values.front();
        EXPECT_TRUE(contains(run.err, c.reason)) << c.values.front() << ": " << run.err;
        // The same bytes serve for all the cases, since a refusal must leave the image as the case
        // found it.
        EXPECT_EQ(test::readAll(dir.path() / file), before) << c.values.front();
    }
}

TEST_F(CliEvolutionCommands, ImportWritesChangedEvolutionsAndALoneFileSaysItTakesNone)
{
    const std::string file = writeImage(game(GameId::Diamond));
    ASSERT_EQ(runCli({"export", file, "-o", "export.json"}, dir.path()).status, 0);
    json exported = json::parse(test::textOf(dir.path() / "export.json"));
    // The rest of this entry keeps the exported shape, with an index and a text for method and
    // target.
    exported[0]["evolutions"][0]["param"] = 20;
    // The second entry was unused. It is written here in the short shape, with plain names, which
    // import has to accept beside the exported one.
    exported[0]["evolutions"][1] =
        json::parse(R"({"method":"trade","param":0,"target":"Venusaur"})");
    test::writeBytes(dir.path() / "changed.json", [&] {
        const std::string text = exported.dump();
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    const auto run = runCli({"import", file, "changed.json"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Each changed part is reported under the name that set uses for it, so index 0 in the JSON
    // appears as evo1.
    EXPECT_TRUE(contains(run.out, "Bulbasaur: evo1.param: 16 \u2192 20\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "Bulbasaur: evo2.method: none \u2192 trade\n")) << run.out;
    const auto shown = runCli({"show", file, "bulbasaur"}, dir.path());
    EXPECT_TRUE(contains(shown.out, "2. Trade \u2192 Venusaur")) << shown.out;

    // Seven entries or none: a shorter list is refused, and nothing is written.
    const auto before = test::readAll(dir.path() / file);
    // This takes away the last of the seven entries, an unused one. Six are still refused, and not
    // filled up with an empty entry.
    exported[0]["evolutions"].erase(6);
    test::writeBytes(dir.path() / "short.json", [&] {
        const std::string text = exported.dump();
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    const auto refused = runCli({"import", file, "short.json"}, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, "all seven")) << refused.err;
    EXPECT_EQ(test::readAll(dir.path() / file), before);

    // A lone species file holds no evolutions: its species values are imported, with a note.
    test::writeBytes(dir.path() / "personal.narc", cli::sampleArchive(game(GameId::Diamond)));
    // This is the first export, made before the edits. It carries evolutions that this file has no
    // place for, yet the status is 0 and the note goes to the error output.
    const auto lone = runCli({"import", "personal.narc", "export.json"}, dir.path());
    EXPECT_EQ(lone.status, 0) << lone.err;
    EXPECT_TRUE(contains(lone.err, "evolutions were not imported")) << lone.err;
}

TEST_F(CliEvolutionCommands, ASheetOfSomeEvolutionColumnsChangesOnlyThose)
{
    // One image serves all the cases, because they import with --dry-run and so each one sees the
    // original entries.
    const std::string file = writeImage(game(GameId::Platinum));
    const struct
    {
        const char* csv;
        std::vector<std::string> lines; // the changes listed, in order
    } cases[] = {
        // A part alone: the rest of the entry, and the other entries, stay.
        {"name,evo1.param\nBulbasaur,18\n", {"Bulbasaur: evo1.param: 16 \u2192 18"}},
        {"name,evo2.target\nEevee,Espeon\n", {"Eevee: evo2.target: Glaceon \u2192 Espeon"}},
        // The entry's three cells empty: an unused entry.
        {"name,evo1.method,evo1.param,evo1.target\nBulbasaur,,,\n",
         {"Bulbasaur: evo1.method: level \u2192 none", "Bulbasaur: evo1.param: 16 \u2192 none",
          "Bulbasaur: evo1.target: Ivysaur \u2192 none"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        const std::string text = c.csv;
        test::writeBytes(dir.path() / "in.csv",
                         std::vector<std::uint8_t>(text.begin(), text.end()));
        // A dry run lists the changes as a real import would, which lets the test read them
        // without writing the image.
        const auto run = runCli({"import", file, "in.csv", "--dry-run"}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines = linesOf(run.out);
        lines.pop_back(); // the summary
        // The whole list is compared, so a column that the sheet does not have must not show up as
        // a change.
        EXPECT_EQ(lines, c.lines) << run.out;
    }
}

} // namespace
} // namespace morvane
