// morvane-cli on the five games: cartridge images and lone species files, --game, the lists
// of each game, an import across games, --backup.
#include "GameImages.h"
#include "LittleEndian.h"
#include "NarcArchive.h"
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::contains;
using test::linesOf;
using test::runCli;
using Bytes = std::vector<std::uint8_t>;

const std::vector<GameId> kGames = {GameId::Diamond, GameId::Pearl, GameId::Platinum,
                                    GameId::HeartGold, GameId::SoulSilver};

// The absolute place of a list entry's record in FILE, as `list FILE` prints it.
long long offsetOf(const fs::path& dir, const std::string& file, const std::string& name,
                   const std::vector<std::string>& extra = {})
{
    // Finds the entry by running the list command itself, so the tests use the offsets a user
    // would see. The extra arguments are for files that need options such as --game.
    std::vector<std::string> args{"list", file};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& line : linesOf(runCli(args, dir).out)) {
        const auto tab = line.find('\t');
        const auto nameEnd = line.find('\t', tab + 1);
        // The second column has to match in full, so "Rotom" does not stop at "Rotom (Heat)". From
        // "483, Rotom, 479, 25192", separated by tabs, the text after the last tab gives 25192.
        if (line.substr(tab + 1, nameEnd - tab - 1) == name) {
            return std::stoll(line.substr(line.rfind('\t') + 1));
        }
    }
    // No listed entry has this name. Callers that use the result as an index must ask for names of
    // the file's own game.
    return -1;
}

class CliGames : public ::testing::Test
{
protected:
    // The game's sample records inside its cartridge image.
    fs::path writeImage(const Game& g, const std::string& name = "game.nds")
    {
        const fs::path path = dir.path() / name;
        test::gameImage(g, cli::sampleArchive(g)).write(path);
        return path;
    }
    // A species archive without a cartridge around it. Nothing in it but the record count hints at
    // the game, so a file of 508 records needs --game where one of 501 does not.
    fs::path writeLone(const Game& g, const std::string& name = "personal.narc")
    {
        const fs::path path = dir.path() / name;
        test::writeBytes(path, cli::sampleArchive(g));
        return path;
    }
    void writeText(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a command reads it. Binary mode keeps line ends as given.
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }

    // gtest builds a new fixture for each test, so files left by one test are not seen by another.
    test::TempDir dir;
};

