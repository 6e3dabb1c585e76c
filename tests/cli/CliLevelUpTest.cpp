// The level-up moves on the command line: shown, set, added, removed, selected by, on an image
// holding the game's level-up file.
#include "CompanionFiles.h"
#include "GameImages.h"
#include "LevelUpFixture.h"
#include "LevelUpSave.h"
#include "LevelUpText.h"
#include "NarcFixture.h"
#include "RunCli.h"
#include "SpeciesSource.h"
#include "ValueLists.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Image
{
    test::TempDir dir;
    fs::path path = dir.path() / "game.nds";
    Bytes original;

    explicit Image(const Game& game = morvane::game(GameId::Diamond))
    {
        original = test::gameImage(game)
                       .file(std::string(companionGamePath(game, CompanionKind::LevelUpMoves)),
                             test::levelUpFixtureArchive(game))
                       .deviceCapacity(1)
                       .paddedToCapacity()
                       .bytes();
        test::writeBytes(path, original);
    }
    test::CliRun run(std::vector<std::string> args) const
    {
        args.insert(args.begin() + 1, path.string());
        return test::runCli(args, dir.path());
    }
    // The list of a record as the file holds it now.
    std::string list(int record) const
    {
        const SpeciesSource source = *resolveSource(path.string()).source;
        const Checked<LevelUpFile> file = readLevelUpFile(source);
        EXPECT_TRUE(file) << file.reason();
        return file ? formatLevelUp(file->list(record).entries, ValueLists::moves()) : "";
    }
};

TEST(CliLevelUp, ShowPrintsTheListAndItsWarnings)
{
    const Image image;
    const test::CliRun bulbasaur = image.run({"show", "bulbasaur"});
    ASSERT_EQ(bulbasaur.status, 0) << bulbasaur.err;
    EXPECT_NE(bulbasaur.out.find("Level-up moves (14 of 20): 1 Tackle, 3 Growl, 7 Leech Seed, "),
              std::string::npos)
        << bulbasaur.out;
    const test::CliRun squirtle = image.run({"show", "squirtle"});
    ASSERT_EQ(squirtle.status, 0) << squirtle.err;
    EXPECT_NE(squirtle.out.find("warning: entry 4 (7 Bubble) comes after level 9"),
              std::string::npos)
        << squirtle.out;

    const test::CliRun json = image.run({"show", "bulbasaur", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto shown = nlohmann::json::parse(json.out);
    ASSERT_TRUE(shown.contains("levelUpMoves")) << json.out;
    EXPECT_EQ(shown["levelUpMoves"].size(), 14u);
    EXPECT_EQ(shown["levelUpMoves"][0],
              nlohmann::json::parse(R"([1, {"index": 33, "text": "Tackle"}])"));
}

TEST(CliLevelUp, SetReplacesAddsAndRemoves)
{
    const Image image;
    const struct
    {
        std::vector<std::string> operands;
        std::string after; // Bulbasaur's list
    } steps[] = {
        {{"moves=1 Tackle, 3 Growl, 9 Vine Whip"}, "1 Tackle, 3 Growl, 9 Vine Whip"},
        {{"moves+=15 Earthquake"}, "1 Tackle, 3 Growl, 9 Vine Whip, 15 Earthquake"},
        {{"moves+=3 Pound", "moves+=1 Growl"},
         "1 Tackle, 1 Growl, 3 Growl, 3 Pound, 9 Vine Whip, 15 Earthquake"},
        {{"moves-=3 Growl"}, "1 Tackle, 1 Growl, 3 Pound, 9 Vine Whip, 15 Earthquake"},
        {{"moves-=growl"}, "1 Tackle, 3 Pound, 9 Vine Whip, 15 Earthquake"},
    };
    std::string before = image.list(1);
    for (const auto& step : steps) {
        std::vector<std::string> args = {"set", "bulbasaur"};
        args.insert(args.end(), step.operands.begin(), step.operands.end());
        const test::CliRun run = image.run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(image.list(1), step.after);
        EXPECT_EQ(test::linesOf(run.out).back(),
                  "Bulbasaur: moves: " + before + " → " + step.after);
        before = step.after;
    }
    // A dry run says the same and writes nothing.
    const Bytes now = test::readAll(image.path);
    const test::CliRun dry = image.run({"set", "bulbasaur", "moves=1 Pound", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "Bulbasaur: moves: " + before + " → 1 Pound\n");
    EXPECT_EQ(test::readAll(image.path), now);
    // Only Bulbasaur's member changed: every other list is as it was.
    for (int record = 2; record < 20; ++record) {
        EXPECT_EQ(image.list(record),
                  formatLevelUp(test::levelUpEntries(game(GameId::Diamond), record),
                                ValueLists::moves()));
    }
}

TEST(CliLevelUp, AListThatGrowsSaysTheFileMoved)
{
    const Image image;
    // Ivysaur (record 2) holds four moves in 12 bytes; Venusaur (3) five: a sixth needs room.
    const test::CliRun fits = image.run({"set", "ivysaur", "moves+=50 Earthquake"});
    ASSERT_EQ(fits.status, 0) << fits.err;
    EXPECT_EQ(fits.err.find("moved"), std::string::npos) << fits.err;
    const test::CliRun grows = image.run({"set", "venusaur", "moves+=50 Earthquake"});
    ASSERT_EQ(grows.status, 0) << grows.err;
    EXPECT_NE(grows.err.find("the level-up file grew and was moved inside the image; the old "
                             "copy stays unused"),
              std::string::npos)
        << grows.err;
    EXPECT_NE(image.list(3).find("50 Earthquake"), std::string::npos);
    EXPECT_NE(image.list(2).find("50 Earthquake"), std::string::npos);
}

TEST(CliLevelUp, RefusalsWriteNothing)
{
    const Image image;
    const struct
    {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"set", "charizard", "moves+=99 Earthquake"}, "at most 20"},
        {{"set", "bulbasaur", "moves-=Earthquake"}, "holds no Earthquake"},
        {{"set", "bulbasaur", "moves=1 Tackle, 0 Growl"}, "a level is 1-100"},
        {{"set", "bulbasaur", "moves+=5 Pounce"}, "not a move"},
        {{"set", "bulbasaur", "moves+=5 Pound", "happiness=70"}, "of their own"},
        {{"set", "all", "moves+=5 Pound", "--where", "learns=nothing"}, "not a move"},
    };
    for (const auto& c : cases) {
        const test::CliRun run = image.run(c.args);
        EXPECT_NE(run.status, 0) << c.args.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(test::readAll(image.path), image.original) << c.args.back();
    }
}

TEST(CliLevelUp, AnImageWithoutTheLevelUpFileSaysSo)
{
    test::TempDir dir;
    const fs::path path = dir.path() / "game.nds";
    test::gameImage(game(GameId::Platinum)).write(path);
    const Bytes original = test::readAll(path);
    const test::CliRun set =
        test::runCli({"set", path.string(), "bulbasaur", "moves+=5 Pound"}, dir.path());
    EXPECT_NE(set.status, 0);
    EXPECT_NE(set.err.find("no level-up moves"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("poketool/personal/wotbl.narc"), std::string::npos) << set.err;
    EXPECT_EQ(test::readAll(path), original);
    const test::CliRun show = test::runCli({"show", path.string(), "bulbasaur"}, dir.path());
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out.find("Level-up moves"), std::string::npos) << show.out;
    const test::CliRun check = test::runCli({"check", path.string()}, dir.path());
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out.find("level-up moves of"), std::string::npos) << check.out;
}

