// CSVs as spreadsheets save them: ';' between cells, a byte order mark, CRLF, TRUE/FALSE,
// growth rates as plain numbers or by name, shares reformatted, an export without the newer
// columns. Each imports to the same records as the export it came from; what cannot be read is
// refused, every refused cell at once, each naming its species.
#include "CsvTable.h"
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace morvane {
namespace {

using test::linesOf;
using test::runCli;

using Rows = std::vector<std::vector<std::string>>;

// Gives each test its own folder with two byte-identical sample archives. The tests import into
// a.narc. The round-trip test also changes b.narc through the CLI and exports it, so b.narc holds
// the records that a.narc must end up with.
class CliSpreadsheet : public ::testing::Test
{
protected:
    CliSpreadsheet()
    {
        const auto bytes = cli::sampleArchive();
        for (const char* name : {"a.narc", "b.narc"}) {
            // The stream is a temporary, destroyed at the end of the statement, so the archive is
            // flushed and closed before a test starts the CLI on it.
            std::ofstream(dir.path() / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }

    // Runs a command that has to succeed before the test means anything. A failed ASSERT returns
    // only from this helper, not from the calling test, and it needs a void return type.
    void run0(const std::vector<std::string>& args)
    {
        const auto run = runCli(args, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // Exports through the CLI and parses its stdout, so row 0 is the header. The function returns
    // a value, which rules out ASSERT; a failed export is recorded and parsing goes on with what
    // was printed.
    Rows exportedRows(const std::string& file)
    {
        const auto run = runCli({"export", file, "--format", "csv"}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return cli::parseCsv(run.out);
    }

    void writeText(const std::string& name, const std::string& text)
    {
        // Binary mode keeps "\r\n", the byte order mark and bytes that are not UTF-8 exactly as
        // the test spells them.
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }

    test::TempDir dir;
};

// Finds a column by its exact header name in row 0. The name has to be present, because editColumn
// and dropColumn use the index without checking it again.
std::size_t columnOf(const Rows& rows, const std::string& name)
{
    const auto at = std::find(rows[0].begin(), rows[0].end(), name);
    EXPECT_NE(at, rows[0].end()) << name;
    return static_cast<std::size_t>(at - rows[0].begin());
}

void editColumn(Rows& rows, const std::string& name,
                const std::function<std::string(const std::string&)>& edit)
{
    const std::size_t c = columnOf(rows, name);
    // Starts at 1 so that the header keeps its column names, by which import finds the fields.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        rows[r][c] = edit(rows[r][c]);
    }
}

void dropColumn(Rows& rows, const std::string& name)
{
    // The index is looked up once, before any erasing: the loop removes the name from the header
    // first, and a later search would no longer find it.
    const auto c = static_cast<std::ptrdiff_t>(columnOf(rows, name));
    for (auto& row : rows) {
        row.erase(row.begin() + c);
    }
}

// The rows as text, each cell quoted when it holds the separator, a quote or a line end.
std::string csvText(const Rows& rows, char separator, const std::string& lineEnd)
{
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string cell = row[c];
            // Quoting depends on the separator: 1,640,000 is written as "1,640,000" in quotes
            // between commas, but bare between semicolons. Both forms of the same cell therefore
            // reach the importer.
            if (cell.find_first_of(std::string(1, separator) + "\"\r\n") != std::string::npos) {
                std::string quoted = "\"";
                for (const char ch : cell) {
                    quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                }
                cell = quoted + "\"";
            }
            // The separator goes in front of each cell but the first, so a row does not end in an
            // extra empty cell.
            text += (c > 0 ? std::string(1, separator) : std::string()) + cell;
        }
        text += lineEnd;
    }
    return text;
}

// Changes b.narc, exports it once, rewrites that export in each dialect and imports it into a
// pristine a.narc. The dialect is read properly when the import reports the expected count and
// diff then finds a and b equal.
TEST_F(CliSpreadsheet, EachDialectImportsToTheRecordsItWasExportedFrom)
{
    // b differs from a in what the dialects write differently: a growth rate, a gender taken
    // away, the shares.
    run0({"set", "b.narc", "pikachu,bulbasaur", "growthRate=Medium Slow"});
    // Two assignments to one species count as two changed values in the import summary checked
    // below.
    run0({"set", "b.narc", "charmander", "growthRate=1,640,000", "gender=genderless"});
    run0({"set", "b.narc", "squirtle", "gender=100"});
    // Maps the growth rate text of the export to a name a user might type. The mixed upper and
    // lower case is part of the test: import has to match names whatever their case.
    const std::map<std::string, std::string> names = {
        {"1,000,000", "Medium Fast"}, {"600,000", "erratic"}, {"1,640,000", "FLUCTUATING"},
        {"1,059,860", "Medium Slow"}, {"800,000", "Fast"},    {"1,250,000", "slow"}};
    // One way of saving the export: edit changes the parsed cells first, then separator and
    // lineEnd shape the text, and prefix goes in front of the header.
    struct Dialect
    {
        const char* label;
        std::function<void(Rows&)> edit;
        char separator;
        std::string lineEnd;
        std::string prefix;
    };
    const auto percent = [](const std::string& share) {
        // "12.2%" as a spreadsheet shows a share with two decimals: "12.20%".
        const auto dot = share.find('.');
        // Pads a share to two decimals. "50%" has no point and becomes "50.00%"; "12.25%" has four
        // characters from the point on and stays as it is, as does a cell that is empty or does
        // not end in a percent sign.
        return share.empty() || share.back() != '%' ? share
               : dot == std::string::npos           ? share.substr(0, share.size() - 1) + ".00%"
               : share.size() - dot == 3            ? share.substr(0, share.size() - 1) + "0%"
                                                    : share;
    };
    const std::vector<Dialect> dialects = {
        {"as exported", [](Rows&) {}, ',', "\n", ""},
        {"semicolons, BOM, CRLF", [](Rows&) {}, ';', "\r\n", "\xEF\xBB\xBF"},
        {"TRUE and FALSE",
         [](Rows& rows) {
             editColumn(rows, "gender.genderless", [](const std::string& cell) {
                 return cell == "true" ? std::string("TRUE") : std::string("FALSE");
             });
         },
         ',', "\n", ""},
        {"growth rates without separators, no index",
         [](Rows& rows) {
             // With the index column gone, the text is the only source for the growth rate, so the
             // import cannot pass by reading the index instead.
             dropColumn(rows, "growthRate.index");
             editColumn(rows, "growthRate.text", [](std::string cell) {
                 std::erase(cell, ',');
                 return cell;
             });
         },
         ',', "\n", ""},
        {"growth rates by name, no index",
         [&](Rows& rows) {
             dropColumn(rows, "growthRate.index");
             // at() throws for a text missing from the table, so an unexpected growth rate in the
             // export fails the test instead of turning into an empty cell.
             editColumn(rows, "growthRate.text",
                        [&](const std::string& cell) { return names.at(cell); });
         },
         ';', "\n", ""},
        {"shares with two decimals, decimal commas",
         [&](Rows& rows) {
             for (const char* column : {"gender.female", "gender.male"}) {
                 editColumn(rows, column, percent);
             }
             // Only the male share gets a decimal comma, "12.20%" becoming "12,20%", while the
             // female share keeps its point. One file thus holds both notations, and with ';' as
             // separator the comma needs no quotes.
             editColumn(rows, "gender.male", [](std::string cell) {
                 std::replace(cell.begin(), cell.end(), '.', ',');
                 return cell;
             });
         },
         ';', "\r\n", ""},
        {"an older export without the dex column", [](Rows& rows) { dropColumn(rows, "dex"); }, ',',
         "\n", ""},
    };
    // Exported once, since nothing below writes b.narc. Each dialect edits its own copy, so
    // dropped columns and rewritten cells do not carry over to the next.
    const Rows exported = exportedRows("b.narc");
    for (const Dialect& d : dialects) {
        SCOPED_TRACE(d.label);
        Rows rows = exported;
        d.edit(rows);
        writeText("in.csv", d.prefix + csvText(rows, d.separator, d.lineEnd));
        const auto imported = runCli({"import", "a.narc", "in.csv"}, dir.path());
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Two growth rates for Pikachu and Bulbasaur, two values for Charmander and one for
        // Squirtle make 5 values in 4 species, leaving 498 - 4 = 494. A cell misread in any other
        // species would raise the count.
        EXPECT_EQ(linesOf(imported.out).back(),
                  "5 values changed in 4 species; 494 species unchanged");
        // The count alone would not show that the right values were entered; comparing the
        // archives does.
        const auto diff = runCli({"diff", "a.narc", "b.narc"}, dir.path());
        EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
        // a back to the sample for the next dialect
        const auto sample = cli::sampleArchive();
        // Without this, a.narc would already equal b.narc and the next import would report no
        // changes instead of 5.
        std::ofstream(dir.path() / "a.narc", std::ios::binary)
            .write(reinterpret_cast<const char*>(sample.data()),
                   static_cast<std::streamsize>(sample.size()));
    }
}

// Mixes good and bad rows to show that import collects the refusals of the whole file before
// giving up, and that the good rows are not written either. CSV and JSON go through the same
// checks.
TEST_F(CliSpreadsheet, EveryRefusedCellIsReportedAtOnceWithItsSpecies)
{
    const auto before = test::readAll(dir.path() / "a.narc");
    const std::string csv = "position,name,baseStats.hp,types.1.text,tm01,tm02,tm03,tm04,tm05,"
                            "tm06,tm07,tm08,tm09,tm10,tm11,tm12,tm13,tm14,tm15,tm16,tm17,tm18,"
                            "tm19,tm20,tm21,tm22,tm23,tm24,tm25,tm26,tm27,tm28,tm29,tm30,tm31,"
                            "tm32,tm33,tm34,tm35,tm36,tm37,tm38,tm39,tm40,tm41,tm42,tm43,tm44,"
                            "tm45,tm46,tm47,tm48,tm49,tm50,tm51,tm52,tm53,tm54,tm55,tm56,tm57,"
                            "tm58,tm59,tm60,tm61,tm62,tm63,tm64,tm65,tm66,tm67,tm68,tm69,tm70,"
                            "tm71,tm72,tm73,tm74,tm75,tm76,tm77,tm78,tm79,tm80,tm81,tm82,tm83,"
                            "tm84,tm85,tm86,tm87,tm88,tm89,tm90,tm91,tm92\n";
    // Builds the 92 machine cells of a row: the given one for tm01, then 91 zeros. With the four
    // leading cells that makes 96, as many as the header has.
    const auto machines = [](const std::string& first) {
        std::string cells = first;
        for (int n = 2; n <= 92; ++n) {
            cells += ",0";
        }
        return cells;
    };
    writeText("in.csv", csv + "0,Bulbasaur,45,Poison," + machines("0") + "\n" +
                            "1,Ivysaur,abc,Fyre," + machines("2") + "\n" + //
                            "2,Venusaur,80,Poison," + machines("1") + "\n" +
                            "3,Charizard,78,Flying," + machines("0") + "\n" + "4,Charmeleon,,,x" +
                            machines("") + "\n");
    // Rows are counted with the header as row 1, so Ivysaur at position 1 is reported as row 3.
    const auto run = runCli({"import", "a.narc", "in.csv", "--dry-run"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // One misnamed row, three cells of Ivysaur and one of Charmeleon make the 5. The misnamed row
    // is listed first although it stands below Ivysaur. Charmeleon's empty hp and type cells are
    // not refused. Column types.1 counts from 0 and is the field type2.
    EXPECT_EQ(run.err,
              "morvane-cli: a.narc: 5 values refused; nothing was written:\n"
              "  in.csv row 5: position 3 is not Charizard\n"
              "  Ivysaur (row 3, tm01): \"2\" is not 1 (checked) or 0 (cleared)\n"
              "  Ivysaur (row 3, baseStats.hp): hp=abc: the field takes digits only\n"
              "  Ivysaur (row 3, types.1): type2=Fyre: the list has no such entry (give its "
              "text or an index from 0 to 17)\n"
              "  Charmeleon (row 6, tm01): \"x\" is not 1 (checked) or 0 (cleared)\n");
    EXPECT_EQ(test::readAll(dir.path() / "a.narc"), before);
    // The same from JSON, the entries counted from 1.
    writeText("in.json", R"([{"position":1,"baseStats":{"hp":"abc","attack":true},"tms":[93]},
                             {"name":"Venusaurr"},
                             {"position":2,"types":[{"text":"Fyre"}]}])");
    // Runs without --dry-run, so here it is the refusal itself that has to keep the archive
    // unwritten.
    const auto json = runCli({"import", "a.narc", "in.json"}, dir.path());
    EXPECT_EQ(json.status, 1);
    const auto lines = linesOf(json.err);
    // A heading and five refusals. This has to be an ASSERT, because the checks below index up to
    // lines[5].
    ASSERT_EQ(lines.size(), 6u) << json.err;
    EXPECT_EQ(lines[0], "morvane-cli: a.narc: 5 values refused; nothing was written:");
    // rfind with position 0 tests for a prefix, leaving the rest of the message open. Entry 2
    // comes first because its species could not be found, ahead of the refused values of entry 1.
    EXPECT_EQ(lines[1].rfind("  in.json entry 2: no species", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "  Ivysaur (entry 1, baseStats.attack): attack: true is neither a whole "
                        "number nor a text");
    EXPECT_EQ(lines[3], "  Ivysaur (entry 1, tms): tms: 93 is not a number from 1 to 92");
    EXPECT_EQ(lines[4], "  Ivysaur (entry 1, baseStats.hp): hp=abc: the field takes digits only");
    EXPECT_EQ(lines[5].rfind("  Venusaur (entry 3, types.0): type1=Fyre", 0), 0u) << lines[5];
    EXPECT_EQ(test::readAll(dir.path() / "a.narc"), before);
}

// Feeds import raw bytes that are not valid UTF-8 and expects the whole file to be refused, with
// the number of the line that holds the first of them.
TEST_F(CliSpreadsheet, TextThatIsNotUtf8IsRefusedWithItsLine)
{
    const auto before = test::readAll(dir.path() / "a.narc");
    struct Case
    {
        const char* name;
        std::string text;
        // A part that stderr has to contain, not the full message.
        std::string err;
    };
    const std::vector<Case> cases = {
        // Windows-1252, as a spreadsheet saves "Poké Ball" by default in many places.
        {"in.csv", "position,heldItems.0.text\n0,None\r\n1,Pok\xE9 Ball\r\n",
         "in.csv is not UTF-8 text: line 3 holds a byte that is not (1,Pok\xEF\xBF\xBD Ball)"},
        {"in.json", "[{\"position\":0,\n\"heldItems\":[{\"text\":\"Pok\xE9 Ball\"}]}]",
         "in.json is not UTF-8 text: line 2"},
        // Sequences cut short, too long a form, a surrogate.
        {"in.csv", "position\n\xC3", "line 2"},
        {"in.csv", "position\xC0\xAF\n0", "line 1"},
        {"in.csv", "position\n\xED\xA0\x80", "line 2"},
    };
    for (const Case& c : cases) {
        writeText(c.name, c.text);
        const auto run = runCli({"import", "a.narc", c.name}, dir.path());
        EXPECT_EQ(run.status, 1) << c.text;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // A single line shows that the text was refused as a whole, before any cell was looked at.
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    }
    // No case restores a.narc, so this one comparison after the loop covers all five.
    EXPECT_EQ(test::readAll(dir.path() / "a.narc"), before);
    // "’" in Windows-1252 is refused, in UTF-8 taken.
    writeText("in.csv", "position,heldItems.0.text\n1,King\x92s Rock\n");
    // Byte 0x92 cannot start a UTF-8 sequence. The three bytes E2 80 99 in the next import are the
    // same apostrophe, U+2019, properly encoded.
    EXPECT_NE(runCli({"import", "a.narc", "in.csv"}, dir.path()).err.find("not UTF-8"),
              std::string::npos);
    writeText("in.csv", "position,heldItems.0.text\n1,King\xE2\x80\x99s Rock\n");
    const auto run = runCli({"import", "a.narc", "in.csv"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The change line shows that the name was matched to an item: heldItems.0 in the file is the
    // field item1.
    EXPECT_EQ(run.out.rfind("Ivysaur: item1: ", 0), 0u) << run.out;
}

} // namespace
} // namespace morvane