// Which file and --game are accepted, and what is said about the others; a refused writing
// command writes nothing.
TEST_F(CliGames, GameCodeMemberCountAndGameOption)
{
    struct Case
    {
        const char* what;
        const char* code; // an image of this code; nullptr: a lone archive
        int members;
        // Added to both show and set. The check command gets them too, except --force.
        std::vector<std::string> options;
        int status; // of show and set
        // Where it is looked for depends on the status: in the errors of show and set when they
        // are refused, in the output of check when they succeed. Empty means that check is
        // expected to fail although show and set pass.
        std::string said;
    };
    // The rows pair what the file says with what the user says. --force opens a lone archive with
    // an odd count of 300 records, but does not turn an image of another game code into a known
    // one.
    const std::vector<Case> cases = {
        {"Diamond image", "ADAE", 501, {}, 0, "Diamond cartridge image ADAE, species file at 0x"},
        {"Pearl image, --game pearl", "APAJ", 501, {"--game", "pearl"}, 0, "Pearl cartridge"},
        {"Diamond image, --game pearl", "ADAE", 501, {"--game", "pearl"}, 1, "it is not Pearl"},
        {"Platinum image", "CPUE", 508, {}, 0, "Platinum cartridge image CPUE"},
        {"Platinum image, --game heartgold",
         "CPUE",
         508,
         {"--game", "heartgold"},
         1,
         "it is not HeartGold"},
        {"HeartGold image", "IPKE", 508, {"--game", "HEARTGOLD"}, 0, "HeartGold cartridge"},
        {"SoulSilver image, --game heartgold",
         "IPGE",
         508,
         {"--game", "heartgold"},
         1,
         "it is not HeartGold"},
        {"SoulSilver image of 501 records",
         "IPGE",
         501,
         {},
         1,
         "holds 501 records, but SoulSilver's holds 508"},
        {"Platinum image of 501 records", "CPUE", 501, {}, 1, "but Platinum's holds 508"},
        {"unknown game code", "BPRE", 501, {}, 1, "a cartridge image of another game, code BPRE"},
        {"unknown game code, --force", "BPRE", 501, {"--force"}, 1, "another game, code BPRE"},
        {"homebrew code, --force", "####", 501, {"--force"}, 1, "another game, code ####"},
        {"Diamond image of 1477 records",
         "ADAE",
         1477,
         {},
         1,
         "this image's species data has 1,477 records: an expanded game"},
        {"lone 501", nullptr, 501, {}, 0, "Diamond/Pearl species archive, 501 records"},
        {"lone 501, --game diamond",
         nullptr,
         501,
         {"--game", "diamond"},
         0,
         "Diamond species archive"},
        {"lone 501, --game platinum",
         nullptr,
         501,
         {"--game", "platinum"},
         1,
         "but Platinum's species archive holds 508"},
        {"lone 508", nullptr, 508, {}, 1, "--game platinum, --game heartgold, --game soulsilver"},
        {"lone 508, --game soulsilver",
         nullptr,
         508,
         {"--game", "soulsilver"},
         0,
         "SoulSilver species archive, 508 records"},
        {"lone 508, --game pearl",
         nullptr,
         508,
         {"--game", "pearl"},
         1,
         "but Pearl's species archive holds 501"},
        {"lone 300", nullptr, 300, {}, 1, "--force"},
        {"lone 300, --force", nullptr, 300, {"--force"}, 0, ""},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / (c.code != nullptr ? "case.nds" : "case.narc");
        // The records are value-initialised; the table varies only their count, which is what
        // these cases are decided by.
        Bytes archive = buildNarc(std::vector<RecordBytes>(static_cast<std::size_t>(c.members)));
        if (c.code != nullptr) {
            // The same archive goes to four paths, so one builder serves all the codes: whichever
            // path a game reads, it finds c.members records.
            test::NdsImageBuilder(c.code)
                .overlays(2)
                .file("poketool/personal/personal.narc", archive)
                .file("poketool/personal_pearl/personal.narc", archive)
                .file("poketool/personal/pl_personal.narc", archive)
                .file("a/0/0/2", archive)
                .write(file);
        } else {
            test::writeBytes(file, archive);
        }
        // Taken before both commands, so the comparison below covers show as well as set.
        const Bytes before = test::readAll(file);
        const auto with = [&](std::vector<std::string> args) {
            args.insert(args.end(), c.options.begin(), c.options.end());
            return runCli(args, dir.path());
        };
        const auto show = with({"show", file.string(), "0"});
        EXPECT_EQ(show.status, c.status) << c.what << ": " << show.err;
        // On accepted files this really writes, and check afterwards sees the edited file. On
        // refused ones the bytes are compared with those from before.
        const auto set = with({"set", file.string(), "0", "hp=9"});
        EXPECT_EQ(set.status, c.status) << c.what << ": " << set.err;
        if (c.status != 0) {
            EXPECT_TRUE(contains(show.err, c.said)) << c.what << ": " << show.err;
            EXPECT_TRUE(contains(set.err, c.said)) << c.what << ": " << set.err;
            EXPECT_TRUE(contains(set.err, "Nothing was written")) << c.what << ": " << set.err;
            EXPECT_EQ(test::readAll(file), before) << c.what;
        }
        // check needs no game to say what the file is, except where the file contradicts one.
        std::vector<std::string> checkArgs{"check", file.string()};
        for (const std::string& option : c.options) {
            if (option != "--force") { // check reads nothing as species data
                checkArgs.push_back(option);
            }
        }
        const auto check = runCli(checkArgs, dir.path());
        // Three outcomes for check. A known file is described. A lone archive of 508 records
        // without --game is described with its three candidates, although show and set refuse it.
        // The rest fail, including 300 records, which pass only with the --force left out here.
        if (c.status == 0 && !c.said.empty()) {
            EXPECT_EQ(check.status, 0) << c.what << ": " << check.err;
            EXPECT_TRUE(contains(check.out, c.said)) << c.what << ": " << check.out;
        } else if (c.members == 508 && c.code == nullptr && c.options.empty()) {
            EXPECT_EQ(check.out, file.string() +
                                     ": Platinum, HeartGold or SoulSilver species archive, 508 "
                                     "records\n");
        } else {
            EXPECT_EQ(check.status, 1) << c.what << ": " << check.out;
        }
    }
    // No x.narc exists in the folder, yet the status is 2 for wrong usage and not 1: the option is
    // judged before the file matters.
    const auto unknown = runCli({"show", "x.narc", "0", "--game", "ruby"}, dir.path());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(contains(unknown.err, "--game takes diamond, pearl, platinum, heartgold, "
                                      "soulsilver, not \"ruby\""))
        << unknown.err;
}

