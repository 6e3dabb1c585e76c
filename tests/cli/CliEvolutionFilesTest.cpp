// morvane-cli on a lone species file with its evolution file beside it (an extracted tree, a
// file chosen with --evolutions): the evolutions read through the file's companions, and the
// species and evolution records saved as one save across the two files.
#include "EvolutionFixture.h"
#include "ExtractedTreeBuilder.h"
#include "GameImages.h"
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"
#include "SpeciesSource.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::contains;
using test::linesOf;
using test::runCli;

// The game's extracted tree under dir/data, with the test support's evolution file.
struct Tree
{
    test::TempDir dir;
    const Game& game;
    fs::path species;
    fs::path evolutions;

    explicit Tree(const Game& g)
        : game(g), species(dir.path() / "data" / g.speciesPath),
          evolutions(dir.path() / "data" / g.evolutionPath)
    {
        test::writeExtractedTree(game, dir.path() / "data");
    }
    test::CliRun run(std::vector<std::string> args) const
    {
        args.insert(args.begin() + 1, species.string());
        return runCli(args, dir.path());
    }
};

TEST(CliEvolutionFiles, ImportingTheExportOfATreeChangesNoByteInAnyGame)
{
    for (const Game& g : allGames()) {
        SCOPED_TRACE(std::string(g.name));
        const Tree tree(g);
        const Bytes species = test::readAll(tree.species);
        const Bytes evolutions = test::readAll(tree.evolutions);
        for (const char* format : {"json", "csv"}) {
            const std::string out = (tree.dir.path() / (std::string("export.") + format)).string();
            ASSERT_EQ(tree.run({"export", "--format", format, "-o", out}).status, 0);
            EXPECT_TRUE(contains(test::textOf(out), "Ivysaur")) << "the evolutions are exported";
            const auto run = tree.run({"import", out});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(linesOf(run.out).size(), 1u) << run.out; // the summary alone
            EXPECT_EQ(test::readAll(tree.species), species) << format;
            EXPECT_EQ(test::readAll(tree.evolutions), evolutions) << format;
        }
    }
}

// One species value and one evolution word in one `set`: exactly their bytes change, each in
// its own file, and --backup keeps a copy of each file written.
TEST(CliEvolutionFiles, OneEditChangesExactlyItsBytesInBothFiles)
{
    const struct
    {
        std::vector<std::string> values;
        bool speciesChanges;
        std::map<std::size_t, int> evolution; // member byte → new value
    } cases[] = {
        {{"hp=201", "evo1.param=18"}, true, {{2, 18}}},
        {{"evo1.target=venusaur"}, false, {{4, 3}}},
        {{"hp=201"}, true, {}},
    };
    for (const Game& g :
         {game(GameId::Diamond), game(GameId::Platinum), game(GameId::SoulSilver)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(g.name) + " " + c.values.front());
            const Tree tree(g);
            const Bytes species = test::readAll(tree.species);
            const Bytes evolutions = test::readAll(tree.evolutions);
            const std::size_t member =
                test::placeOfMember(evolutions, test::kBulbasaurEvolutions).value();
            const SpeciesSource source = *resolveSource(tree.species.string()).source;

            std::vector<std::string> args{"set", "bulbasaur", "--backup"};
            args.insert(args.end(), c.values.begin(), c.values.end());
            const auto run = tree.run(args);
            ASSERT_EQ(run.status, 0) << run.err;

            std::map<std::size_t, int> speciesBytes;
            if (c.speciesChanges) {
                speciesBytes[static_cast<std::size_t>(source.recordPosition(1))] = 201;
            }
            EXPECT_EQ(test::changedBytes(species, test::readAll(tree.species)), speciesBytes);
            std::map<std::size_t, int> evolutionBytes;
            for (const auto& [at, value] : c.evolution) {
                evolutionBytes[member + at] = value;
            }
            EXPECT_EQ(test::changedBytes(evolutions, test::readAll(tree.evolutions)),
                      evolutionBytes);
            // A copy of each file written, as it was before; none of a file left alone.
            const fs::path speciesCopy = tree.species.string() + ".bak";
            const fs::path evolutionCopy = tree.evolutions.string() + ".bak";
            EXPECT_EQ(fs::exists(speciesCopy), c.speciesChanges);
            EXPECT_EQ(fs::exists(evolutionCopy), !c.evolution.empty());
            if (c.speciesChanges) {
                EXPECT_EQ(test::readAll(speciesCopy), species);
            }
            if (!c.evolution.empty()) {
                EXPECT_EQ(test::readAll(evolutionCopy), evolutions);
            }
        }
    }
}

