// Seeing what changes: set and import with --dry-run, import's list of changes and its
// summary, and diff of two files (images or lone files) with diff(1)'s exit status.
#include "EditorTestSupport.h"
#include "GameImages.h"
#include "RunCli.h"
#include "SampleArchive.h"
#include "SpeciesTable.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace morvane {
namespace {

using nlohmann::json;
using test::linesOf;
using test::runCli;

// Each test starts in its own temporary folder with two byte-identical archives. Tests edit one
// through the command line and keep the other as the reference, so whatever a diff of the two
// reports comes from the test's own edits.
class CliPreview : public ::testing::Test
{
protected:
    CliPreview()
    {
        write("a.narc", cli::sampleArchive());
        write("b.narc", cli::sampleArchive());
    }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(dir.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    void writeText(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is
        // wholly on disk before a later command reads it.
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }

    std::vector<std::uint8_t> bytesOf(const std::string& name)
    {
        return test::readAll(dir.path() / name);
    }

    // Makes a real, writing edit that prepares a file for a later diff. A failed run is reported
    // but does not stop the test, so the diff checks after it may fail as well.
    test::CliRun set(const std::string& file, std::vector<std::string> edits)
    {
        std::vector<std::string> args = {"set", file};
        args.insert(args.end(), edits.begin(), edits.end());
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }

    test::TempDir dir;
};

// A dry run prints what the real run prints and writes nothing; the real run then writes what
// the dry run listed.
TEST_F(CliPreview, DryRunsListTheChangesAndWriteNothing)
{
    // The entries stand in the reverse of list order, pick their species once by name and once by
    // position, and give a type once by index and once by text. Index 16 and "Dragon" must both
    // end up as Dragon.
    writeText("edit.json", R"([{"name":"Pikachu","baseStats":{"speed":120}},
                               {"position":5,"types":[{"index":16},{"text":"Dragon"}]}])");
    struct Case
    {
        const char* label;
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // The lines of each case must be written in alphabetical order, because they are compared with
    // a sorted list. hp=300 shows a value above the byte's range being held at 255, and import's
    // 496 unchanged species are the 498 of the list less the 2 edited.
    const std::vector<Case> cases = {
        {"set one field",
         {"set", "a.narc", "pikachu", "speed=120"},
         {"Pikachu: speed: 96 \u2192 120"}},
        {"set a selection",
         {"set", "a.narc", "0-1", "hp=300"},
         {"Bulbasaur: hp: 127 \u2192 255", "Ivysaur: hp: 111 \u2192 255"}},
        {"import",
         {"import", "a.narc", "edit.json"},
         {"Charizard: type1: Ground \u2192 Dragon", "Charizard: type2: Flying \u2192 Dragon",
          "Pikachu: speed: 96 \u2192 120", "3 values changed in 2 species; 496 species unchanged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Taken anew in each round and put back at the end of it, so every case edits the same
        // starting bytes. It also serves as the "before" side of the diff below.
        const auto untouched = bytesOf("a.narc");
        std::vector<std::string> dry = c.args;
        dry.push_back("--dry-run");
        const auto preview = runCli(dry, dir.path());
        ASSERT_EQ(preview.status, 0) << preview.err;
        EXPECT_EQ(bytesOf("a.narc"), untouched);
        const auto real = runCli(c.args, dir.path());
        ASSERT_EQ(real.status, 0) << real.err;
        // Both output streams must match between the two runs, so a preview can be trusted as the
        // list of what the real run does.
        EXPECT_EQ(preview.out, real.out);
        EXPECT_EQ(preview.err, real.err);
        // Without a real change here, two runs that both did nothing would pass the comparisons
        // above.
        EXPECT_NE(bytesOf("a.narc"), untouched);
        // The lines are what a diff against the bytes before finds, and what was asked.
        write("before.narc", untouched);
        const auto diff = runCli({"diff", "before.narc", "a.narc"}, dir.path());
        EXPECT_EQ(diff.status, 1) << diff.err;
        std::vector<std::string> shown = linesOf(real.out);
        // Only import ends with a summary, and diff prints none. It is checked on its own and then
        // dropped, which leaves lines of the same kind on both sides.
        if (c.args[0] == "import") {
            EXPECT_EQ(shown.back(), c.lines.back()) << "the summary ends the list";
            shown.pop_back();
        }
        // Only the run's own lines are sorted; diff's are taken as they come. This holds because
        // diff's list order is also alphabetical for these species: Charizard's type1, its type2,
        // then Pikachu. A new case needs the same property.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(linesOf(diff.out), shown);
        std::vector<std::string> expected = c.lines;
        if (c.args[0] == "import") {
            expected.pop_back();
        }
        EXPECT_EQ(shown, expected);
        write("a.narc", untouched);
    }
}

TEST_F(CliPreview, DryRunStillRefusesWhatTheRunWouldRefuse)
{
    writeText("bad.json", R"([{"name":"Pikachu","baseStats":{"speed":"fast"}}])");
    const auto before = bytesOf("a.narc");
    // One bad value comes from the command line and one from a file. The search for "Pikachu" is
    // case-sensitive although the set command says "pikachu", so the message has to use the list's
    // spelling.
    for (const auto& args : {std::vector<std::string>{"set", "a.narc", "pikachu", "speed=x1"},
                             std::vector<std::string>{"import", "a.narc", "bad.json"}}) {
        std::vector<std::string> dry = args;
        dry.push_back("--dry-run");
        const auto run = runCli(dry, dir.path());
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_NE(run.err.find("Pikachu"), std::string::npos) << run.err;
    }
    EXPECT_EQ(bytesOf("a.narc"), before);
}

// A round trip: whatever export writes, import must read back as the value already stored. A field
// whose exported form is read differently would show up as a change here.
TEST_F(CliPreview, ImportSaysWhenNothingChanges)
{
    const auto exported = runCli({"export", "a.narc", "-o", "all.json"}, dir.path());
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto run = runCli({"import", "a.narc", "all.json"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 values changed in 0 species; 498 species unchanged\n");
}

// diff(1)'s statuses: 0 equal, 1 different, 2 trouble, for every pairing of image and lone file.
TEST_F(CliPreview, DiffExitStatus)
{
    const Game& diamond = game(GameId::Diamond);
    const Game& pearl = game(GameId::Pearl);
    test::gameImage(diamond, cli::sampleArchive(diamond)).write(dir.path() / "d.nds");
    test::gameImage(pearl, cli::sampleArchive(pearl)).write(dir.path() / "p.nds");
    // This image carries the archive that gameImage supplies by default, whereas pt.narc is built
    // from the sample archive. The pair is expected to differ once --game makes it readable.
    test::gameImage(game(GameId::Platinum)).write(dir.path() / "pt.nds");
    write("pt.narc", cli::sampleArchive(game(GameId::Platinum)));
    set("b.narc", {"charizard", "type2=Dragon"});
    set("p.nds", {"charizard", "type2=Dragon"});
    writeText("text.txt", "not species data");
    struct Case
    {
        std::vector<std::string> args;
        int status;
        const char* out; // exactly, or nullptr
        const char* err; // a part of stderr, or nullptr for none at all
    };
    // Held in a named string that outlives the table, since the cases keep only the pointer from
    // c_str(). b.narc and p.nds received the same edit, so one line serves for both.
    const std::string change = "Charizard: type2: Flying \u2192 Dragon\n";
    // The first operand is the "from" side: swapping the edited file to the front turns the line
    // into Dragon → Flying. An image and a lone file with the same records count as equal, so
    // a.narc against d.nds gives 0.
    const std::vector<Case> cases = {
        {{"diff", "a.narc", "a.narc"}, 0, "", nullptr},
        {{"diff", "a.narc", "d.nds"}, 0, "", nullptr},
        {{"diff", "a.narc", "b.narc"}, 1, change.c_str(), nullptr},
        {{"diff", "d.nds", "p.nds"}, 1, change.c_str(), nullptr},
        {{"diff", "p.nds", "a.narc"}, 1, "Charizard: type2: Dragon \u2192 Flying\n", nullptr},
        {{"diff", "d.nds", "b.narc"}, 1, change.c_str(), nullptr},
        {{"diff", "a.narc", "pt.nds"}, 2, "", "differ, so their records cannot be compared"},
        {{"diff", "pt.narc", "pt.nds"}, 2, "", "--game platinum"},
        {{"diff", "pt.narc", "pt.nds", "--game", "platinum"}, 1, nullptr, nullptr},
        {{"diff", "a.narc", "missing.narc"}, 2, "", "missing.narc: "},
        {{"diff", "text.txt", "a.narc"}, 2, "", "text.txt: "},
        {{"diff", "a.narc"}, 2, "", "\"diff\" takes A B"},
        {{"diff", "a.narc", "b.narc", "--json", "--format", "csv"}, 2, "", "give one"},
    };
    for (const Case& c : cases) {
        const auto run = runCli(c.args, dir.path());
        std::string shown;
        for (const auto& a : c.args) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The two null pointers mean different things: a null out skips the check, while a null
        // err demands that stderr be empty.
        if (c.out != nullptr) {
            EXPECT_EQ(run.out, c.out);
        }
        if (c.err == nullptr) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
    }
}

TEST_F(CliPreview, DiffAsJsonAndCsv)
{
    set("b.narc", {"charizard", "type2=Dragon", "speed=7", "gender=genderless"});
    const auto asJson = runCli({"diff", "a.narc", "b.narc", "--json"}, dir.path());
    ASSERT_EQ(asJson.status, 1) << asJson.err;
    const json rows = json::parse(asJson.out);
    // Rows follow diff's field order, not the order of the edits, which named type2 first. Plain
    // numbers stay bare, choices carry index and text, and gender is either a number or the word
    // "genderless".
    const json expected = json::parse(R"([
      {"position":5,"name":"Charizard","field":"speed","from":133,"to":7},
      {"position":5,"name":"Charizard","field":"type2",
       "from":{"index":2,"text":"Flying"},"to":{"index":16,"text":"Dragon"}},
      {"position":5,"name":"Charizard","field":"gender","from":0,"to":"genderless"}])");
    EXPECT_EQ(rows, expected);
    const auto asCsv = runCli({"diff", "a.narc", "b.narc", "--format", "csv"}, dir.path());
    ASSERT_EQ(asCsv.status, 1) << asCsv.err;
    // The CSV form has one cell per side, so a choice appears by its text alone: Flying, without
    // the index 2 that the JSON gives.
    EXPECT_EQ(asCsv.out, "position,name,field,from,to\n"
                         "5,Charizard,speed,133,7\n"
                         "5,Charizard,type2,Flying,Dragon\n"
                         "5,Charizard,gender,0,genderless\n");
    // Equal files still print a valid, empty array, so a script can parse the output without a
    // special case.
    const auto equal = runCli({"diff", "a.narc", "a.narc", "--json"}, dir.path());
    EXPECT_EQ(equal.status, 0);
    EXPECT_EQ(json::parse(equal.out), json::array());
}

// Bits that no field shows, and two values that show the same text, still count as changes.
TEST_F(CliPreview, DiffFindsWhatNoFieldShows)
{
    const auto sample = cli::sampleArchive();
    auto changed = sample;
    const std::size_t bulbasaur = diamondPearlRecordOffset(1);
    // XOR with a nonzero mask changes the byte whatever it held. Here 00 becomes 81 in hex, and
    // the colour goes from 8 to 8 + 128 = 136, which still reads as White; that is why the
    // expected line adds the stored numbers.
    changed[bulbasaur + 42] ^= 0x81;                   // a byte no field owns
    changed[bulbasaur + RecordLayout::kColor] ^= 0x80; // colour White with bit 7
    write("b.narc", changed);
    const auto run = runCli({"diff", "a.narc", "b.narc"}, dir.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Bulbasaur: color: White (stored 8) \u2192 White (stored 136)\n"
                       "Bulbasaur: bytes: [42] 00 \u2192 [42] 81\n");
}

} // namespace
} // namespace morvane