// Crafted images that used to be taken (and written into): each is refused by check and by
// set --force with the reason, and keeps every byte.
TEST_F(CliGames, CraftedImagesAreRefusedAndKeepEveryByte)
{
    using LittleEndian::put32;
    using LittleEndian::u32;
    const Game& diamond = game(GameId::Diamond);
    const test::NdsImageBuilder builder = test::gameImage(diamond, cli::sampleArchive(diamond));
    // The layout and the bytes come from one builder, so the offsets used for patching belong to
    // exactly these bytes.
    const test::NdsImageBuilder::Layout l = builder.layout();
    const Bytes whole = builder.bytes();
    // An allocation table entry is 8 bytes, the 32-bit start and then the end of a file. File id
    // 3, for example, has its entry 24 bytes into the table.
    const auto entryOf = [&](const std::string& path) {
        return static_cast<std::size_t>(l.allocationOffset + 8 * l.fileIds.at(path));
    };
    const std::size_t species = entryOf(std::string(diamond.speciesPath));
    const std::uint32_t speciesStart = u32(whole, species);
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"the tables moved into the species records",
         [&] {
             // The name and allocation tables copied over records far into the file, and the
             // header pointing there: a save of those records would write into the tables.
             Bytes b = whole;
             const std::size_t to = speciesStart + 0x1000;
             // The copied block runs from the start of the name table to the end of the allocation
             // table, so the distance between the two stays the same at the new place.
             const auto tables = static_cast<std::size_t>(l.allocationOffset + l.allocationSize -
                                                          l.nameTableOffset);
             std::copy_n(whole.begin() + l.nameTableOffset, tables, b.begin() + to);
             // In the cartridge header 0x40 holds the offset of the name table and 0x48 that of
             // the allocation table. Their sizes need no change, since the tables are copied
             // whole.
             put32(b, 0x40, static_cast<std::uint32_t>(to));
             put32(b, 0x48,
                   static_cast<std::uint32_t>(to + l.allocationOffset - l.nameTableOffset));
             return b;
         }(),
         "lies over the file name table"},
        {"another file with the species file's extent",
         [&] {
             Bytes b = whole;
             const std::size_t other = entryOf("poketool/personal_pearl/personal.narc");
             // Start and end are both copied, so two file ids share one extent and writing species
             // records would change the other file as well.
             put32(b, other, u32(whole, species));
             put32(b, other + 4, u32(whole, species + 4));
             return b;
         }(),
         "lies over file"},
        {"cut after the species file",
         [&] {
             test::NdsImageBuilder longer = test::gameImage(diamond, cli::sampleArchive(diamond));
             // An extra file of 4000 bytes is added and the same number cut off the end. The
             // species file is still whole, so the refusal has to come from the image's length and
             // not from the records.
             Bytes b = longer.file("zz/after.bin", Bytes(4000, 7)).bytes();
             b.resize(b.size() - 4000);
             return b;
         }(),
         "cut short"},
        {"homebrew, a title not ASCII",
         test::NdsImageBuilder("####", "\xE9TRANGE")
             .file(std::string(diamond.speciesPath), cli::sampleArchive(diamond))
             .bytes(),
         "a cartridge image of another game, code ####"},
    };
    const fs::path path = dir.path() / "crafted.nds";
    for (const Case& c : cases) {
        test::writeBytes(path, c.bytes);
        const auto check = runCli({"check", path.string()}, dir.path());
        EXPECT_EQ(check.status, 1) << c.what << ": " << check.out;
        EXPECT_NE(check.err.find(c.said), std::string::npos) << c.what << ": " << check.err;
        // --force comes along on purpose: these refusals must hold against it, with the same
        // reason that check gives.
        const auto set =
            runCli({"set", "--force", path.string(), "vulpix", "catchRate=1"}, dir.path());
        EXPECT_EQ(set.status, 1) << c.what;
        EXPECT_NE(set.err.find(c.said), std::string::npos) << c.what << ": " << set.err;
        EXPECT_EQ(test::readAll(path), c.bytes) << c.what;
    }
}

