// The level-up moves on the command line: shown, set, added, removed, selected by, on an image
// holding the game's level-up file.
#include "CompanionFiles.h"
#include "ExtractedTreeBuilder.h"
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

// Fixture for the image tests: it writes a game image holding the level-up fixture into its own
// temporary directory, runs the command line on it, and reads lists back from the file. Tests
// compare the file with `original` to prove that nothing was written.
struct Image
{
    // Must stay declared before `path`: members are initialised in declaration order, and `path`
    // is built from this directory.
    test::TempDir dir;
    fs::path path = dir.path() / "game.nds";
    // The bytes as first written. `run` leaves them alone, so they stay the reference after the
    // file on disk has changed.
    Bytes original;

    // The default argument needs the qualified name: the parameter `game` is already in scope
    // there and would hide the function of the same name.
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
        // The image path goes in after the subcommand: {"show", "bulbasaur"} runs as show, path,
        // bulbasaur. `args` must therefore hold at least the subcommand; with {"check"} the path
        // simply lands at the end.
        args.insert(args.begin() + 1, path.string());
        return test::runCli(args, dir.path());
    }
    // The list of a record as the file holds it now.
    std::string list(int record) const
    {
        // Reads through the library rather than through `show`, so what `set` or `import` wrote is
        // checked without relying on the command line's own output. The source is dereferenced
        // unchecked: the path must resolve.
        const SpeciesSource source = *resolveSource(path.string()).source;
        const Checked<LevelUpFile> file = readLevelUpFile(source);
        // EXPECT rather than ASSERT, because ASSERT returns from the function without a value and
        // this one returns a string. A failed read is recorded here and then yields an empty text.
        EXPECT_TRUE(file) << file.reason();
        return file ? formatLevelUp(file->list(record).entries, ValueLists::moves()) : "";
    }
};

