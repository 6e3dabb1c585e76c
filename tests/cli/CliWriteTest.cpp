// morvane-cli's commands that write: set, import, make-sample.
#include "EditorTestSupport.h"
#include "RunCli.h"
#include "SpeciesTable.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace morvane {
namespace {

using nlohmann::json;
using test::linesOf;
using test::runCli;
using test::withBytes;

// Runs the writing commands on a small archive in a folder of its own. Record 1 is Bulbasaur at
// position 0, and record 2 is Ivysaur at position 1, made genderless. The bytes as first written
// are kept in before, so a test can tell a refused command from one that wrote.
class CliWrite : public ::testing::Test
{
protected:
    // file is built from dir, which works because dir is declared first; members are initialised
    // in the order of their declaration. The CLI runs inside dir and reaches the same archive as
    // personal.narc.
    CliWrite() : file(dir.path() / "personal.narc")
    {
        RecordBytes genderless = test::bulbasaurRecord();
        // Byte 16 holds the gender ratio, and 255 marks a species without gender. Ratios therefore
        // end at 254.
        genderless[16] = 255;
        test::writeNarc(file, {{1, test::bulbasaurRecord()}, {2, genderless}});
        before = test::readAll(file);
    }

    // Compares the whole archive, so a stray write outside the species' own record is caught too.
    void expectUnchanged() { EXPECT_EQ(test::readAll(file), before); }

    void writeText(const std::string& name, const std::string& text)
    {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }

    test::TempDir dir;
    std::filesystem::path file;
    std::vector<std::uint8_t> before;
};

// Enters one value for many kinds of field in a single call: numbers, names in any case, list
// indexes, check boxes, and values beyond their limits. It then compares the complete record, so a
// byte disturbed by a neighbouring field shows up.
TEST_F(CliWrite, SetEntersValuesAsTypingWouldAndSaves)
{
    const auto run = runCli({"set",
                             "personal.narc",
                             "bulbasaur",
                             "hp=300",
                             "spDefense=7",
                             "ev.speed=2",
                             "type2=FIRE",
                             "item1=king's rock",
                             "item2=464",
                             "growthRate=600,000",
                             "eggGroup1=No eggs",
                             "ability2=Stench",
                             "hatchSteps=5248",
                             "color=egg",
                             "gender=254",
                             "tm01=0",
                             "tm06=0",
                             "tm08=1",
                             "hm08=1",
                             "catchRate=",
                             "runChance=1000"},
                            dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Some bytes are packed. Item 464 is 0x01D0, stored low byte first in 14 and 15. Hatch steps
    // are stored in units of 256: 5248 / 256 gives 20, which reads back as 5120. Speed has the top
    // two bits of byte 10, so 2 becomes 0x80. Machines are one bit each from byte 28: tm08 is bit
    // 7 there, and hm08, the 100th machine, is bit 3 of byte 40.
    const RecordBytes expected = withBytes({{0, 255},
                                            {5, 7},
                                            {7, 10},
                                            {8, 0},
                                            {10, 0x80},
                                            {11, 0x01},
                                            {12, 221},
                                            {14, 0xD0},
                                            {15, 0x01},
                                            {16, 254},
                                            {17, 20},
                                            {19, 1},
                                            {20, 15},
                                            {23, 1},
                                            {24, 255},
                                            {25, 10},
                                            {28, 0x80},
                                            {40, 0x0A}},
                                           test::bulbasaurRecord());
    EXPECT_EQ(test::readRecord(file, 1), expected);
    const auto notes = linesOf(run.err);
    // Only values stored differently from what was typed are noted, in the order of the
    // assignments. An empty number counts as 0 and is noted as well; names and exact numbers pass
    // without a word.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "morvane-cli: personal.narc: Bulbasaur: hp=300 became 255",
                         "morvane-cli: personal.narc: Bulbasaur: hatchSteps=5248 became 5120",
                         "morvane-cli: personal.narc: Bulbasaur: catchRate= became 0",
                         "morvane-cli: personal.narc: Bulbasaur: runChance=1000 became 255"}));
}