// The records routines count positions in 32 bits: an image whose species records lie past
// 2 GB is refused by every command alike, the file named once.
TEST_F(CliGames, RecordsBeyondTwoGigabytesAreRefusedByEveryCommandAlike)
{
    const fs::path path = dir.path() / "far.nds";
    // The files' data start at 2 to the power 31, which is 2,147,483,648 and one more than a
    // signed 32-bit number holds. The shift is done in 64 bits because an int could not hold the
    // result.
    test::gameImage(game(GameId::Diamond)).dataAt(std::int64_t{1} << 31).write(path);
    const std::string file = path.string();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", file},
                                                 {"export", file},
                                                 {"show", file, "0"},
                                                 {"set", file, "0", "hp=9"}}) {
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("beyond the first 2 GB of the file"), std::string::npos)
            << args[0] << ": " << run.err;
        // The first and the last occurrence of the path are the same, so it is not repeated by
        // several layers of the message.
        EXPECT_EQ(run.err.find(file), run.err.rfind(file)) << args[0] << ": " << run.err;
        // Nothing may reach standard output before the refusal, or a redirected export would look
        // like a result.
        EXPECT_EQ(run.out, "") << args[0];
    }
}

TEST_F(CliGames, ShowSetExportAndImportOnTheImageOfEachGame)
{
    for (const GameId id : kGames) {
        const Game& g = game(id);
        // The image has the same name in each round, so every game starts from a newly written
        // file.
        const fs::path image = writeImage(g);
        const std::string file = image.string();
        const Bytes before = test::readAll(image);

        const auto exported = runCli({"export", file}, dir.path());
        ASSERT_EQ(exported.status, 0) << g.name << exported.err;
        const json all = json::parse(exported.out);
        ASSERT_EQ(all.size(), g.species.size()) << g.name;
        // The last entry is used because it depends on the whole list: a list of wrong length or
        // order for this game would give another name or offset here.
        const std::string last(g.species.back().name);
        EXPECT_EQ(all.back()["name"], last);
        // The export and the list must agree on the offset, which counts from the start of the
        // image and not of the archive inside it.
        EXPECT_EQ(all.back()["offset"], offsetOf(dir.path(), file, last));
        for (const json& entry : all) {
            // An image's code settles the game, so the entries carry the single name and not a
            // pair such as Diamond/Pearl.
            ASSERT_EQ(entry["game"], std::string(g.name));
        }
        const auto shown = runCli({"show", file, last, "--json"}, dir.path());
        EXPECT_EQ(json::parse(shown.out), all.back()) << g.name;

        // An export imports into its own file without a change.
        test::writeBytes(dir.path() / "all.json", Bytes(exported.out.begin(), exported.out.end()));
        // The relative name works because the command is run with the temporary folder as its
        // working directory.
        const auto again = runCli({"import", file, "all.json"}, dir.path());
        EXPECT_EQ(again.status, 0) << g.name << again.err;
        EXPECT_EQ(test::readAll(image), before) << g.name;

        // A set writes the record's bytes at its place in the image and nothing else.
        const auto set = runCli({"set", file, last, "hp=201"}, dir.path());
        ASSERT_EQ(set.status, 0) << g.name << set.err;
        const Bytes after = test::readAll(image);
        ASSERT_EQ(after.size(), before.size());
        const auto at = static_cast<std::size_t>(offsetOf(dir.path(), file, last));
        for (std::size_t i = 0; i < after.size(); ++i) {
            // hp is the first byte of a record, so the listed offset is the very byte that becomes
            // 201. The loop stops at the first other difference, which would show a write beyond
            // the edited field.
            ASSERT_EQ(after[i], i == at ? 201 : before[i]) << g.name << " byte " << i;
        }
    }
}