TEST(CliLevelUp, ShowPrintsTheListAndItsWarnings)
{
    const Image image;
    const test::CliRun bulbasaur = image.run({"show", "bulbasaur"});
    ASSERT_EQ(bulbasaur.status, 0) << bulbasaur.err;
    // The comma and space at the end of the expected text matter: they show that the list goes on
    // after its third move.
    EXPECT_NE(bulbasaur.out.find("Level-up moves (14 of 20): 1 Tackle, 3 Growl, 7 Leech Seed, "),
              std::string::npos)
        << bulbasaur.out;
    const test::CliRun squirtle = image.run({"show", "squirtle"});
    ASSERT_EQ(squirtle.status, 0) << squirtle.err;
    // Entries are counted from 1. Squirtle's list runs 1 Tackle, 5 Tail Whip, 9 Water Gun, 7
    // Bubble, so the fourth entry steps back from level 9 to 7. That is a warning, and the exit
    // status stays 0.
    EXPECT_NE(squirtle.out.find("warning: entry 4 (7 Bubble) comes after level 9"),
              std::string::npos)
        << squirtle.out;

    const test::CliRun json = image.run({"show", "bulbasaur", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto shown = nlohmann::json::parse(json.out);
    // Has to be an ASSERT: `shown` is const, and operator[] on a const JSON object must not be
    // given a missing key.
    ASSERT_TRUE(shown.contains("levelUpMoves")) << json.out;
    EXPECT_EQ(shown["levelUpMoves"].size(), 14u);
    // In JSON an entry is a pair of level and move, and the move carries both its number and its
    // name.
    EXPECT_EQ(shown["levelUpMoves"][0],
              nlohmann::json::parse(R"([1, {"index": 33, "text": "Tackle"}])"));
}

TEST(CliLevelUp, SetReplacesAddsAndRemoves)
{
    const Image image;
    // The steps build on one another: each starts from the list the one before it left. An added
    // move goes in by level, behind those already there at that level, so 3 Pound follows 3 Growl
    // and 1 Growl follows 1 Tackle. Removing "3 Growl" leaves the Growl at level 1; the next step
    // removes that one by name alone, in lower case.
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
    // Taken from the file before the first step, since the report names the old list as well as
    // the new one.
    std::string before = image.list(1);
    for (const auto& step : steps) {
        std::vector<std::string> args = {"set", "bulbasaur"};
        args.insert(args.end(), step.operands.begin(), step.operands.end());
        const test::CliRun run = image.run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(image.list(1), step.after);
        // Just the last line of the output is compared here; the dry run below compares its whole
        // output.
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
    // Ivysaur's fifth move still fits in the member's 12 bytes, so the file is changed in place
    // and the message about moving must be absent.
    ASSERT_EQ(fits.status, 0) << fits.err;
    EXPECT_EQ(fits.err.find("moved"), std::string::npos) << fits.err;
    const test::CliRun grows = image.run({"set", "venusaur", "moves+=50 Earthquake"});
    ASSERT_EQ(grows.status, 0) << grows.err;
    EXPECT_NE(grows.err.find("the level-up file grew and was moved inside the image; the old "
                             "copy stays unused"),
              std::string::npos)
        << grows.err;
    // Both additions must be there after the move. Ivysaur's was made by the earlier command, so
    // the moved copy has to be built from the file as it stood then, not from the fixture.
    EXPECT_NE(image.list(3).find("50 Earthquake"), std::string::npos);
    EXPECT_NE(image.list(2).find("50 Earthquake"), std::string::npos);
}

TEST(CliLevelUp, RefusalsWriteNothing)
{
    const Image image;
    // Each case breaks one rule: a list past 20 moves, removing a move the list lacks, a level of
    // 0, an unknown move name, list changes mixed with another value in one command, and a
    // `learns` filter that names no move. In the third case the valid first entry must not be
    // written either.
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
    // The cases share one image. This works because each refusal must leave the file byte for byte
    // as it was, so the next case starts from the same state.
    for (const auto& c : cases) {
        const test::CliRun run = image.run(c.args);
        EXPECT_NE(run.status, 0) << c.args.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(test::readAll(image.path), image.original) << c.args.back();
    }
}

TEST(CliLevelUp, AnImageWithoutTheLevelUpFileSaysSo)
{
    // Built by hand instead of with `Image`, whose constructor puts a level-up file into the
    // image.
    test::TempDir dir;
    const fs::path path = dir.path() / "game.nds";
    test::gameImage(game(GameId::Platinum)).write(path);
    const Bytes original = test::readAll(path);
    const test::CliRun set =
        test::runCli({"set", path.string(), "bulbasaur", "moves+=5 Pound"}, dir.path());
    // Changing a list needs the file, so `set` fails and names the path it looked for. `show` and
    // `check` below still succeed and just leave the level-up part out.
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

// Tests the `learns` filter twice: first to choose which lists to change, then to choose species
// for a change to another value, against the lists as the first command left them.
TEST(CliLevelUp, WhereLearnsSelectsByTheLists)
{
    const Image image;
    // Squirtle (record 7) learns Bubble; of the others of 1-9 none does.
    const test::CliRun run =
        image.run({"set", "1-9", "moves+=60 Earthquake", "--where", "learns=bubble"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The new move stands last because 60 is above the other levels. 7 Bubble keeps its place
    // behind 9 Water Gun: adding a move does not sort the list already there.
    EXPECT_EQ(image.list(7),
              "1 Tackle, 5 Tail Whip, 9 Water Gun, 7 Bubble, 13 Bite, 60 Earthquake");
    EXPECT_EQ(image.list(1).find("Earthquake"), std::string::npos);
    // A dry run, so the file read below is the one the filter saw. Squirtle learned Earthquake in
    // the command above and must now be selected too.
    const test::CliRun species =
        image.run({"set", "all", "happiness=1", "--where", "learns=earthquake", "--dry-run"});
    ASSERT_EQ(species.status, 0) << species.err;
    // One change for each species of the list whose list holds Earthquake, and those only.
    const SpeciesSource source = *resolveSource(image.path.string()).source;
    const Checked<LevelUpFile> file = readLevelUpFile(source);
    ASSERT_TRUE(file) << file.reason();
    std::vector<std::string> expected;
    // Works out the expected lines from the lists themselves, in the order of the game's species
    // list; the command must print them in that order.
    for (const SpeciesListEntry& entry : source.game()->species) {
        // The record must be checked against the member count before `list` is called: a species
        // whose record lies past the end of the file has no list to ask for.
        if (entry.record < file->memberCount() &&
            learnsMove(file->list(entry.record).entries, 89)) {
            expected.push_back(std::string(entry.name) + ": happiness: 0 → 1");
        }
    }
    // Keeps the comparison from passing on too little: Squirtle accounts for one match, so at
    // least one list of the fixture itself must hold the move as well.
    ASSERT_GE(expected.size(), 2u);
    // Compares the whole output, so a line for a species outside the selection fails the test too.
    EXPECT_EQ(test::linesOf(species.out), expected);
}

TEST(CliLevelUp, CheckWarnsOfListsTheGamesMishandle)
{
    const Image image;
    // Adding a move the list already has at that level is accepted. The new 3 Growl goes behind
    // the old one, which makes it entry 3 repeating entry 2.
    ASSERT_EQ(image.run({"set", "bulbasaur", "moves+=3 Growl"}).status, 0);
    const test::CliRun run = image.run({"check"});
    // Warnings alone do not make `check` fail: the status stays 0 with both of them printed.
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> warnings;
    for (const std::string& line : test::linesOf(run.out)) {
        if (line.find("level-up moves of") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    // Compares the full set of warnings, so a warning about some other list of the fixture would
    // fail the test as well.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "  level-up moves of Bulbasaur (record 1): entry 3 (3 Growl) repeats entry 2: "
                  "the same move twice at one level",
                  "  level-up moves of Squirtle (record 7): entry 4 (7 Bubble) comes after level "
                  "9: the list is out of level order"}))
        << run.out;
}

// What an image's level-up file holds now: where it lies and its members' bytes.
LevelUpFile levelUpFileIn(const fs::path& path)
{
    const SpeciesSource source = *resolveSource(path.string()).source;
    Checked<LevelUpFile> file = readLevelUpFile(source);
    EXPECT_TRUE(file) << file.reason();
    return file ? std::move(file).take() : LevelUpFile{};
}

// The export of an image with a level-up file, imported again into it, changes no byte: every
// list is one the file holds (the out-of-order one and the one of 20 moves too).
TEST(CliLevelUp, AnExportImportedBackChangesNoByte)
{
    for (const GameId id : {GameId::Diamond, GameId::HeartGold}) {
        // One image serves both formats: the import must change nothing, so the second export
        // starts from the same bytes as the first.
        const Image image(game(id));
        for (const char* format : {"json", "csv"}) {
            SCOPED_TRACE(std::string(game(id).name) + " " + format);
            const fs::path out = image.dir.path() / (std::string("export.") + format);
            const test::CliRun exported =
                image.run({"export", "--format", format, "--output", out.string()});
            ASSERT_EQ(exported.status, 0) << exported.err;
            const std::string text = test::textOf(out);
            const std::string bulbasaur =
                formatLevelUp(test::levelUpEntries(game(id), 1), ValueLists::moves());
            if (std::string(format) == "json") {
                // The checks below rely on Bulbasaur coming first in the export; the name is
                // asserted before its list is looked at.
                const auto species = nlohmann::json::parse(text).at(0); // Bulbasaur
                ASSERT_EQ(species.at("name"), "Bulbasaur");
                EXPECT_EQ(species.at("levelUpMoves").at(0),
                          nlohmann::json::parse(R"([1, {"index": 33, "text": "Tackle"}])"));
                EXPECT_EQ(species.at("levelUpMoves").size(), 14u);
            } else {
                // The leading comma shows that the column is not the first one in the header line.
                EXPECT_NE(test::linesOf(text).front().find(",levelUpMoves"), std::string::npos);
                // The list contains commas itself, so the CSV cell has to be quoted to stay one
                // cell.
                EXPECT_NE(text.find(",\"" + bulbasaur + "\""), std::string::npos);
            }
            const test::CliRun imported = image.run({"import", out.string()});
            ASSERT_EQ(imported.status, 0) << imported.err;
            // A list that comes back equal must not be reported as a change, even though the file
            // holds it out of level order.
            EXPECT_EQ(imported.out.find("moves:"), std::string::npos) << imported.out;
            EXPECT_EQ(test::readAll(image.path), image.original);
        }
    }
}

// An edited list in an import changes that member's bytes and no other byte of the image; a
// list that needs more room moves the file, as `set` does.
TEST(CliLevelUp, AnImportedListChangesOnlyItsMember)
{
    const struct
    {
        const char* format;
        int record;
        const char* species;
        const char* list;
        // Whether the new list needs more room than its member has. Shorter lists stay in place;
        // Venusaur's sixth move does not fit.
        bool grows;
    } cases[] = {
        {"json", 1, "Bulbasaur", "1 Tackle, 3 Growl, 9 Vine Whip", false},
        {"csv", 1, "Bulbasaur", "1 Tackle, 3 Growl, 9 Vine Whip", false},
        {"csv", 7, "Squirtle", "1 Tackle, 5 Tail Whip", false},
        {"csv", 7, "Squirtle", "", false}, // an empty cell empties the list
        {"json", 3, "Venusaur",
         "1 Tackle, 3 Growl, 7 Leech Seed, 9 Vine Whip, 13 Razor Leaf, "
         "50 Earthquake",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.species);
        // A new image for each case, because a successful import changes it.
        const Image image;
        const fs::path out = image.dir.path() / (std::string("export.") + c.format);
        ASSERT_EQ(image.run({"export", "--format", c.format, "--output", out.string()}).status, 0);
        std::string text = test::textOf(out);
        const std::string before = image.list(c.record);
        if (std::string(c.format) == "json") {
            // ordered_json keeps the fields in the order of the export when the text is written
            // again; the plain json type would sort them by key.
            auto species = nlohmann::ordered_json::parse(text);
            for (auto& entry : species) {
                if (entry.at("name") == c.species) {
                    // Moves by name only: the import finds their numbers.
                    entry["levelUpMoves"] = nlohmann::ordered_json::array();
                    const auto entries = parseLevelUp(c.list, ValueLists::moves());
                    ASSERT_TRUE(entries) << entries.reason();
                    for (const LevelUpEntry& e : *entries) {
                        // The braces make a JSON array such as [1, "Tackle"], because the first
                        // element is a number. Two elements starting with a string could be taken
                        // for a key and its value.
                        entry["levelUpMoves"].push_back(
                            {e.level, formatLevelUpMove(e.move, ValueLists::moves())});
                    }
                }
            }
            text = species.dump(1);
        } else {
            // The old list serves as the search text: the first quoted cell equal to it is
            // replaced, so no earlier species may have the same list.
            const auto at = text.find("\"" + before + "\"");
            ASSERT_NE(at, std::string::npos) << before;
            // The 2 counts the quotes around the old list, which were part of the match. With an
            // empty new list the cell becomes a bare pair of quotes.
            text.replace(at, before.size() + 2, std::string("\"") + c.list + "\"");
        }
        test::writeBytes(out, Bytes(text.begin(), text.end()));
        // Must be read before the import runs: the members and their places are compared with this
        // state afterwards.
        const LevelUpFile old = levelUpFileIn(image.path);

        const test::CliRun run = image.run({"import", out.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(std::string(c.species) + ": moves: " + before + " → " + c.list),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(image.list(c.record), c.list);
        const LevelUpFile now = levelUpFileIn(image.path);
        ASSERT_EQ(now.memberCount(), old.memberCount());
        // Compares raw bytes, not formatted lists, so a change in padding or other bytes of a
        // neighbouring member is noticed too. This holds for a moved file as well.
        for (int record = 0; record < now.memberCount(); ++record) {
            if (record != c.record) {
                ASSERT_TRUE(std::ranges::equal(now.member(record), old.member(record))) << record;
            }
        }
        // Checks both directions: the message must appear when the file grew and must be absent
        // when it did not.
        EXPECT_EQ(run.err.find("grew and was moved") != std::string::npos, c.grows) << run.err;
        if (c.grows) {
            continue; // the file moved: its old copy stays, the image's table points elsewhere
        }
        // In place: every byte outside the member as it was.
        const Bytes after = test::readAll(image.path);
        // Equal sizes are asserted first, since the loop indexes both byte arrays with the same
        // position.
        ASSERT_EQ(after.size(), image.original.size());
        const auto& place = old.places[static_cast<std::size_t>(c.record)];
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Places count from the start of the archive, so the image offset is shifted by that.
            // The sum is signed because bytes before the archive come out negative and must count
            // as outside. With the archive at 1000 and a member at 40 to 52, bytes 1040 to 1051
            // may differ.
            const auto at = static_cast<std::int64_t>(i) - old.archiveStart;
            if (at < place.start || at >= place.end) {
                ASSERT_EQ(after[i], image.original[i]) << "byte " << i;
            }
        }
    }
}

// What import refuses of the lists writes nothing and says why.
TEST(CliLevelUp, ImportRefusalsWriteNothing)
{
    const Image image;
    // 21 moves at rising levels, "1 Tackle, 2 Tackle" and so on to 21. Levels and names are valid,
    // so the number of entries is what gets refused.
    std::string twentyOne;
    for (int level = 1; level <= 21; ++level) {
        twentyOne += (level > 1 ? ", " : "") + std::to_string(level) + " Tackle";
    }
    // The inputs are single objects, not arrays. They cover a list changed together with base
    // stats, an unknown name, a level of 0, a number and a name that disagree, and an object where
    // pairs are expected.
    const struct
    {
        const char* input; // JSON
        const char* message;
    } cases[] = {
        {R"({"name": "Bulbasaur", "baseStats": {"hp": 123}, "levelUpMoves": "1 Pound"})",
         "and other values too"},
        {R"({"name": "Bulbasaur", "levelUpMoves": "1 Pounce"})", "Bulbasaur: levelUpMoves:"},
        {R"({"name": "Bulbasaur", "levelUpMoves": [[0, {"index": 1}]]})", "a level is 1-100"},
        {R"({"name": "Bulbasaur", "levelUpMoves": [[5, {"index": 1, "text": "Growl"}]]})",
         "move 1 is not Growl"},
        {R"({"name": "Bulbasaur", "levelUpMoves": {"1": "Tackle"}})", "[level, move] pairs"},
    };
    // Holds strings rather than pointers so that the case built at run time can join the fixed
    // ones.
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& c : cases) {
        all.emplace_back(c.input, c.message);
    }
    all.emplace_back(R"({"name": "Bulbasaur", "levelUpMoves": ")" + twentyOne + "\"}",
                     "at most 20");
    const fs::path in = image.dir.path() / "in.json";
    // One image for all the cases, as each refusal must leave it unchanged for the next.
    for (const auto& [input, message] : all) {
        test::writeBytes(in, Bytes(input.begin(), input.end()));
        const test::CliRun run = image.run({"import", in.string()});
        EXPECT_NE(run.status, 0) << input;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Nothing was written"), std::string::npos) << run.err;
        EXPECT_EQ(test::readAll(image.path), image.original) << input;
    }
}

// A lone species file of an extracted tree: the level-up file beside it is the one written,
// in place or replaced when a list grows; the species file is left alone.
TEST(CliLevelUp, TheLevelUpFileBesideALoneSpeciesFileIsSavedInto)
{
    test::TempDir dir;
    const Game& platinum = game(GameId::Platinum);
    test::writeExtractedTree(platinum, dir.path());
    const fs::path species = dir.path() / platinum.speciesPath;
    const fs::path levelUp = dir.path() / platinum.levelUpPath;
    test::writeBytes(levelUp, test::levelUpFixtureArchive(platinum));
    const Bytes speciesBefore = test::readAll(species);
    const Bytes levelUpBefore = test::readAll(levelUp);
    // Passes the species file alone. The level-up file is not named in the arguments, so the
    // program has to find it by its place in the tree.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, species.string());
        return test::runCli(args, dir.path());
    };
    // Also starts from the species file, so the list is read from the level-up file that the
    // source resolves to.
    const auto list = [&](int record) {
        return formatLevelUp(levelUpFileIn(species).list(record).entries, ValueLists::moves());
    };

    const test::CliRun fits = run({"set", "ivysaur", "moves+=50 Earthquake", "--backup"});
    ASSERT_EQ(fits.status, 0) << fits.err;
    EXPECT_EQ(fits.err.find("grew"), std::string::npos) << fits.err;
    EXPECT_NE(list(2).find("50 Earthquake"), std::string::npos);
    // The same size as before: the fifth move went into room the member already had.
    EXPECT_EQ(test::readAll(levelUp).size(), levelUpBefore.size());
    // The backup is made of the file that gets written, with its bytes from before the change. The
    // species file is not written and so gets no backup.
    EXPECT_EQ(test::readAll(levelUp.string() + ".bak"), levelUpBefore);
    EXPECT_FALSE(fs::exists(species.string() + ".bak"));

    const test::CliRun grows = run({"set", "venusaur", "moves+=50 Earthquake"});
    ASSERT_EQ(grows.status, 0) << grows.err;
    // The wording differs from that for an image: a file of its own is replaced as a whole, with
    // no old copy left inside an image.
    EXPECT_NE(grows.err.find(levelUp.string() + ": the level-up file grew and was written anew"),
              std::string::npos)
        << grows.err;
    EXPECT_NE(list(3).find("50 Earthquake"), std::string::npos);
    EXPECT_NE(list(2).find("50 Earthquake"), std::string::npos);
    // Starts at 4 because records 2 and 3 were changed above. The lists behind the one that grew
    // must still read as the fixture made them.
    for (int record = 4; record < 20; ++record) {
        EXPECT_EQ(list(record),
                  formatLevelUp(test::levelUpEntries(platinum, record), ValueLists::moves()))
            << record;
    }
    EXPECT_EQ(test::readAll(species), speciesBefore);

    // An import of one changed list says so in its summary.
    const fs::path input = dir.path() / "in.json";
    const std::string text = R"([{"name":"Bulbasaur","levelUpMoves":"1 Tackle, 3 Growl"}])";
    test::writeBytes(input, Bytes(text.begin(), text.end()));
    const test::CliRun imported = run({"import", input.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Species the input does not mention count as unchanged, so the second number is the whole
    // species list less Bulbasaur.
    EXPECT_EQ(test::linesOf(imported.out).back(), "1 level-up list changed in 1 species; " +
                                                      std::to_string(platinum.species.size() - 1) +
                                                      " species unchanged")
        << imported.out;
    EXPECT_EQ(list(1), "1 Tackle, 3 Growl");
    EXPECT_EQ(test::readAll(species), speciesBefore);

    // `check` warns of the lists beside the file as of an image's.
    const test::CliRun check = run({"check"});
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("  level-up moves of Squirtle (record 7): entry 4 (7 Bubble) comes "
                             "after level 9"),
              std::string::npos)
        << check.out;
}

// A lone Diamond/Pearl species file (either game) with the level-up file named by --moves.
TEST(CliLevelUp, ALevelUpFileGivenWithTheOptionIsShownAndSavedInto)
{
    test::TempDir dir;
    const Game& diamond = game(GameId::Diamond);
    const fs::path species = dir.path() / "personal.narc";
    const fs::path levelUp = dir.path() / "wotbl.narc";
    test::writeBytes(species, test::stampedArchive(diamond.memberCount, 1));
    test::writeBytes(levelUp, test::levelUpFixtureArchive(diamond));
    const Bytes speciesBefore = test::readAll(species);
    const auto run = [&](std::vector<std::string> args) {
        // Inserts three arguments after the subcommand: {"show", "bulbasaur"} becomes show,
        // species file, --moves, level-up file, bulbasaur.
        args.insert(args.begin() + 1, {species.string(), "--moves", levelUp.string()});
        return test::runCli(args, dir.path());
    };
    const test::CliRun shown = run({"show", "bulbasaur"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("Level-up moves (14 of 20): 1 Tackle, 3 Growl"), std::string::npos)
        << shown.out;
    const test::CliRun set = run({"set", "bulbasaur", "moves=1 Tackle, 3 Growl, 9 Vine Whip"});
    ASSERT_EQ(set.status, 0) << set.err;
    // A second run reads the list back from disk, so the three moves prove that `set` saved into
    // the file given with the option. The species file must keep its bytes.
    const test::CliRun again = run({"show", "bulbasaur", "--json"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(again.out)["levelUpMoves"].size(), 3u) << again.out;
    EXPECT_EQ(test::readAll(species), speciesBefore);
}

} // namespace
} // namespace morvane