TEST_F(CliWrite, SetTakesNumbersByTheirValueWhateverTheirLength)
{
    // Zeros in front change nothing; more digits than the box takes are above its limit, so
    // the value is clamped rather than cut short into another number.
    struct Case
    {
        std::string assignment;
        // Index of the checked byte within the species' record.
        int offset;
        int stored;
        std::string became; // empty: accepted as given
    };
    // The limits come from the storage: 3 for the two bits of ev.hp, and 254 for gender because
    // 255 means genderless. For hatchSteps the byte is 255 and the note shows it in steps, 255 *
    // 256 = 65280.
    const std::vector<Case> cases = {
        {"happiness=0045", 18, 45, ""},
        {"runChance=000", 24, 0, ""},
        {"hp=1000", 0, 255, "255"},
        {"ev.hp=10", 10, 0x03, "3"},
        {"hatchSteps=100000", 17, 255, "65280"},
        {"gender=0000", 16, 0, ""},
        {"gender=0100", 16, 100, ""},
        {"gender=99999", 16, 254, "254"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh record, so a value left by the previous one cannot make it
        // pass.
        test::writeNarc(file, {{1, test::bulbasaurRecord()}});
        const auto run = runCli({"set", "personal.narc", "0", c.assignment}, dir.path());
        ASSERT_EQ(run.status, 0) << c.assignment << ": " << run.err;
        EXPECT_EQ(test::readRecord(file, 1)[static_cast<std::size_t>(c.offset)], c.stored)
            << c.assignment;
        // The exact comparison also requires stderr to stay empty when the value is accepted as
        // given.
        EXPECT_EQ(run.err, c.became.empty() ? std::string()
                                            : "morvane-cli: personal.narc: Bulbasaur: " +
                                                  c.assignment + " became " + c.became + "\n");
    }
}

// Covers values the field cannot take at all, as opposed to numbers that are merely too large and
// get clamped. A sign, a space, a letter or a decimal point is refused, and so is a name or index
// outside its list, such as type 18 when the last is 17.
TEST_F(CliWrite, SetRefusesValuesTypingWouldDropAndWritesNothing)
{
    struct Case
    {
        std::string assignment;
        std::string errPart;
    };
    const std::vector<Case> cases = {
        {"hp=12a", "hp=12a: the field takes digits only"},
        {"hp=-5", "digits only"},
        {"hp= 5", "digits only"},
        {"ev.hp=+1", "digits only"},
        {"type1=Wood", "no such entry"},
        {"type1=18", "no such entry"},
        {"color=-1", "no such entry"},
        {"tm05=2", "give 1 to check"},
        {"gender=1.5", "digits only"},
    };
    for (const Case& c : cases) {
        // The valid hp=100 comes first on purpose: if assignments were saved one by one, it would
        // reach the file before the bad one is met, and expectUnchanged would fail.
        const auto run = runCli({"set", "personal.narc", "0", "hp=100", c.assignment}, dir.path());
        EXPECT_EQ(run.status, 1) << c.assignment;
        EXPECT_NE(run.err.find("personal.narc: Bulbasaur: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        expectUnchanged();
    }
    // A species without gender takes a ratio, but only as digits.
    const auto genderless = runCli({"set", "personal.narc", "Ivysaur", "gender=1x"}, dir.path());
    // Ivysaur is genderless in this fixture, so this goes from no ratio to a typed one, where the
    // same digits rule has to hold.
    EXPECT_EQ(genderless.status, 1);
    EXPECT_NE(genderless.err.find("digits only"), std::string::npos) << genderless.err;
    expectUnchanged();
}

TEST_F(CliWrite, SetRefusesBothAbilitiesNone)
{
    // Bulbasaur's second ability is already none in the test record, so clearing the first leaves
    // none at all.
    const auto run = runCli({"set", "personal.narc", "0", "ability1=none"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("You need to set at least one ability!"), std::string::npos) << run.err;
    expectUnchanged();
    // Choosing another ability at the same time is fine.
    EXPECT_EQ(runCli({"set", "personal.narc", "0", "ability1=0", "ability2=1"}, dir.path()).status,
              0);
    EXPECT_EQ(test::readRecord(file, 1)[22], 0);
    EXPECT_EQ(test::readRecord(file, 1)[23], 1);
}

// Errors in the command line itself end with status 2, unlike a refused value, which ends with 1.
// Both leave the archive alone.
TEST_F(CliWrite, SetUsageErrorsWriteNothing)
{
    // In turn: no equals sign, no field name, an unknown field, no species, and an option set does
    // not take. The first element spells out its type because the element type of the braced list
    // cannot be deduced from nested braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", "personal.narc", "0", "speed"},
          {"set", "personal.narc", "0", "=5"},
          {"set", "personal.narc", "0", "sped=5"},
          {"set", "personal.narc"},
          {"set", "personal.narc", "0", "hp=5", "--json"}}) {
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, 2) << run.err;
        expectUnchanged();
    }
}

// An archive that fails the layout check is left alone, and the error names the option that
// overrides it.
TEST_F(CliWrite, SetChecksTheLayoutUnlessForced)
{
    auto bytes = before;
    bytes[0] = 'X'; // not a NARC header
    test::writeBytes(file, bytes);
    const auto refused = runCli({"set", "personal.narc", "0", "hp=1"}, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    // Compared with the damaged bytes, not with before: the refusal must not repair the header
    // either.
    EXPECT_EQ(test::readAll(file), bytes);

    const auto forced = runCli({"set", "--force", "personal.narc", "0", "hp=1"}, dir.path());
    EXPECT_EQ(forced.status, 0) << forced.err;
    // Byte 0 is hp, so the forced edit reached the right record in spite of the damaged header.
    EXPECT_EQ(test::readRecord(file, 1)[0], 1);
}

// A set without assignments still loads the entry and saves it. Reading and writing a record
// therefore have to be exact inverses, or merely opening a species would alter it.
TEST_F(CliWrite, SetOfNothingKeepsEveryByte)
{
    std::map<int, RecordBytes> records;
    // Fills each member with its own varied values, so a field lost on the way or a record saved
    // in the wrong place changes the bytes.
    for (int r = 0; r < kDiamondPearlMembers; ++r) {
        records[r] = test::variedRecord(r, 7);
    }
    test::writeNarc(file, records);
    const auto expected = test::readAll(file);
    // Spot checks by position, including the first species, 0, and the last, 497. These are not
    // record numbers: position 497 is stored in record 493.
    for (const int p : {0, 385, 386, 388, 389, 416, 417, 497}) {
        const auto run = runCli({"set", "personal.narc", std::to_string(p)}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        // An ASSERT, since a first wrong save would stay in the file and make the positions after
        // it fail as well. The message names the species at fault.
        ASSERT_EQ(test::readAll(file), expected) << speciesTable()[std::size_t(p)].name;
    }
    // All 498 through the same path: importing the export enters nothing and saves each entry.
    ASSERT_EQ(runCli({"export", "personal.narc", "-o", "all.json"}, dir.path()).status, 0);
    const auto run = runCli({"import", "personal.narc", "all.json"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // A value that import had to clamp would leave a note here, even if the bytes came out the
    // same.
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(test::readAll(file), expected);
}

// Export and import have to agree in both formats, also for the genderless Ivysaur of the fixture,
// whose gender must not turn into a ratio on the way.
TEST_F(CliWrite, ImportOfAnExportChangesNothing)
{
    for (const std::string format : {"json", "csv"}) {
        const std::string out = "all." + format;
        ASSERT_EQ(
            runCli({"export", "personal.narc", "--format", format, "-o", out}, dir.path()).status,
            0);
        const auto run = runCli({"import", "personal.narc", out}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        expectUnchanged();
    }
}

// Edits an export in the ways a user might and checks that only the edited fields reach the
// records. Small files that leave out most fields follow, once as CSV and once through stdin.
TEST_F(CliWrite, ImportAppliesChangedFieldsSpeciesBySpecies)
{
    const auto exported = runCli({"export", "personal.narc"}, dir.path());
    // The export is an array in position order, so all[0] is Bulbasaur and all[497] is Arceus.
    json all = json::parse(exported.out);
    all[0]["baseStats"]["hp"] = 300;
    // A null index leaves the choice to the text, which is matched without regard to case.
    all[0]["types"][1] = {{"index", nullptr}, {"text", "water"}};
    all[0]["types"][0]["text"] = "fire"; // a spreadsheet edit: the text changed, the index not
    // The list replaces the whole set of machines: those not named are cleared, and the empty hms
    // array below clears every HM.
    all[0]["tms"] = json::array({1, 92});
    all[0]["hms"] = json::array();
    // The reverse of the type edit above: here the index changed and the text did not, so the
    // index counts.
    all[1]["abilities"][0]["index"] = 1;
    all[497]["gender"]["value"] = 0;
    writeText("edit.json", all.dump());
    const auto run = runCli({"import", "personal.narc", "edit.json"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "morvane-cli: personal.narc: Bulbasaur: hp=300 became 255\n");
    // Fire is 10 and water 11 in bytes 6 and 7. tm01 is bit 0 of byte 28. tm92 has index 91, and
    // 91 = 11 * 8 + 3, so it is bit 3 of byte 39, 0x08. Bytes 29 and 40 drop to 0 because their
    // machines are no longer listed.
    RecordBytes bulbasaur =
        withBytes({{0, 255}, {6, 10}, {7, 11}, {28, 0x01}, {29, 0}, {39, 0x08}, {40, 0}},
                  test::bulbasaurRecord());
    EXPECT_EQ(test::readRecord(file, 1), bulbasaur);
    EXPECT_EQ(test::readRecord(file, 2)[22], 1);
    EXPECT_EQ(test::readRecord(file, 493)[16], 0);

    // As a spreadsheet saves it: with a byte order mark and CRLF line ends.
    writeText("edit.csv", "\xEF\xBB\xBFposition,name,happiness\r\n1,Ivysaur,12\r\n");
    const auto csv = runCli({"import", "personal.narc", "edit.csv"}, dir.path());
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Columns missing from the file leave their fields alone, so three columns are enough to
    // change the happiness in byte 18.
    EXPECT_EQ(test::readRecord(file, 2)[18], 12);

    // A partial object through stdin, named by species.
    const auto partial =
        runCli({"import", "personal.narc", "-"}, dir.path(), R"({"name":"ARCEUS","happiness":9})");
    // The single object needs neither an array around it nor a position: the name finds the
    // species, whatever its case.
    ASSERT_EQ(partial.status, 0) << partial.err;
    EXPECT_EQ(test::readRecord(file, 493)[18], 9);
}

// One bad entry stops the whole import. The cases cover refused values, malformed tables, unknown
// or repeated columns, and species named twice.
TEST_F(CliWrite, ImportWritesNothingWhenAnyEntryIsRefused)
{
    const std::string header = "position,name,baseStats.hp,abilities.0.index,abilities.1.index\n";
    struct Case
    {
        std::string csv;
        std::string errPart;
    };
    // In several cases Bulbasaur's row is valid and would set hp to 99, so saving species by
    // species would show up in the archive. Ivysaur with 0,0 as abilities breaks the same rule
    // that set enforces.
    const std::vector<Case> cases = {
        {header + "0,Bulbasaur,99,65,0\n1,Ivysaur,abc,65,0\n",
         "Ivysaur (row 3, baseStats.hp): hp=abc: the field takes digits only"},
        {header + "0,Bulbasaur,99,65,0\n1,Ivysaur,60,0,0\n", "at least one ability"},
        {header + "0,Ivysaur,99,65,0\n", "position 0 is not Ivysaur"},
        {header + "0,Bulbasaur,99\n", "row 2 (Bulbasaur) has 3 cells"},
        {"position,hp\n0,\"5\n", "inside a quoted cell"},
        // A column the export does not have would otherwise be skipped without a word.
        {"position,hp\n0,99\n", "\"hp\" is not a column of the export"},
        {"position,types.2.index\n0,1\n", "\"types.2.index\" is not a column of the export"},
        {"position,position\n0,0\n", "the column \"position\" comes twice"},
        // Both rows would be planned from the record as read: the second would undo the first.
        {"position,happiness\n1,5\n1,7\n", "Ivysaur comes twice"},
        {"name,happiness\nIvysaur,5\nivysaur,5\n", "Ivysaur comes twice"},
        // A text that is not UTF-8 is refused as a whole, the line shown with U+FFFD.
        {"position,game\n0,\xB2\n",
         "is not UTF-8 text: line 2 holds a byte that is not (0,\xEF\xBF\xBD)"},
    };
    for (const Case& c : cases) {
        writeText("edit.csv", c.csv);
        const auto run = runCli({"import", "personal.narc", "edit.csv"}, dir.path());
        EXPECT_EQ(run.status, 1) << c.csv;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // With just one thing refused, the message is a single line without the heading and list
        // that several refusals get.
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        expectUnchanged();
    }
    // In turn: machine 93 when the last is 92, a key in the wrong case, a text where an array
    // belongs, and a number where an object belongs. The commented cases follow. The last names
    // Ivysaur once by position and once by name, which still counts as twice.
    for (const std::string json :
         {R"([{"position":0,"baseStats":{"hp":1}},{"position":1,"tms":[93]}])",
          R"([{"position":0,"baseStats":{"hp":1}},{"position":1,"baseStats":{"HP":1}}])",
          R"({"position":0,"types":"Fire"})", R"({"position":0,"baseStats":45})",
          // Ivysaur has no gender here: giving it one needs its ratio.
          R"({"position":1,"gender":{"genderless":false}})",
          // An index and a text that disagree with each other and with what is shown: which
          // one was meant is unknown.
          R"({"position":0,"types":[{"index":1,"text":"Fire"}]})",
          R"([{"position":1,"baseStats":{"hp":9}},{"name":"IVYSAUR","happiness":3}])"}) {
        writeText("edit.json", json);
        const auto run = runCli({"import", "personal.narc", "edit.json"}, dir.path());
        EXPECT_EQ(run.status, 1) << json;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        expectUnchanged();
    }
}

// Gender is one byte for two things, the ratio and the lack of one. The cases cross between them
// in both directions, through set and through import, and expect no other byte to change.
TEST_F(CliWrite, GenderlessIsSetAndTakenAwayByTheGenderField)
{
    struct Case
    {
        std::vector<std::string> args;
        // Record number in the archive: 1 for Bulbasaur and 2 for Ivysaur, one more than their
        // positions.
        int record;
        int genderByte;
        std::string change; // the line on stdout
    };
    const std::vector<Case> cases = {
        {{"set", "personal.narc", "Bulbasaur", "gender=GENDERLESS"},
         1,
         255,
         "Bulbasaur: gender: 31 \u2192 genderless"},
        {{"set", "personal.narc", "Ivysaur", "gender=127"},
         2,
         127,
         "Ivysaur: gender: genderless \u2192 127"},
        {{"set", "personal.narc", "Ivysaur", "gender=0300"},
         2,
         254,
         "Ivysaur: gender: genderless \u2192 254"},
    };
    for (const Case& c : cases) {
        // Each case writes the archive, so it is put back first; otherwise Ivysaur would already
        // have a ratio when the third case starts.
        test::writeBytes(file, before);
        const auto run = runCli(c.args, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.change + "\n");
        auto expected = before;
        // Records are 44 bytes long and record 0 starts at 4060 in this archive, so the gender
        // byte of record 1 is at 4060 + 44 + 16 = 4120 and that of record 2 at 4164.
        expected[static_cast<std::size_t>(4060 + 44 * c.record + 16)] =
            static_cast<std::uint8_t>(c.genderByte);
        EXPECT_EQ(test::readAll(file), expected) << "only the gender byte changes";
    }
    // Import follows the same rule: a differing flag takes the gender away or gives the ratio.
    for (const auto& [text, genderByte] :
         {std::pair<std::string, int>{R"({"position":0,"gender":{"genderless":true}})", 255},
          {R"({"position":1,"gender":{"genderless":false,"value":64}})", 64}}) {
        test::writeBytes(file, before);
        writeText("edit.json", text);
        const auto run = runCli({"import", "personal.narc", "edit.json"}, dir.path());
        ASSERT_EQ(run.status, 0) << text << run.err;
        // Works out the record from the JSON text: position 0 is record 1, and the only other case
        // here, position 1, is record 2.
        const int record = text.find("\"position\":0") != std::string::npos ? 1 : 2;
        auto expected = before;
        expected[static_cast<std::size_t>(4060 + 44 * record + 16)] =
            static_cast<std::uint8_t>(genderByte);
        EXPECT_EQ(test::readAll(file), expected) << text;
    }
}

// The sample has to pass the program's own check and export with usable values for all 498
// species. An existing file of the same name is refused rather than replaced.
TEST_F(CliWrite, MakeSampleWritesALoadableArchiveAndNeverOverwrites)
{
    const auto made = runCli({"make-sample", "sample.narc"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(runCli({"check", "sample.narc"}, dir.path()).status, 0);
    const json all = json::parse(runCli({"export", "sample.narc"}, dir.path()).out);
    // An ASSERT, because the comparison after the loop indexes the first two species.
    ASSERT_EQ(all.size(), 498u);
    for (const json& species : all) {
        for (const char* pair : {"types", "heldItems", "eggGroups", "abilities"}) {
            // get<int> throws on a null index, so a value without an entry in its list fails here
            // just as a negative one does.
            EXPECT_GE(species[pair][0]["index"].get<int>(), 0) << species["name"] << pair;
            EXPECT_GE(species[pair][1]["index"].get<int>(), 0) << species["name"] << pair;
        }
        EXPECT_GE(species["growthRate"]["index"].get<int>(), 0);
        EXPECT_GE(species["color"]["index"].get<int>(), 0);
        // Index 0 is no ability, and set refuses a species with none. A sample species without a
        // first ability could become impossible to edit.
        EXPECT_NE(species["abilities"][0]["index"], 0) << species["name"];
    }
    EXPECT_NE(all[0], all[1]) << "values differ between species";

    const auto sample = test::readAll(dir.path() / "sample.narc");
    const auto again = runCli({"make-sample", "sample.narc"}, dir.path());
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("sample.narc: the file exists"), std::string::npos) << again.err;
    // The error alone does not prove that the file was kept, so the bytes are compared as well.
    EXPECT_EQ(test::readAll(dir.path() / "sample.narc"), sample);
    // The same refusal protects an archive that make-sample did not create itself.
    EXPECT_EQ(runCli({"make-sample", "personal.narc"}, dir.path()).status, 1);
    expectUnchanged();
    // The missing folder is not created; the error passes on the system's own reason.
    const auto nowhere = runCli({"make-sample", "no-such-folder/sample.narc"}, dir.path());
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("cannot create the file: No such file or directory"),
              std::string::npos)
        << nowhere.err;
}

} // namespace
} // namespace morvane