TEST_F(CliGames, EachGameHasItsOwnSpeciesAndItems)
{
    struct Case
    {
        GameId id;
        std::string species;
        std::string assignment;
        // A refused case must also leave the image unchanged.
        bool accepted;
    };
    // Each game has its own limits for forms and items. Platinum takes item 467 but not 468,
    // SoulSilver takes 536, and Diamond refuses 465. Position 505 is one past HeartGold's last
    // entry, 504.
    const std::vector<Case> cases = {
        {GameId::Platinum, "Rotom (Wash)", "item1=Gracidea", true},
        {GameId::Platinum, "Giratina (Origin)", "item2=467", true},
        {GameId::Platinum, "Shaymin (Sky)", "item1=Apricorn Box", false},
        {GameId::Platinum, "Shaymin (Land)", "item1=468", false},
        {GameId::Diamond, "Shaymin", "item1=Gracidea", false},
        {GameId::Diamond, "Arceus", "item1=465", false},
        {GameId::Diamond, "Rotom (Wash)", "hp=1", false},
        {GameId::Pearl, "Giratina (Origin)", "hp=1", false},
        {GameId::HeartGold, "Rotom (Frost)", "item1=Enigma Stone", true},
        {GameId::SoulSilver, "Giratina (Altered)", "item1=536", true},
        {GameId::SoulSilver, "Bulbasaur", "item1=Explorer Kit", false},
        {GameId::HeartGold, "505", "hp=1", false},
    };
    for (const Case& c : cases) {
        const Game& g = game(c.id);
        const fs::path image = writeImage(g);
        const Bytes before = test::readAll(image);
        const auto run = runCli({"set", image.string(), c.species, c.assignment}, dir.path());
        // A name or number that the game does not have gives 1 and not 2: the command line is well
        // formed, and only the file's game makes the value wrong.
        EXPECT_EQ(run.status, c.accepted ? 0 : 1) << g.name << " " << c.assignment << run.err;
        if (!c.accepted) {
            EXPECT_EQ(test::readAll(image), before) << g.name << " " << c.assignment;
        }
    }
    const auto list = runCli({"list", "--game", "soulsilver"}, dir.path());
    const auto lines = linesOf(list.out);
    // One header line and 505 entries, positions 0 to 504.
    ASSERT_EQ(lines.size(), 506u);
    EXPECT_EQ(lines[484], "483\tRotom\t479\t25192");
    // The columns are position, name, record and offset. Heat is next to Rotom in the list but 24
    // records later in the archive: 24 times 44 bytes is 1056, and 25192 + 1056 = 26248.
    EXPECT_EQ(lines[485], "484\tRotom (Heat)\t503\t26248");
    EXPECT_EQ(lines[505], "504\tArceus\t493\t25808");
    EXPECT_EQ(linesOf(runCli({"list"}, dir.path()).out).size(), 499u) << "Diamond by default";
}

TEST_F(CliGames, DexNumbersNameTheEntriesOfTheFilesGame)
{
    struct Case
    {
        GameId id;
        std::string species;
        std::string shown; // empty: refused
    };
    // A single dex number names one entry even where the species has several forms, as Normal for
    // 386 or Plant for 413. Both spellings, "dex:" and "#", are covered, and 494 is past the last
    // number, 493.
    const std::vector<Case> cases = {
        {GameId::Diamond, "dex:386", "Deoxys (Normal)"},
        {GameId::Pearl, "#413", "Wormadam (Plant)"},
        {GameId::Platinum, "dex:487", "Giratina (Altered)"},
        {GameId::HeartGold, "#492", "Shaymin (Land)"},
        {GameId::SoulSilver, "dex:480", "Uxie"},
        {GameId::Platinum, "dex:494", ""},
    };
    for (const Case& c : cases) {
        const Game& g = game(c.id);
        const fs::path image = writeImage(g);
        const auto run = runCli({"show", image.string(), c.species, "--json"}, dir.path());
        if (c.shown.empty()) {
            EXPECT_EQ(run.status, 1) << g.name << " " << c.species;
            EXPECT_TRUE(contains(run.err, "no species")) << run.err;
            continue;
        }
        ASSERT_EQ(run.status, 0) << g.name << " " << c.species << run.err;
        EXPECT_EQ(json::parse(run.out)["name"], c.shown) << g.name;
    }

    // A range of dex numbers takes every form of the species in the file's game.
    const fs::path image = writeImage(game(GameId::Platinum));
    const std::string file = image.string();
    const Bytes before = test::readAll(image);
    // A range of one number is still a range, so it takes all six Rotom entries where the plain
    // number would name a single one.
    const auto set = runCli({"set", file, "dex:479-479", "hp=254"}, dir.path());
    ASSERT_EQ(set.status, 0) << set.err;
    const Bytes after = test::readAll(image);
    for (const char* name :
         {"Rotom", "Rotom (Heat)", "Rotom (Wash)", "Rotom (Frost)", "Rotom (Fan)", "Rotom (Mow)"}) {
        // The forms' records lie apart from the base record, so each offset is looked up by name
        // rather than counted on from the first.
        EXPECT_EQ(after[static_cast<std::size_t>(offsetOf(dir.path(), file, name))], 254) << name;
    }
    // Uxie is number 480, the first one after the range, and would show an end taken one too far.
    const auto uxie = static_cast<std::size_t>(offsetOf(dir.path(), file, "Uxie"));
    EXPECT_EQ(after[uxie], before[uxie]);
}

