// morvane-cli's commands that only read: list, show, export, check.
#include "EditorTestSupport.h"
#include "RunCli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace morvane {
namespace {

using nlohmann::json;
using test::linesOf;
using test::runCli;

// The archive holds an ordinary record for Bulbasaur and, in record 493 (Arceus, the last list
// entry), one whose gender and first type have no normal display. The tests use the first for
// exact output and the second for the empty and null forms.
class CliRead : public ::testing::Test
{
protected:
    CliRead() : file(dir.path() / "personal.narc")
    {
        RecordBytes genderless = test::bulbasaurRecord();
        // Byte 16 is the gender value, and 255 there means genderless instead of a ratio.
        genderless[16] = 255;
        genderless[6] = 200; // a type the list cannot show
        test::writeNarc(file, {{1, test::bulbasaurRecord()}, {493, genderless}});
    }

    // Must stay declared before file: members are built in declaration order, and file's
    // initialiser calls dir.path().
    test::TempDir dir;
    std::filesystem::path file;
};

// Compared as parsed JSON, so the order of keys and the spacing do not matter, but the order
// within lists does. The offset is 4060 + 44 * 1 for record 1, and the female share is 31 / 254 =
// 12.2%, which leaves 87.8% for male.
const json kBulbasaur =
    json::parse(R"({"position":0,"dex":1,"name":"Bulbasaur","record":1,"offset":4104,
 "baseStats":{"hp":45,"attack":49,"defense":49,"speed":45,"spAttack":65,"spDefense":65},
 "types":[{"index":12,"text":"Grass"},{"index":3,"text":"Poison"}],
 "catchRate":45,"baseExp":64,"growthRate":{"index":3,"text":"1,059,860"},
 "effortValues":{"hp":0,"attack":0,"defense":0,"speed":0,"spAttack":1,"spDefense":0},
 "heldItems":[{"index":0,"text":"None"},{"index":0,"text":"None"}],
 "gender":{"genderless":false,"value":31,"female":"12.2%","male":"87.8%"},
 "hatchSteps":5120,"happiness":70,
 "eggGroups":[{"index":0,"text":"Monster"},{"index":6,"text":"Plant"}],
 "abilities":[{"index":65,"text":"Overgrow"},{"index":0,"text":"None"}],
 "runChance":0,"color":{"index":3,"text":"Green"},
 "tms":[6,9,10],"hms":[1,4,6],"game":"Diamond/Pearl"})");

