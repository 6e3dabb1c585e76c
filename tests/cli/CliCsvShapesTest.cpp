// The two CSV shapes of the export: the TMs and HMs as two cells of numbers, or as one 1/0
// column per machine (--tm-columns); import reads both, byte-exact both ways.
#include "CsvTable.h"
#include "EditorTestSupport.h"
#include "RunCli.h"
#include "SpeciesTable.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::linesOf;
using test::runCli;

// Each test starts from its own archive on disk, and `before` holds that file's bytes. A test
// compares with them to prove that nothing changed, or writes them back to start a second import
// from the same state.
class CliCsvShapes : public ::testing::Test
{
protected:
    CliCsvShapes() : file(dir.path() / "personal.narc")
    {
        std::map<int, RecordBytes> records;
        for (int r = 0; r < kDiamondPearlMembers; ++r) {
            records[r] = test::variedRecord(r, 13);
            records[r][16] = static_cast<std::uint8_t>(r % 3 == 0 ? 255 : records[r][16]);
        }
        test::writeNarc(file, records);
        // The bytes are read back from the written file, so later comparisons are between two
        // states of the file on disk and not with the records it was built from.
        before = test::readAll(file);
    }

    // EXPECT is used because ASSERT needs a function that returns void. If the export fails, the
    // test is marked as failed but goes on with whatever was printed.
    std::string exported(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"export", "personal.narc", "--format", "csv"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    // The whole run is returned, since some callers expect a refusal and look at its status and
    // error text.
    test::CliRun imported(const std::string& csv)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before import opens it. Binary mode keeps the line ends as the string has them.
        std::ofstream(dir.path() / "in.csv", std::ios::binary) << csv;
        return runCli({"import", "personal.narc", "in.csv"}, dir.path());
    }

    test::TempDir dir;
    std::filesystem::path file;
    std::vector<std::uint8_t> before;
};

// The CSV text again, with `edit` applied to every cell of the named column of each row.
std::string withColumn(const std::string& csv, const std::string& column,
                       const std::function<std::string(const std::string&)>& edit)
{
    auto rows = cli::parseCsv(csv);
    // For a name that is not in the header this is the header's length. The check below then
    // reports the column, and no cell in a row of that width is edited.
    const auto at = std::find(rows[0].begin(), rows[0].end(), column) - rows[0].begin();
    EXPECT_LT(static_cast<std::size_t>(at), rows[0].size()) << column;
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // Row 0 is the header and stays as it is, or import would not recognise the edited
            // column.
            std::string cell =
                r > 0 && c == static_cast<std::size_t>(at) ? edit(rows[r][c]) : rows[r][c];
            if (cell.find_first_of(",\"") != std::string::npos) {
                cell = "\"" + cell + "\"";
            }
            out += (c > 0 ? "," : "") + cell;
        }
        out += "\n";
    }
    return out;
}

TEST_F(CliCsvShapes, TmColumnsReplaceTheTwoCellsOfNumbers)
{
    const auto lists = linesOf(exported({}));
    const auto columns = linesOf(exported({"--tm-columns"}));
    // The header and one line for each of the 498 records.
    ASSERT_EQ(columns.size(), 499u);
    const std::string listHeader = lists[0];
    const std::size_t machinesAt = listHeader.find(",tms,hms");
    ASSERT_NE(machinesAt, std::string::npos);
    const std::string prefix = listHeader.substr(0, machinesAt);
    // The rest of the test counts cells from the end of the row, which works just as long as
    // nothing but the game follows the machines.
    ASSERT_EQ(prefix + ",tms,hms,game", listHeader) << "the machines, then the game, end the row";
    std::string machineHeader;
    // The numbers are padded to two digits, from tm01 to tm92, and then hm01 to hm08 follow: 100
    // columns in all.
    for (int n = 1; n <= 92; ++n) {
        machineHeader += (n < 10 ? ",tm0" : ",tm") + std::to_string(n);
    }
    for (int n = 1; n <= 8; ++n) {
        machineHeader += ",hm0" + std::to_string(n);
    }
    EXPECT_EQ(columns[0], prefix + machineHeader + ",game");
    // Row by row the same values, the numbers of the two cells as 1 in their columns.
    for (std::size_t r = 1; r < columns.size(); ++r) {
        const auto listRow = cli::parseCsv(lists[r])[0];
        const auto columnRow = cli::parseCsv(columns[r])[0];
        // The two cells of numbers go and 100 columns come, so a row grows by 98 cells.
        ASSERT_EQ(columnRow.size(), listRow.size() - 2 + 100);
        // Three cells end the list row: tms, hms and the game. Inside this loop the name hides the
        // fixture's bytes.
        const std::size_t before = listRow.size() - 3; // the cells before the machines
        EXPECT_TRUE(std::equal(listRow.begin(), listRow.begin() + std::ptrdiff_t(before),
                               columnRow.begin()))
            << r;
        EXPECT_EQ(columnRow.back(), listRow.back()) << "the game, " << r;
        std::string tms, hms;
        // This rebuilds the two list cells from the columns. Ones at m = 0, 25 and 96 give tms "1
        // 26" and hms "5", because m = 92 is the first HM and 96 - 91 is 5.
        for (int m = 0; m < 100; ++m) {
            const std::string& cell = columnRow[before + static_cast<std::size_t>(m)];
            ASSERT_TRUE(cell == "0" || cell == "1") << cell;
            std::string& list = m < 92 ? tms : hms;
            if (cell == "1") {
                list += list.empty() ? "" : " ";
                list += std::to_string(m < 92 ? m + 1 : m - 91);
            }
        }
        // Comparing the text and not a set of numbers also checks the ascending order and the
        // single spaces of the list shape.
        EXPECT_EQ(tms, listRow[before]) << r;
        EXPECT_EQ(hms, listRow[before + 1]) << r;
    }
}