TEST_F(CliGames, ImportTakesEntriesOfTheFilesListsOnly)
{
    const fs::path diamond = writeLone(game(GameId::Diamond), "diamond.narc");
    const auto exported = runCli({"export", "diamond.narc", "--format", "csv"}, dir.path());
    ASSERT_EQ(exported.status, 0) << exported.err;
    writeText("diamond.csv", exported.out);
    EXPECT_TRUE(contains(linesOf(exported.out)[0], ",game")) << "a game column";

    // Into Pearl: the same lists.
    const fs::path pearl = writeImage(game(GameId::Pearl), "pearl.nds");
    // The export came from a lone file of 501 records, whose entries are marked Diamond/Pearl.
    // That pair includes Pearl, so they are accepted here.
    EXPECT_EQ(runCli({"import", "pearl.nds", "diamond.csv"}, dir.path()).status, 0);

    struct Case
    {
        const char* what;
        std::string target;
        std::string input;
        std::string said;
    };
    writeImage(game(GameId::Platinum), "platinum.nds");
    writeLone(game(GameId::HeartGold), "hg.narc");
    // The input is either a file name or JSON text. The last text needs the delimiter j because
    // "Rotom (Heat)" holds a closing parenthesis followed by a quote, which would end a plain raw
    // string early.
    const std::vector<Case> cases = {
        {"Diamond export into Platinum", "platinum.nds", "diamond.csv",
         "the entry is of Diamond/Pearl, whose species and item lists differ from those of "
         "Platinum"},
        {"Platinum entry into HeartGold", "hg.narc",
         R"([{"position":0,"game":"Platinum","happiness":1}])", "the entry is of Platinum"},
        {"no such game", "platinum.nds", R"({"position":0,"game":"Sapphire"})",
         "\"game\" is \"Sapphire\", which is none of Diamond, Pearl"},
        {"a form another list lacks", "pearl.nds", R"j({"name":"Rotom (Heat)","happiness":1})j",
         "no species \"Rotom (Heat)\" in Diamond/Pearl"},
    };
    for (const Case& c : cases) {
        std::string input = c.input;
        // The first character tells the two apart: text opening with a bracket or brace is written
        // to in.json first, anything else is already the name of a file.
        if (c.input.front() == '[' || c.input.front() == '{') {
            writeText("in.json", c.input);
            input = "in.json";
        }
        std::vector<std::string> args{"import", c.target, input};
        // A lone archive of 508 records fits three games, so without the option the import would
        // be refused for that and not for the reason under test.
        if (c.target == "hg.narc") {
            args.insert(args.end(), {"--game", "heartgold"});
        }
        const Bytes before = test::readAll(dir.path() / c.target);
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_TRUE(contains(run.err, c.said)) << c.what << ": " << run.err;
        EXPECT_EQ(test::readAll(dir.path() / c.target), before) << c.what;
    }
    // An entry without a game is the file's; one of its own game or family goes in.
    writeText("own.json", R"([{"position":484,"happiness":9},
                             {"position":485,"game":"heartgold","happiness":8},
                             {"position":486,"game":"HeartGold/SoulSilver","happiness":7}])");
    // The file was written with HeartGold's samples but is read as SoulSilver, which the record
    // count allows. The entry marked "heartgold" still goes in because both games share their
    // lists, and the case of the name does not matter.
    const auto own = runCli({"import", "hg.narc", "own.json", "--game", "soulsilver"}, dir.path());
    EXPECT_EQ(own.status, 0) << own.err;
    const json shown = json::parse(
        runCli({"show", "hg.narc", "Rotom (Heat)", "--json", "--game", "soulsilver"}, dir.path())
            .out);
    // Position 484 is Rotom (Heat), the entry without a game. The game shown next comes from
    // --game, not from what was imported.
    EXPECT_EQ(shown["happiness"], 9);
    EXPECT_EQ(shown["game"], "SoulSilver");
}

