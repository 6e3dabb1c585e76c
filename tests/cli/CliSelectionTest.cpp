// morvane-cli's species selections: dex:N and #N wherever a SPECIES is taken, and the
// selections of `set` (all, ranges, lists, --where), checked whole before anything is written.
#include "EditorTestSupport.h"
#include "RunCli.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace morvane {
namespace {

using test::linesOf;
using test::runCli;
using test::withBytes;

// 96 = 12 * 8, so the flag is in the thirteenth byte of the flags, which makes byte 28 the first
// of them.
constexpr int kHm05Byte = 40; // HM05 is flag 96: bit 0 of byte 40
// These are list positions, not dex or record numbers: Arceus is at 497 but uses record 493.
constexpr int kSandshrew = 26, kDugtrio = 50, kArceus = 497;

// Turns a list position into the record number that file offsets are built from. The position must
// be within the species table; nothing here checks it.
int recordOf(int position)
{
    return speciesTable()[static_cast<std::size_t>(position)].recordNumber;
}

// Almost all records are alike, with three that differ in chosen fields, so the result of each
// filter can be worked out by hand. Tests compare the whole file with before or with withHm05.
class CliSelection : public ::testing::Test
{
protected:
    CliSelection() : file(dir.path() / "personal.narc")
    {
        // Every record Bulbasaur's (Grass/Poison, Overgrow, Monster/Plant, HM05 clear), but:
        std::map<int, RecordBytes> records;
        // Records 0 to 500, since forms use numbers past Arceus's 493; the highest is 500,
        // Wormadam (Trash).
        for (int r = 0; r < 501; ++r) {
            records[r] = test::bulbasaurRecord();
        }
        // Sandshrew Ground/Ground with Sand Veil (8) second; Dugtrio Ground second, egg group
        // entry 4 second and growth rate 0; Arceus with no ability but Sand Veil second.
        records[recordOf(kSandshrew)] = withBytes({{6, 4}, {7, 4}, {23, 8}}, records[1]);
        // Byte 21 stores 5 for entry 4 of the egg group list, and --where eggGroup=4 below takes
        // the entry, not the stored byte. Growth rate 0 is the one shown as 1,000,000.
        records[recordOf(kDugtrio)] = withBytes({{7, 4}, {21, 5}, {19, 0}}, records[1]);
        // With the first ability empty, this is the one record that clearing the second would
        // leave with none. The ability2=None case below depends on that.
        records[recordOf(kArceus)] = withBytes({{22, 0}, {23, 8}}, records[1]);
        test::writeNarc(file, records);
        before = test::readAll(file);
    }

    // The file as it should be after HM05 was set for these list positions.
    std::vector<std::uint8_t> withHm05(const std::vector<int>& positions) const
    {
        auto bytes = before;
        for (const int p : positions) {
            // For Bulbasaur, record 1, the byte is at 4060 + 44 + 40 = 4144. OR sets the one bit
            // and keeps the other flags in that byte.
            bytes[static_cast<std::size_t>(4060 + 44 * recordOf(p) + kHm05Byte)] |= 1;
        }
        return bytes;
    }

    // Declared ahead of file, which is initialised from this folder's path.
    test::TempDir dir;
    std::filesystem::path file;
    std::vector<std::uint8_t> before;
};

// Both ends are included; a last below first gives an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> positions;
    for (int p = first; p <= last; ++p) {
        positions.push_back(p);
    }
    return positions;
}

TEST_F(CliSelection, SetWritesHm05ForExactlyTheSelectedSpecies)
{
    struct Case
    {
        std::vector<std::string> selection; // the SPECIES operand and any --where options
        std::vector<int> positions;
    };
    // Dex numbers are converted to positions: dex 413 is at 413 - 1 + 3 = 415, because three extra
    // Deoxys forms come before it. Repeated --where options must all hold, so Dugtrio (no Sand
    // Veil) and Arceus (no Ground) both drop out of the last case. The commas in 1,000,000 do not
    // split the value.
    const std::vector<Case> cases = {
        {{"all"}, range(0, 497)},
        {{"ALL"}, range(0, 497)},
        {{"dex:1-151"}, range(0, 150)},
        {{"0-9"}, range(0, 9)},
        {{"5-5"}, {5}},
        {{"pikachu,raichu"}, {24, 25}},
        {{"raichu,Pikachu,25"}, {24, 25}}, // in list order, each once
        {{"dex:386"}, {385}},              // Deoxys: its first form
        {{"#386"}, {385}},
        {{"dex:413"}, {415}},                         // Wormadam (Plant)
        {{"#441"}, {445}},                            // Chatot
        {{"dex:386-387"}, {385, 386, 387, 388, 389}}, // the forms of a range come along
        {{"0-2,dex:25,Deoxys (Speed)"}, {0, 1, 2, 24, 388}},
        {{"all", "--where", "type=Ground"}, {kSandshrew, kDugtrio}},
        {{"all", "--where", "type=4"}, {kSandshrew, kDugtrio}},
        {{"0-30", "--where", "TYPE=ground"}, {kSandshrew}},
        {{"all", "--where", "ability=Sand Veil"}, {kSandshrew, kArceus}},
        {{"all", "--where", "eggGroup=4"}, {kDugtrio}},
        {{"all", "--where", "growthRate=1,000,000"}, {kDugtrio}},
        {{"all", "--where", "type=Ground", "--where", "ability=sand veil"}, {kSandshrew}},
    };
    for (const Case& c : cases) {
        // Every case starts with HM05 clear everywhere; otherwise species set by an earlier case
        // would be missing from the list of changes.
        test::writeBytes(file, before);
        std::vector<std::string> args = {"set", "personal.narc", c.selection[0], "hm05=1"};
        args.insert(args.end(), c.selection.begin() + 1, c.selection.end());
        const auto run = runCli(args, dir.path());
        ASSERT_EQ(run.status, 0) << c.selection[0] << ": " << run.err;
        // Comparing the whole file catches a species written by mistake as well as one left out.
        EXPECT_EQ(test::readAll(file), withHm05(c.positions)) << c.selection[0];
        std::vector<std::string> changes;
        for (const int p : c.positions) {
            changes.push_back(std::string(speciesTable()[std::size_t(p)].name) +
                              ": hm05: 0 \u2192 1");
        }
        EXPECT_EQ(linesOf(run.out), changes) << c.selection.back();
    }
}