TEST(CliLevelUp, WhereLearnsSelectsByTheLists)
{
    const Image image;
    // Squirtle (record 7) learns Bubble; of the others of 1-9 none does.
    const test::CliRun run =
        image.run({"set", "1-9", "moves+=60 Earthquake", "--where", "learns=bubble"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(image.list(7),
              "1 Tackle, 5 Tail Whip, 9 Water Gun, 7 Bubble, 13 Bite, 60 Earthquake");
    EXPECT_EQ(image.list(1).find("Earthquake"), std::string::npos);
    const test::CliRun species =
        image.run({"set", "all", "happiness=1", "--where", "learns=earthquake", "--dry-run"});
    ASSERT_EQ(species.status, 0) << species.err;
    // One change for each species of the list whose list holds Earthquake, and those only.
    const SpeciesSource source = *resolveSource(image.path.string()).source;
    const Checked<LevelUpFile> file = readLevelUpFile(source);
    ASSERT_TRUE(file) << file.reason();
    std::vector<std::string> expected;
    for (const SpeciesListEntry& entry : source.game()->species) {
        if (entry.record < file->memberCount() &&
            learnsMove(file->list(entry.record).entries, 89)) {
            expected.push_back(std::string(entry.name) + ": happiness: 0 → 1");
        }
    }
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(test::linesOf(species.out), expected);
}

TEST(CliLevelUp, CheckWarnsOfListsTheGamesMishandle)
{
    const Image image;
    ASSERT_EQ(image.run({"set", "bulbasaur", "moves+=3 Growl"}).status, 0);
    const test::CliRun run = image.run({"check"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> warnings;
    for (const std::string& line : test::linesOf(run.out)) {
        if (line.find("level-up moves of") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "  level-up moves of Bulbasaur (record 1): entry 3 (3 Growl) repeats entry 2: "
                  "the same move twice at one level",
                  "  level-up moves of Squirtle (record 7): entry 4 (7 Bubble) comes after level "
                  "9: the list is out of level order"}))
        << run.out;
}

} // namespace
} // namespace morvane