TEST_F(CliGames, BackupKeepsACopyAndNeverReplacesAnother)
{
    const fs::path image = writeImage(game(GameId::Platinum));
    const fs::path backup = dir.path() / "game.nds.bak";
    const Bytes original = test::readAll(image);

    const auto first = runCli({"set", "game.nds", "0", "hp=1", "--backup"}, dir.path());
    ASSERT_EQ(first.status, 0) << first.err;
    // The backup holds the bytes from before the edit, so the copy has to be made before the
    // write.
    EXPECT_EQ(test::readAll(backup), original);
    EXPECT_NE(test::readAll(image), original);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // A leftover temporary copy would carry ".bak." inside its name; the finished backup ends
        // in ".bak" and passes.
        EXPECT_FALSE(contains(entry.path().filename().string(), ".bak.")) << "no temporary left";
    }

    // The image now differs from its backup, which keeps the game as it was before: it is
    // kept, said once a run, and never replaced or multiplied.
    for (int run = 2; run <= 4; ++run) {
        // hp was set to 1 above and takes 2, 3 and 4 here, so each run has a real change to write
        // while the old backup stays in place.
        const auto again =
            runCli({"set", "game.nds", "0", "hp=" + std::to_string(run), "--backup"}, dir.path());
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_TRUE(contains(again.err, "keeping the existing backup game.nds.bak (from "))
            << again.err;
    }
    EXPECT_EQ(test::readAll(backup), original);
    const Bytes edited = test::readAll(image);
    std::size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // Counts files by extension, so a second backup under another name ending in .bak would be
        // noticed as well.
        copies += entry.path().extension() == ".bak" ? 1 : 0;
    }
    EXPECT_EQ(copies, 1u);

    // A backup holding the same bytes is kept, and the write goes on.
    fs::copy_file(image, backup, fs::copy_options::overwrite_existing);
    // The backup was just overwritten with the edited image, so image and backup are equal when
    // the import starts. Afterwards the backup must still hold those bytes while the image has
    // moved on.
    writeText("in.json", R"({"position":1,"happiness":5})");
    const auto import = runCli({"import", "game.nds", "in.json", "--backup"}, dir.path());
    EXPECT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(test::readAll(backup), edited);
    EXPECT_NE(test::readAll(image), edited);

    // A folder in the backup's place is refused like a different file.
    const fs::path lone = writeLone(game(GameId::Diamond));
    fs::create_directory(dir.path() / "personal.narc.bak");
    const Bytes loneBefore = test::readAll(lone);
    const auto folder = runCli({"set", "personal.narc", "0", "hp=1", "--backup"}, dir.path());
    EXPECT_EQ(folder.status, 1);
    EXPECT_TRUE(contains(folder.err, "personal.narc.bak is not a regular file")) << folder.err;
    EXPECT_TRUE(contains(folder.err, "--backup-dir DIR")) << "the way out: " << folder.err;
    // The write is given up along with the backup: without a copy the file must not change.
    EXPECT_EQ(test::readAll(lone), loneBefore);

    // A link to the file itself, or a second name of it, holds its bytes but is no copy.
    fs::remove_all(dir.path() / "personal.narc.bak");
    // The symbolic link's target is relative to the folder of the link, so the bare file name is
    // enough. The hard link needs the path of the existing file.
    const auto makeLink = [&](bool symbolic) {
        symbolic ? fs::create_symlink("personal.narc", dir.path() / "personal.narc.bak")
                 : fs::create_hard_link(lone, dir.path() / "personal.narc.bak");
    };
    // Such a name would pass a comparison of bytes, yet a write to the file would change the
    // supposed backup too. It therefore has to be recognised as the same file before equal
    // contents are accepted.
    for (const bool symbolic : {true, false}) {
        makeLink(symbolic);
        const auto self = runCli({"set", "personal.narc", "0", "hp=1", "--backup"}, dir.path());
        EXPECT_EQ(self.status, 1) << symbolic;
        EXPECT_TRUE(contains(self.err, "personal.narc.bak is personal.narc itself")) << self.err;
        EXPECT_EQ(test::readAll(lone), loneBefore);
        // Removes the link and not the archive, and frees the name: creating the second link would
        // fail while the first exists.
        fs::remove(dir.path() / "personal.narc.bak");
    }

    // A refused edit makes no backup.
    const auto refused = runCli(
        {"set", "personal.narc", "0", "ability1=None", "ability2=None", "--backup"}, dir.path());
    EXPECT_EQ(refused.status, 1) << refused.err;
    // The edit is checked before the backup is made, so a refused command leaves no stray copy
    // behind. The earlier link was removed, which makes the missing file meaningful.
    EXPECT_FALSE(fs::exists(dir.path() / "personal.narc.bak"));
    EXPECT_EQ(test::readAll(lone), loneBefore);

    const auto notHere = runCli({"show", "game.nds", "0", "--backup"}, dir.path());
    EXPECT_EQ(notHere.status, 2) << "only writing commands back up";
}

