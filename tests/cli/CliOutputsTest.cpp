// What show and export print for the records of each game's image, compared byte for byte with
// the texts kept in tests/cli/outputs: a change of a label, a key, a column or a number format
// shows up here. MORVANE_WRITE_OUTPUTS=1 writes the texts anew instead of comparing.
#include "EditorTestSupport.h"
#include "GameImages.h"
#include "NarcArchive.h"
#include "RunCli.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::linesOf;
using test::runCli;

// The list positions kept: the first entries, a genderless one (record 7), one with colour bit
// 7 set (record 10), the middle, the alternate forms after the national dex and the last ones.
std::vector<int> positionsOf(const Game& g)
{
    const int last = static_cast<int>(g.species.size()) - 1;
    return {0, 5, 6, 9, 134, 386, 387, last - 2, last - 1, last};
}

// Every record of the archive differs, the bytes spread over every value (lists' holes,
// genderless, colours with bit 7 set); Bulbasaur's record is the one real species.
std::vector<std::uint8_t> variedArchive(const Game& g, unsigned seed)
{
    std::vector<RecordBytes> records;
    for (int r = 0; r < g.memberCount; ++r) {
        records.push_back(r == 1 ? test::bulbasaurRecord() : test::variedRecord(r, seed));
    }
    return buildNarc(records);
}

std::string run(const std::vector<std::string>& args, const fs::path& dir)
{
    const auto result = runCli(args, dir);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// The lines of an export kept for these positions: the first (header or "["), then line
// position + 1 for each, then the last when `withLast`.
std::string keptLines(const std::string& text, const std::vector<int>& positions, bool withLast)
{
    const auto lines = linesOf(text);
    std::string kept = lines.empty() ? std::string() : lines.front() + "\n";
    for (const int p : positions) {
        const auto at = static_cast<std::size_t>(p + 1);
        kept += at < lines.size() ? lines[at] + "\n" : "(missing line)\n";
    }
    if (withLast && !lines.empty()) {
        kept += lines.back() + "\n";
    }
    return kept;
}

std::string outputsOf(const Game& g, unsigned seed, const fs::path& dir)
{
    const fs::path image = dir / "game.nds";
    test::gameImage(g, variedArchive(g, seed)).write(image);
    const std::vector<int> positions = positionsOf(g);
    std::string text;
    for (const int p : positions) {
        text += "== show " + std::to_string(p) + "\n" +
                run({"show", "game.nds", std::to_string(p)}, dir);
    }
    text += "== show --json 0\n" + run({"show", "game.nds", "0", "--json"}, dir);
    text += "== export\n" + keptLines(run({"export", "game.nds"}, dir), positions, true);
    text += "== export --format=csv\n" +
            keptLines(run({"export", "game.nds", "--format=csv"}, dir), positions, false);
    text += "== export --format=csv --tm-columns\n" +
            keptLines(run({"export", "game.nds", "--format=csv", "--tm-columns"}, dir), positions,
                      false);
    return text;
}

std::string lowerName(const Game& g)
{
    return std::string(g.option);
}

TEST(CliOutputs, ShowAndExportOfEachGameStayAsRecorded)
{
    const fs::path kept = MORVANE_OUTPUTS_DIR;
    const bool write = std::getenv("MORVANE_WRITE_OUTPUTS") != nullptr;
    unsigned seed = 31;
    for (const Game& g : allGames()) {
        test::TempDir dir;
        const std::string text = outputsOf(g, seed++, dir.path());
        const fs::path file = kept / (lowerName(g) + ".txt");
        if (write) {
            std::ofstream(file, std::ios::binary) << text;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream recorded;
        recorded << in.rdbuf();
        EXPECT_EQ(text, recorded.str()) << g.name;
    }
}

} // namespace
} // namespace morvane