TEST_F(CliRead, ListGivesEveryEntryWithItsRecord)
{
    // The command names no file: the list comes from the program's own species table.
    const auto run = runCli({"list"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = linesOf(run.out);
    // One header line and 498 species, so the species at position p is on line p + 1.
    ASSERT_EQ(lines.size(), 499u);
    EXPECT_EQ(lines[0], "position\tname\trecord\toffset");
    EXPECT_EQ(lines[1], "0\tBulbasaur\t1\t4104");
    // Position and record number part ways where forms are listed beside their species. Deoxys
    // (Attack) sits at 386 but uses record 496, at 4060 + 44 * 496 = 25884, and Turtwig, pushed
    // back to position 389, still uses record 387.
    EXPECT_EQ(lines[387], "386\tDeoxys (Attack)\t496\t25884");
    EXPECT_EQ(lines[390], "389\tTurtwig\t387\t21088");
    EXPECT_EQ(lines[418], "417\tWormadam (Trash)\t500\t26060");
    EXPECT_EQ(lines[498], "497\tArceus\t493\t25752");
}

TEST_F(CliRead, ShowJsonIsWhatTheEditorShows)
{
    // A species can be given by list position or by name in any letter case, and each spelling
    // must give the same entry.
    for (const std::string species : {"0", "Bulbasaur", "bULBASAUR"}) {
        const auto run = runCli({"show", "personal.narc", species, "--json"}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(json::parse(run.out), kBulbasaur) << species;
    }
    const auto arceus = runCli({"show", "--json", "personal.narc", "arceus"}, dir.path());
    ASSERT_EQ(arceus.status, 0) << arceus.err;
    const json shown = json::parse(arceus.out);
    // A genderless species keeps all four keys, with a null value and empty texts, so readers find
    // the same shape for every entry.
    EXPECT_EQ(shown["gender"], json::parse(R"({"genderless":true,"value":null,"female":"",
                                               "male":""})"));
    // Type 200 is outside the list, so it is shown as index -1 with a null text.
    EXPECT_EQ(shown["types"][0], json::parse(R"({"index":-1,"text":null})"));
}

TEST_F(CliRead, ShowTextNamesEveryGroup)
{
    const auto run = runCli({"show", "personal.narc", "Bulbasaur"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = linesOf(run.out);
    // One title line and one line for each of 16 groups.
    ASSERT_EQ(lines.size(), 17u) << run.out;
    EXPECT_EQ(lines[0], "Bulbasaur (position 0, record 1, offset 4104)");
    EXPECT_EQ(lines[1], "Base stats     HP 45  ATK 49  DEF 49  SPD 45  SP. ATK 65  SP. DEF 65");
    EXPECT_EQ(lines[2], "Types          Grass / Poison");
    EXPECT_EQ(lines[8], "Gender         F 12.2%  M 87.8%  (31 of 254)");
    EXPECT_EQ(lines[15], "TMs            TM06 TM09 TM10");
    EXPECT_EQ(lines[16], "HMs            HM01 HM04 HM06");
}

TEST_F(CliRead, ExportJsonHoldsAllEntriesInListOrder)
{
    const auto run = runCli({"export", "personal.narc"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const json all = json::parse(run.out);
    ASSERT_EQ(all.size(), 498u);
    EXPECT_EQ(all[0], kBulbasaur);
    for (std::size_t p = 0; p < all.size(); ++p) {
        // An entry's index in the array is its position. The assertion ends the test at the first
        // mismatch, since one shift would make all the later entries fail too.
        ASSERT_EQ(all[p]["position"], p);
    }
    // Position 386 is a form whose record number, 496, is far from its position, so export and
    // show must both go through the species table to agree.
    const auto one = runCli({"show", "personal.narc", "386", "--json"}, dir.path());
    EXPECT_EQ(all[386], json::parse(one.out));
}

TEST_F(CliRead, ExportCsvHasAHeaderAndOneRowPerEntry)
{
    // Also covers options placed before the operand and the --format=csv spelling with an equals
    // sign.
    const auto run =
        runCli({"export", "-o", "out.csv", "personal.narc", "--format=csv"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    const auto lines = linesOf(test::textOf(dir.path() / "out.csv"));
    ASSERT_EQ(lines.size(), 499u);
    // The 56 characters end in the middle of a column name, so this pins the leading columns and
    // their order without spelling out the whole header.
    EXPECT_EQ(lines[0].substr(0, 56), "position,dex,name,record,offset,baseStats.hp,baseStats.a");
    EXPECT_NE(lines[0].find(",gender.genderless,gender.value,gender.female,gender.male,"),
              std::string::npos);
    // The growth rate holds commas and is therefore quoted. Lists such as the TMs are joined with
    // spaces, which keeps them in one cell without quotes.
    EXPECT_EQ(lines[1],
              "0,1,Bulbasaur,1,4104,45,49,49,45,65,65,12,Grass,3,Poison,45,64,3,"
              "\"1,059,860\",0,0,0,0,1,0,0,None,0,None,false,31,12.2%,87.8%,5120,70,"
              "0,Monster,6,Plant,65,Overgrow,0,None,0,3,Green,6 9 10,1 4 6,Diamond/Pearl");
    EXPECT_NE(lines[498].find("493,25752,45,"), std::string::npos) << lines[498];
    EXPECT_NE(lines[498].find(",-1,,3,Poison,"), std::string::npos) << "no selection";
    // After "true" come three empty cells, for value, female and male, and then the hatch steps.
    EXPECT_NE(lines[498].find(",true,,,,5120,"), std::string::npos) << "no gender";
}

TEST_F(CliRead, ExportRefusesToOverwriteTheDataFile)
{
    const auto before = test::readAll(file);
    // The output path is spelled differently from the data file's, so comparing the two as text
    // would not notice that they are the same file.
    const auto run = runCli({"export", "personal.narc", "-o", "./personal.narc"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("personal.narc"), std::string::npos) << run.err;
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(CliRead, FailuresAndUsageErrors)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string errPart;
    };
    // Status 1 is for a valid command that fails on its data, status 2 for a command line that
    // cannot be understood. "498" is one past the last position.
    const std::vector<Case> cases = {
        {{"show", "personal.narc", "Missingno"}, 1, "personal.narc: no species \"Missingno\""},
        {{"show", "personal.narc", "498"}, 1, "no species \"498\""},
        {{"show", "absent.narc", "0"}, 1, "absent.narc"},
        {{"check", "absent.narc"}, 1, "absent.narc"},
        {{}, 2, "no command"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"show", "personal.narc"}, 2, "FILE SPECIES"},
        {{"show", "personal.narc", "0", "--colour"}, 2, "unknown option"},
        {{"list", "--json"}, 2, "takes no option --json"},
        {{"export", "personal.narc", "--format", "xml"}, 2, "json or csv"},
        {{"export", "personal.narc", "-o"}, 2, "needs a value"},
    };
    for (const Case& c : cases) {
        const auto run = runCli(c.args, dir.path());
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // Only failures with status 1 are held to a single line; usage errors may print more.
        if (c.status == 1) {
            EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        }
    }
}

TEST_F(CliRead, OutputThatCannotBeWrittenIsAFailure)
{
    // /dev/full takes the output and refuses every byte of it.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"},
                                                 {"show", "personal.narc", "0", "--json"},
                                                 {"export", "personal.narc"}}) {
        // The last argument is where the run's standard output goes. Short output can sit in a
        // buffer until the final flush, so the failure may appear only there and must still reach
        // the exit status.
        const auto run = runCli(args, dir.path(), {}, "/dev/full");
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
    }
}

TEST_F(CliRead, CheckTellsTheExpectedArchiveFromOtherFiles)
{
    const auto good = runCli({"check", "personal.narc"}, dir.path());
    EXPECT_EQ(good.status, 0) << good.err;
    auto bytes = test::readAll(file);
    // The size and all other bytes stay the same, so check has to look at the content to tell this
    // file apart.
    bytes[0] = 'X';
    test::writeBytes(dir.path() / "other.narc", bytes);
    const auto bad = runCli({"check", "other.narc"}, dir.path());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("other.narc: "), std::string::npos) << bad.err;
    EXPECT_EQ(linesOf(bad.err).size(), 1u);
}

// Needs no archive, so it does without the fixture. Help that was asked for goes to standard
// output with status 0, unlike a usage error.
TEST(CliHelp, PrintsUsage)
{
    test::TempDir dir;
    const auto run = runCli({"--help"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: morvane-cli"), std::string::npos);
}

} // namespace
} // namespace morvane
