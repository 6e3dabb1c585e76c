// Side by side, in each iteration, on a HeartGold image holding an evolution file:
// - the family tree of every species of the list (the evolution file read and decoded once,
//   then `family`'s text for each) against the export of the image's records as `export`
//   writes it (target: at most 2x);
// - `morvane-cli check IMAGE --families` against `morvane-cli export IMAGE`, both whole
//   processes (target: at most 2x).
// MORVANE_CLI=/path/to/morvane-cli measures another build of the tool.
#include "CliEvolutions.h"
#include "CliProcess.h"
#include "EvolutionFamily.h"
#include "EvolutionFixture.h"
#include "EvolutionSource.h"
#include "EvolutionTexts.h"
#include "GameImages.h"
#include "MedianReporter.h"
#include "RecordReader.h"
#include "RecordsTransfer.h"
#include "SampleArchive.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using morvane::bench::cliPath;
using morvane::bench::msSince;
using Clock = std::chrono::steady_clock;

class Workspace
{
public:
    Workspace()
        : m_dir(fs::temp_directory_path() / ("morvane-bench-family-" + std::to_string(::getpid())))
    {
        using namespace morvane;
        fs::create_directories(m_dir);
        const Game& g = game(GameId::HeartGold);
        test::gameImage(g, cli::sampleArchive(g))
            .file(std::string(g.evolutionPath), test::evolutionArchive(g))
            .write(image());
    }
    ~Workspace() { fs::remove_all(m_dir); }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string image() const { return (m_dir / "hg.nds").string(); }

private:
    fs::path m_dir;
};

const Workspace& workspace()
{
    static const Workspace w;
    return w;
}

morvane::SpeciesSource openImage()
{
    const morvane::SourceResolution found = morvane::resolveSource(workspace().image());
    if (found.status != morvane::SourceResolution::Status::Opened) {
        throw std::runtime_error("the benchmark's image does not open: " + found.reason);
    }
    return *found.source;
}

void BM_FamiliesAgainstExport(benchmark::State& state)
{
    using namespace morvane;
    std::size_t sink = 0;
    const auto families = [&] {
        const auto start = Clock::now();
        const SpeciesSource source = openImage();
        const Game& game = *source.listsGame();
        const auto records = evolutionRecordsOf(source);
        if (!records) {
            throw std::runtime_error("no evolution file in the benchmark's image");
        }
        const EvolutionNames names = cli::evolutionNamesOf(game);
        for (const SpeciesListEntry& entry : game.species) {
            const int dex = nationalDexOfRecord(game, entry.record);
            sink += cli::familyText(*records, dex != 0 ? dex : entry.record, names).size();
        }
        return msSince(start);
    };
    const auto exported = [&] {
        const auto start = Clock::now();
        const SpeciesSource source = openImage();
        sink += cli::exportText(source, readListRecords(source), false).size();
        return msSince(start);
    };
    bench::runSideBySide(state, families, exported, "families_ms", "export_ms");
    benchmark::DoNotOptimize(sink);
}

void BM_CheckFamiliesAgainstExport(benchmark::State& state)
{
    const std::string image = workspace().image();
    const auto process = [](const std::vector<std::string>& args, int wanted) {
        const auto start = Clock::now();
        if (morvane::bench::run(args, "/dev/null") != wanted) {
            throw std::runtime_error("morvane-cli did not exit as expected");
        }
        return msSince(start);
    };
    // The sample records leave machines out of some evolutions: the check finds gaps (exit 3).
    morvane::bench::runSideBySide(
        state,
        [&] {
            return process({cliPath(), "check", image, "--families"}, 3);
        },
        [&] {
            return process({cliPath(), "export", image}, 0);
        },
        "check_ms", "export_ms");
}

BENCHMARK(BM_FamiliesAgainstExport)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CheckFamiliesAgainstExport)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    morvane::bench::CounterRatioReporter reporter(
        "", {{"BM_FamiliesAgainstExport", "families_ms", "export_ms",
              "family of every species / export", 2},
             {"BM_CheckFamiliesAgainstExport", "check_ms", "export_ms",
              "check --families / export (processes)", 2}});
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