TEST_F(CliSelection, RecordsThatWouldNotChangeAreNotWrittenNorListed)
{
    ASSERT_EQ(runCli({"set", "personal.narc", "0-3", "hm05=1"}, dir.path()).status, 0);
    const auto run = runCli({"set", "personal.narc", "0-5", "hm05=1"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Positions 0 to 3 already have the flag from the first run, so only 4 and 5 are listed.
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"Charmeleon: hm05: 0 \u2192 1",
                                                          "Charizard: hm05: 0 \u2192 1"}));
    EXPECT_EQ(test::readAll(file), withHm05(range(0, 5)));
    // Nothing to change at all: nothing listed, nothing written, success.
    const auto again = runCli(
        {"set", "personal.narc", "all", "--where", "type=Ground", "type1=Ground", "type2=ground"},
        dir.path());
    EXPECT_EQ(again.status, 0) << again.err;
    // Sandshrew is already Ground twice and is not listed. Dugtrio is Grass/Ground, so only its
    // first type changes.
    EXPECT_EQ(again.out, "Dugtrio: type1: Grass \u2192 Ground\n");
}

TEST_F(CliSelection, RefusedSelectionsAndValuesWriteNothing)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string errPart;
    };
    // 498 and 494 are each one past the last valid number, for positions and dex numbers. A
    // well-formed filter that matches no species is an error, not a silent success, while an
    // unknown filter key is a usage error with status 2.
    const std::vector<Case> cases = {
        {{"10-5", "hm05=1"}, 1, "\"10-5\" is no range of list positions"},
        {{"0-498", "hm05=1"}, 1, "\"0-498\" is no range of list positions"},
        {{"dex:0-3", "hm05=1"}, 1, "no range of dex numbers"},
        {{"dex:1-494", "hm05=1"}, 1, "no range of dex numbers"},
        {{"#5-1", "hm05=1"}, 1, "no range of dex numbers"},
        {{"dex:0", "hm05=1"}, 1, "no species \"dex:0\""},
        {{"#494", "hm05=1"}, 1, "no species \"#494\""},
        {{"dex:pikachu", "hm05=1"}, 1, "no species \"dex:pikachu\""},
        {{"pikachu,missingno", "hm05=1"}, 1, "no species \"missingno\""},
        {{"pikachu,", "hm05=1"}, 1, "no species \"\""},
        {{"1--5", "hm05=1"}, 1, "no species \"1--5\""},
        {{"all", "hm05=2"}, 1, "Bulbasaur: hm05=2"},
        {{"all", "--where", "type=Plasma", "hm05=1"}, 1, "no such entry"},
        {{"all", "--where", "type=Fire", "hm05=1"}, 1, "passes --where. Nothing was written."},
        // Refused for the last species only, after 497 that were fine.
        {{"all", "ability2=None"}, 1, "Arceus: You need to set at least one ability!"},
        {{"all", "--where", "colour=Red", "hm05=1"}, 2, "--where takes type="},
        {{"all", "--where", "hm05=1"}, 2, "--where takes type="},
        {{"all", "--where"}, 2, "--where needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"set", "personal.narc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // The file is not restored between cases, so after one unwanted write every later
        // comparison would fail too; the assertion stops at the command that caused it.
        ASSERT_EQ(test::readAll(file), before) << c.args[0];
    }
}

TEST_F(CliSelection, ShowTakesDexNumbers)
{
    // A bare number is a position and a prefixed one a dex number: 441 - 1 plus the five extra
    // forms of Deoxys and Wormadam gives 445.
    for (const std::string species : {"dex:441", "#441", "DEX:441", "445", "chatot"}) {
        const auto run = runCli({"show", "personal.narc", species, "--json"}, dir.path());
        ASSERT_EQ(run.status, 0) << species << run.err;
        const auto shown = nlohmann::json::parse(run.out);
        EXPECT_EQ(shown["name"], "Chatot") << species;
        EXPECT_EQ(shown["position"], 445) << species;
    }
    // A selection is for set only.
    const auto run = runCli({"show", "personal.narc", "0-3"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no species \"0-3\""), std::string::npos) << run.err;
}

} // namespace
} // namespace morvane