TEST(CliEvolutionFiles, FamilyCommandsReadTheTreesEvolutionFile)
{
    const Tree tree(game(GameId::HeartGold));
    const auto family = tree.run({"family", "charmeleon"});
    ASSERT_EQ(family.status, 0) << family.err;
    EXPECT_EQ(family.out, "Charmander\n"
                          "  Level 16 \u2192 Charmeleon\n"
                          "    Level 36 \u2192 Charizard\n");

    const Bytes evolutions = test::readAll(tree.evolutions);
    ASSERT_EQ(tree.run({"set", "charmander", "tm35=0", "--family"}).status, 0);
    const auto set = tree.run({"set", "charmander", "tm35=1", "--family"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(linesOf(set.out), (std::vector<std::string>{"Charmander: tm35: 0 \u2192 1",
                                                          "Charmeleon: tm35: 0 \u2192 1",
                                                          "Charizard: tm35: 0 \u2192 1"}));
    EXPECT_EQ(test::readAll(tree.evolutions), evolutions);

    const auto check = tree.run({"check", "--families"});
    EXPECT_TRUE(check.status == 0 || check.status == 3) << check.err;
    EXPECT_FALSE(contains(check.out, "Charmander \u2192 Charmeleon: TM35")) << check.out;
    ASSERT_EQ(tree.run({"set", "charmeleon", "tm35=0"}).status, 0);
    const auto gap = tree.run({"check", "--families"});
    EXPECT_EQ(gap.status, 3) << gap.err;
    EXPECT_TRUE(contains(gap.out, "Charmander \u2192 Charmeleon: TM35 (Flamethrower)\n"))
        << gap.out;
}

// A lone species file and an evolution file the user names: the same save across two files,
// and the import summary counts the evolution words it changed.
TEST(CliEvolutionFiles, AnEvolutionFileGivenWithTheOptionIsSavedIntoToo)
{
    test::TempDir dir;
    const Game& diamond = game(GameId::Diamond);
    const fs::path species = dir.path() / "personal.narc";
    const fs::path evolutions = dir.path() / "evolutions.narc";
    test::writeBytes(species, cli::sampleArchive(diamond));
    test::writeBytes(evolutions, test::evolutionArchive(diamond));
    const Bytes speciesBefore = test::readAll(species);
    const Bytes evolutionsBefore = test::readAll(evolutions);
    const std::size_t member =
        test::placeOfMember(evolutionsBefore, test::kEeveeEvolutions).value();
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, {species.string(), "--evolutions", evolutions.string()});
        return runCli(args, dir.path());
    };

    const auto set = with({"set", "eevee", "evo4.param=Fire Stone"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "Eevee: evo4.param: Water Stone \u2192 Fire Stone\n");
    EXPECT_EQ(test::changedBytes(evolutionsBefore, test::readAll(evolutions)),
              (std::map<std::size_t, int>{{member + 20, 82}}));
    EXPECT_EQ(test::readAll(species), speciesBefore);

    const std::string input = (dir.path() / "in.json").string();
    // Eevee's seven entries by number: the fourth back to the Water Stone (one word), the
    // sixth by level 20 instead of friendship by day (two words).
    const std::string text =
        R"([{"name":"Eevee","evolutions":[{"method":25,"param":0,"target":470},)"
        R"({"method":26,"param":0,"target":471},{"method":7,"param":83,"target":135},)"
        R"({"method":7,"param":84,"target":134},{"method":7,"param":82,"target":136},)"
        R"({"method":"level","param":20,"target":196},{"method":3,"param":0,"target":197}]}])";
    test::writeBytes(input, Bytes(text.begin(), text.end()));
    const auto imported = with({"import", input});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(linesOf(imported.out).back(), "3 values changed in 1 species; 497 species unchanged")
        << imported.out;
    const auto shown = with({"show", "eevee"});
    EXPECT_TRUE(contains(shown.out, "6. Level 20 \u2192 Espeon")) << shown.out;
    std::map<std::size_t, int> expected{{member + 30, 4}, {member + 32, 20}};
    EXPECT_EQ(test::changedBytes(evolutionsBefore, test::readAll(evolutions)), expected);
    EXPECT_EQ(test::readAll(species), speciesBefore);

    const auto family = with({"family", "umbreon"});
    ASSERT_EQ(family.status, 0) << family.err;
    EXPECT_EQ(linesOf(family.out).front(), "Eevee") << family.out;

    // Without the option the lone file has no evolutions, as before.
    const auto alone = runCli({"set", species.string(), "eevee", "evo1=none"}, dir.path());
    EXPECT_EQ(alone.status, 1);
    EXPECT_TRUE(contains(alone.err, "no evolution data")) << alone.err;
}

} // namespace
} // namespace morvane