TEST_F(CliCsvShapes, BothShapesRoundTripByteExact)
{
    // The file is not restored between the shapes, since the first import must have left it as it
    // was.
    for (const std::vector<std::string>& shape :
         {std::vector<std::string>{}, std::vector<std::string>{"--tm-columns"}}) {
        const auto run = imported(exported(shape));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(test::readAll(file), before) << shape.size();
    }
    // An edit made in either shape writes what set writes.
    ASSERT_EQ(runCli({"set", "personal.narc", "all", "tm26=1", "hm05=0"}, dir.path()).status, 0);
    const auto expected = test::readAll(file);
    // Without this the file would already hold the edit, and the import would pass with nothing to
    // write.
    test::writeBytes(file, before);
    const std::string columns = withColumn(
        withColumn(exported({"--tm-columns"}), "tm26", [](const std::string&) { return "1"; }),
        "hm05", [](const std::string&) { return "0"; });
    ASSERT_EQ(imported(columns).status, 0);
    EXPECT_EQ(test::readAll(file), expected);
    test::writeBytes(file, before);
    // Adding the number blindly can give a cell with a leading space, a number out of order or 26
    // twice. Import has to take all of these as the same set of machines.
    const std::string lists = withColumn(
        withColumn(exported({}), "tms", [](const std::string& cell) { return cell + " 26"; }),
        "hms", [](const std::string& cell) {
            std::string kept;
            for (const char c : cell) {
                // Dropping the character 5 is enough because the HMs run from 1 to 8, one digit
                // each. "4 5 6" becomes "4  6" with two spaces, and "5" becomes an empty cell;
                // import has to read both.
                kept += c == '5' ? "" : std::string(1, c);
            }
            return kept;
        });
    const auto run = imported(lists);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::readAll(file), expected);
}

TEST_F(CliCsvShapes, MachineColumnsComeWholeOnceAndAsOneOrZero)
{
    const std::string columns = exported({"--tm-columns"});
    struct Case
    {
        std::string csv;
        std::string errPart;
        std::size_t lines; // of stderr: every refused cell is one
    };
    // The first two sheets are refused for their header, with one line of error. The other two are
    // refused cell by cell: a heading and 498 cells make 499 lines. An empty cell is refused too
    // and does not count as 0.
    const std::vector<Case> cases = {
        {"position,tm01\n0,1\n", "come all or none (1 of 92", 1},
        {"position,hm08,hms\n0,1,8\n", "both give the same machines", 1},
        {withColumn(columns, "tm07", [](const std::string&) { return "2"; }),
         "498 values refused; nothing was written:\n"
         "  Bulbasaur (row 2, tm07): \"2\" is not 1 (checked) or 0 (cleared)\n"
         "  Ivysaur (row 3, tm07): \"2\"",
         499},
        {withColumn(columns, "hm01", [](const std::string&) { return ""; }),
         "  Arceus (row 499, hm01): \"\"", 499},
    };
    for (const Case& c : cases) {
        const auto run = imported(c.csv);
        EXPECT_EQ(run.status, 1) << c.errPart;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        EXPECT_EQ(linesOf(run.err).size(), c.lines) << run.err;
        // A refused import leaves the file untouched, which also lets the next case start from the
        // same bytes.
        EXPECT_EQ(test::readAll(file), before);
    }
    // --tm-columns shapes the CSV only.
    const auto run = runCli({"export", "personal.narc", "--json", "--tm-columns"}, dir.path());
    // Status 2 is for a command line that cannot be used, while the refused sheets above gave 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("takes no option --json"), std::string::npos) << run.err;
    // With no --format the export is JSON, so the option is refused even though no other format
    // was named.
    const auto json = runCli({"export", "personal.narc", "--tm-columns"}, dir.path());
    EXPECT_EQ(json.status, 2);
    EXPECT_NE(json.err.find("--tm-columns is for --format csv"), std::string::npos) << json.err;
}

} // namespace
} // namespace morvane
