// morvane-cli with the game's own names: the lists of a translated or renamed image, names
// typed as the image spells them, --names, --text, and check's account of the banks.
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"
#include "TextBankBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::contains;
using test::linesOf;
using test::runCli;

// A Diamond image whose text is partly French: species, items and one ability.
test::GameText frenchText()
{
    // The text starts as the game's default banks and only a few entries are replaced. Whatever is
    // not named here, such as Ivysaur or the moves, keeps its default text, and the tests below
    // rely on that mixture.
    const Game& g = game(GameId::Diamond);
    test::GameText text(g);
    // Banks are looked up with at(), which throws on a missing bank number instead of adding an
    // empty one. Inside the bank the index is the record number, so Bulbasaur is 1 here but
    // position 0 in the lists.
    auto& species = text.banks.at(g.textBanks.species);
    species[1] = test::codesOf("BULBIZARRE");
    species[4] = test::codesOf("SALAMÈCHE");
    auto& items = text.banks.at(g.textBanks.items);
    items[3] = test::codesOf("Super Ball");
    items[4] = test::codesOf("Poké Ball");
    text.banks.at(g.textBanks.abilities)[65] = test::codesOf("Engrais"); // Overgrow
    return text;
}

class CliGameText : public ::testing::Test
{
protected:
    // Writing under the same name replaces the earlier image. A test that needs two images at once
    // passes a second name.
    fs::path writeImage(const test::GameText& text, const std::string& name = "game.nds")
    {
        const Game& g = game(GameId::Diamond);
        const fs::path path = dir.path() / name;
        test::gameImageWithText(g, text, cli::sampleArchive(g)).write(path);
        return path;
    }
    // Returns the parsed output of show. The status is checked with EXPECT because gtest's ASSERT
    // macros work only in functions returning void; if the command printed no JSON, parse throws
    // and the test fails there.
    json showJson(const fs::path& file, const std::string& species,
                  const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"show", file.string(), species, "--json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const test::CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out);
    }
    test::TempDir dir;
};

TEST_F(CliGameText, ATranslatedImageListsAndTakesItsOwnNames)
{
    const fs::path file = writeImage(frenchText());
    const std::vector<std::string> list = linesOf(runCli({"list", file.string()}, dir.path()).out);
    ASSERT_GT(list.size(), 5u);
    EXPECT_EQ(list[1].substr(0, 13), "0\tBULBIZARRE\t");
    EXPECT_EQ(list[4].substr(0, 13), "3\tSALAMÈCHE\t");
    // Pikachu was not translated, yet it shows in the image's capitals. Once a bank counts as the
    // image's own, its spelling is used for the unchanged names too.
    EXPECT_EQ(list[25].substr(0, 11), "24\tPIKACHU\t");
    const auto builtIn =
        linesOf(runCli({"list", file.string(), "--names=builtin"}, dir.path()).out);
    EXPECT_EQ(builtIn.at(1).substr(0, 12), "0\tBulbasaur\t");

    // Names typed as the image spells them, without its capitals or accents, and the built-in
    // ones too.
    for (const auto& [typed, hp] : std::vector<std::pair<std::string, std::string>>{
             {"bulbizarre", "50"}, {"Salameche", "41"}, {"Ivysaur", "42"}}) {
        // Each name sets a different hp, so reading the values back below proves which record each
        // spelling reached, not merely that the command succeeded.
        const test::CliRun set = runCli({"set", file.string(), typed, "hp=" + hp}, dir.path());
        EXPECT_EQ(set.status, 0) << typed << ": " << set.err;
    }
    const json bulbizarre = showJson(file, "BULBIZARRE");
    EXPECT_EQ(bulbizarre["name"], "BULBIZARRE");
    EXPECT_EQ(bulbizarre["baseStats"]["hp"], 50);
    EXPECT_EQ(showJson(file, "salamèche")["baseStats"]["hp"], 41);
    EXPECT_EQ(showJson(file, "IVYSAUR")["baseStats"]["hp"], 42);

    // Items and abilities by the image's names and by the built-in ones.
    ASSERT_EQ(runCli({"set", file.string(), "bulbizarre", "item1=super ball", "item2=Poke Ball",
                      "ability1=engrais"},
                     dir.path())
                  .status,
              0);
    // The items were typed as "super ball" and "Poke Ball"; what comes back is the image's
    // spelling, because the record stores numbers and the text is looked up on reading.
    const json shown = showJson(file, "bulbizarre");
    EXPECT_EQ(shown["heldItems"][0]["text"], "Super Ball");
    EXPECT_EQ(shown["heldItems"][1]["text"], "Poké Ball");
    EXPECT_EQ(shown["abilities"][0]["text"], "Engrais");
    EXPECT_EQ(runCli({"set", file.string(), "bulbizarre", "item1=Great Ball"}, dir.path()).status,
              0);
    // Great Ball and Super Ball are both item 3. The built-in name is accepted as input, but the
    // output follows the names in use, which the next check switches with --names=builtin.
    EXPECT_EQ(showJson(file, "bulbizarre")["heldItems"][0]["text"], "Super Ball");
    EXPECT_EQ(showJson(file, "bulbasaur", {"--names=builtin"})["heldItems"][0]["text"],
              "Great Ball");
    EXPECT_TRUE(contains(runCli({"show", file.string(), "bulbizarre"}, dir.path()).out, "Engrais"));

    const std::string check = runCli({"check", file.string()}, dir.path()).out;
    // The choice is made for each bank: the move bank was left unchanged, so it is reported as the
    // built-in spelling beside translated species and items.
    EXPECT_TRUE(contains(check, "species names: bank 362 (the image's names)")) << check;
    EXPECT_TRUE(contains(check, "move names: bank 588 (the built-in spelling)")) << check;
    EXPECT_TRUE(contains(check, "item names: bank 344 (the image's names)")) << check;
    EXPECT_TRUE(contains(runCli({"check", file.string(), "--names", "builtin"}, dir.path()).out,
                         "names: built-in (--names builtin)"));
}

