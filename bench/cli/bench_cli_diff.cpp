// Side by side, in each iteration, so that both see the same machine state:
// - `morvane-cli diff A B` of two 128 MB HeartGold images against `export A` of one (target: the
//   diff costs at most 2x the export; it reads the species records of both and nothing else);
// - `import --dry-run` against `import` of the same CSV, which changes every species (target:
//   the dry run costs at most the import).
// MORVANE_CLI=/path/to/morvane-cli measures another build of the tool.
#include "CliProcess.h"
#include "GameImages.h"
#include "MedianReporter.h"
#include "SampleArchive.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using morvane::bench::cliPath;
using morvane::bench::run;
using morvane::bench::sideBySide;
using morvane::bench::timed;

constexpr std::int64_t kImageSize = 128 * 1024 * 1024;

class Workspace
{
public:
    Workspace()
        : m_dir(fs::temp_directory_path() / ("morvane-bench-diff-" + std::to_string(::getpid())))
    {
        using namespace morvane;
        fs::create_directories(m_dir);
        const Game& g = game(GameId::HeartGold);
        for (const char* name : {"a.nds", "b.nds"}) {
            // The files at the far end, the holes before them unwritten (a sparse file).
            test::gameImage(g, cli::sampleArchive(g))
                .dataAt(kImageSize - 2 * 128 * 1024)
                .imageSize(kImageSize)
                .write(path(name));
        }
        bench::writeFile(path("personal.narc"), cli::sampleArchive());
        // b differs from a in every species; the CSVs give every species another speed and
        // its own back.
        expect(run({cliPath(), "set", path("b.nds"), "all", "speed=1"}, "/dev/null"), 0);
        expect(
            run({cliPath(), "export", path("personal.narc"), "--format", "csv"}, path("back.csv")),
            0);
        expect(run({cliPath(), "set", path("personal.narc"), "all", "speed=1"}, "/dev/null"), 0);
        expect(run({cliPath(), "export", path("personal.narc"), "--format", "csv"},
                   path("changes.csv")),
               0);
        expect(run({cliPath(), "import", path("personal.narc"), path("back.csv")}, "/dev/null"), 0);
    }
    ~Workspace() { fs::remove_all(m_dir); }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string path(const char* name) const { return (m_dir / name).string(); }

private:
    static void expect(int status, int wanted)
    {
        if (status != wanted) {
            throw std::runtime_error("preparing the benchmark: morvane-cli exited " +
                                     std::to_string(status));
        }
    }

    fs::path m_dir;
};

const Workspace& workspace()
{
    static const Workspace w;
    return w;
}

void BM_DiffAgainstExport(benchmark::State& state)
{
    const Workspace& w = workspace();
    sideBySide(state, {cliPath(), "diff", w.path("a.nds"), w.path("b.nds")}, 1,
               {cliPath(), "export", w.path("a.nds")}, 0, "diff_ms", "export_ms");
}

void BM_ImportDryRunAgainstImport(benchmark::State& state)
{
    const Workspace& w = workspace();
    const std::string file = w.path("personal.narc");
    // Both see the file with its own values: it gets them back, untimed, before each iteration
    // (the import writes every species).
    const std::vector<std::string> dryRun = {cliPath(), "import", file, w.path("changes.csv"),
                                             "--dry-run"};
    const std::vector<std::string> import = {cliPath(), "import", file, w.path("changes.csv")};
    const std::vector<std::string> back = {cliPath(), "import", file, w.path("back.csv")};
    sideBySide(state, dryRun, 0, import, 0, "dry_run_ms", "import_ms",
               [&back] { return timed(back, 0) >= 0; });
}

BENCHMARK(BM_DiffAgainstExport)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ImportDryRunAgainstImport)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    morvane::bench::CounterRatioReporter reporter(cliPath(),
                                                  {{"BM_DiffAgainstExport", "diff_ms", "export_ms",
                                                    "diff of two 128 MB images / export of one", 2},
                                                   {"BM_ImportDryRunAgainstImport", "dry_run_ms",
                                                    "import_ms", "import --dry-run / import", 1}});
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