TEST_F(CliGames, ABackupInTheWayOrImpossibleHasAWayOut)
{
    const fs::path image = writeImage(game(GameId::Diamond));
    const fs::path backup = dir.path() / "game.nds.bak";
    // A backup of another game stays; the write is refused with the way out.
    test::gameImage(game(GameId::Platinum), cli::sampleArchive(game(GameId::Platinum)))
        .write(backup);
    const Bytes before = test::readAll(image);
    const Bytes theirs = test::readAll(backup);
    const auto refused = runCli({"set", "game.nds", "0", "hp=1", "--backup"}, dir.path());
    EXPECT_EQ(refused.status, 1);
    // A differing backup of the same game is kept and the write goes on, as the test above shows.
    // One of another game stops the write, since it cannot stand for an earlier state of this
    // image.
    EXPECT_TRUE(contains(refused.err, "is an image of another game")) << refused.err;
    EXPECT_TRUE(contains(refused.err, "--backup-dir DIR")) << refused.err;
    EXPECT_EQ(test::readAll(image), before);
    EXPECT_EQ(test::readAll(backup), theirs);

    // No copy can be made in that folder: refused with the reason; another folder serves.
    const auto nowhere =
        runCli({"set", "game.nds", "0", "hp=1", "--backup-dir", "missing"}, dir.path());
    // A missing backup folder is not created; the system's reason is passed on and the image stays
    // as it was.
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_TRUE(contains(nowhere.err, "No such file or directory")) << nowhere.err;
    EXPECT_EQ(test::readAll(image), before);
    fs::create_directory(dir.path() / "copies");
    ::chmod(image.c_str(), 0640);
    // The image was given mode 0640 just before, so that the permissions compared below are a
    // deliberate choice and not merely the default of new files.
    const auto elsewhere =
        runCli({"set", "game.nds", "0", "hp=1", "--backup-dir", "copies"}, dir.path());
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    // The Platinum image still lies at game.nds.bak beside the file. With another folder named it
    // is no longer in the way.
    EXPECT_EQ(test::readAll(dir.path() / "copies" / "game.nds.bak"), before);
    EXPECT_EQ(fs::status(dir.path() / "copies" / "game.nds.bak").permissions(),
              fs::status(image).permissions());
    EXPECT_NE(test::readAll(image), before);

    // --backup-new keeps one more copy each time, under a name of its own.
    for (int run = 1; run <= 2; ++run) {
        // The image has hp 1 from the step above, so 2 and 3 are real changes.
        const auto stage = runCli({"set", "game.nds", "0", "hp=" + std::to_string(run + 1),
                                   "--backup-new", "--backup-dir", "copies"},
                                  dir.path());
        EXPECT_EQ(stage.status, 0) << stage.err;
        EXPECT_TRUE(contains(stage.err, "copied to copies/game.nds.2")) << stage.err;
    }
    // One game.nds.bak and two copies from --backup-new. If both runs had used the same name, only
    // two files would be here.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "copies"), {}), 3);
    if (::geteuid() != 0) {
        // A read-only folder (root writes into any folder).
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        // The folder can be read and entered but takes no new files, so the copy fails although
        // the image itself can still be opened.
        const auto readOnly = runCli({"set", "game.nds", "0", "hp=9", "--backup-new"}, dir.path());
        // Write permission is given back before the checks, so the folder can be cleaned up
        // whatever they find.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(readOnly.status, 1);
        EXPECT_TRUE(contains(readOnly.err, "Permission denied")) << readOnly.err;
    }
}

} // namespace
} // namespace morvane