TEST_F(CliGameText, AnExportCarriesTheNamesShownAndEitherImportsAgain)
{
    const fs::path file = writeImage(frenchText());
    ASSERT_EQ(runCli({"set", file.string(), "bulbizarre", "hp=77", "item1=Super Ball"}, dir.path())
                  .status,
              0);
    // This local hides the function game() for the rest of the test.
    const test::CliRun game = runCli({"export", file.string()}, dir.path());
    const test::CliRun builtIn = runCli({"export", file.string(), "--names=builtin"}, dir.path());
    ASSERT_EQ(game.status, 0) << game.err;
    const json named = json::parse(game.out);
    EXPECT_EQ(named[0]["name"], "BULBIZARRE");
    EXPECT_EQ(named[0]["heldItems"][0]["text"], "Super Ball");
    EXPECT_EQ(json::parse(builtIn.out)[0]["name"], "Bulbasaur");

    // Both exports go into a fresh image without the edit. Being equal to the edited file byte for
    // byte shows that hp and item arrived under either set of names and that nothing else changed.
    for (const test::CliRun* exported : {&game, &builtIn}) {
        const fs::path other = writeImage(frenchText(), "other.nds");
        const fs::path in = dir.path() / "in.json";
        test::writeBytes(in, std::vector<std::uint8_t>(exported->out.begin(), exported->out.end()));
        const test::CliRun imported = runCli({"import", other.string(), in.string()}, dir.path());
        EXPECT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(test::readAll(other), test::readAll(file));
        fs::remove(other);
    }
}

TEST_F(CliGameText, AUsImageKeepsTheBuiltInSpelling)
{
    // The default text spells species in capitals, as PIKACHU showed above. A difference of case
    // alone does not make the names the image's own, so the lists keep "Bulbasaur".
    const fs::path file = writeImage(test::GameText(game(GameId::Diamond)));
    EXPECT_EQ(linesOf(runCli({"list", file.string()}, dir.path()).out).at(1).substr(0, 12),
              "0\tBulbasaur\t");
    EXPECT_EQ(runCli({"set", file.string(), "BULBASAUR", "hp=9"}, dir.path()).status, 0);
    EXPECT_EQ(showJson(file, "bulbasaur")["name"], "Bulbasaur");
    const std::string check = runCli({"check", file.string()}, dir.path()).out;
    EXPECT_TRUE(contains(check, "species names: bank 362 (the built-in spelling)")) << check;
}

TEST_F(CliGameText, ALoneFileTakesTheNamesOfTheArchiveTextGives)
{
    const Game& g = game(GameId::Diamond);
    const fs::path lone = dir.path() / "personal.narc";
    test::writeBytes(lone, cli::sampleArchive(g));
    const fs::path msg = dir.path() / "msg.narc";
    // Only the message archive is written here, not an image: a lone species file carries no text,
    // so its names have to come from a second file.
    test::writeBytes(msg, frenchText().archive());
    EXPECT_EQ(linesOf(runCli({"list", lone.string(), "--text", msg.string()}, dir.path()).out)
                  .at(1)
                  .substr(0, 13),
              "0\tBULBIZARRE\t");
    EXPECT_EQ(linesOf(runCli({"list", lone.string()}, dir.path()).out).at(1).substr(0, 12),
              "0\tBulbasaur\t");
    EXPECT_TRUE(
        contains(runCli({"check", lone.string()}, dir.path()).out,
                 "names: built-in (a lone species file; --text gives its message archive)"));

    const test::CliRun missing =
        runCli({"list", lone.string(), "--text", (dir.path() / "none.narc").string()}, dir.path());
    // An unreadable text archive is an error naming the file, with no silent return to the
    // built-in names. It gives status 1, while the misuse of options below gives 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "none.narc")) << missing.err;
    const fs::path image = writeImage(frenchText());
    // An image brings its own text, so --text beside it is refused as wrong usage.
    EXPECT_EQ(runCli({"list", image.string(), "--text", msg.string()}, dir.path()).status, 2);
    EXPECT_EQ(runCli({"list", image.string(), "--names=english"}, dir.path()).status, 2);
}

} // namespace
} // namespace morvane
