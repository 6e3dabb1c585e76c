// Side by side, in each iteration, so that both see the same machine state:
// - `morvane-cli import FILE changes.csv` (every species changed) against import_floor, which
//   parses the CSV and writes the changed records once (target: at most 3x the floor);
// - `morvane-cli export FILE --format csv` against export_floor, which writes the JSON export
//   straight from the bytes (target: at most 2x the floor).
// Before the runs, the floor's file is checked to come out byte for byte as the tool's.
// MORVANE_CLI=/path/to/morvane-cli measures another build of the tool.
#include "CliProcess.h"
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
using morvane::bench::contents;
using morvane::bench::run;
using morvane::bench::sideBySide;
using morvane::bench::writeFile;

class Workspace
{
public:
    Workspace()
        : m_dir(fs::temp_directory_path() / ("morvane-bench-import-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        writeFile(path("sample.narc"), morvane::cli::sampleArchive());
        // changes.csv gives every species another speed and catch rate.
        fs::copy_file(path("sample.narc"), path("changed.narc"));
        expect(run({cliPath(), "set", path("changed.narc"), "all", "speed=1", "catchRate=2"},
                   "/dev/null"));
        expect(run({cliPath(), "export", path("changed.narc"), "--format", "csv"},
                   path("changes.csv")));
    }
    ~Workspace() { fs::remove_all(m_dir); }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string path(const char* name) const { return (m_dir / name).string(); }
    // The file with the sample's values again, as every import starts from.
    void reset(const char* name) const
    {
        fs::copy_file(path("sample.narc"), path(name), fs::copy_options::overwrite_existing);
    }

    static void expect(int status)
    {
        if (status != 0) {
            throw std::runtime_error("preparing the benchmark: a program exited " +
                                     std::to_string(status));
        }
    }

private:
    fs::path m_dir;
};

const Workspace& workspace()
{
    static const Workspace w;
    return w;
}

void BM_ImportAgainstFloor(benchmark::State& state)
{
    const Workspace& w = workspace();
    const std::vector<std::string> floor = {IMPORT_FLOOR_PATH, w.path("floor.narc"),
                                            w.path("changes.csv")};
    const std::vector<std::string> import = {cliPath(), "import", w.path("tool.narc"),
                                             w.path("changes.csv")};
    sideBySide(state, floor, 0, import, 0, "floor_ms", "import_ms", [&w] {
        w.reset("floor.narc");
        w.reset("tool.narc");
        return true;
    });
}

void BM_CsvExportAgainstJsonFloor(benchmark::State& state)
{
    const Workspace& w = workspace();
    const std::vector<std::string> floor = {EXPORT_FLOOR_PATH, w.path("sample.narc")};
    const std::vector<std::string> csv = {cliPath(), "export", w.path("sample.narc"), "--format",
                                          "csv"};
    sideBySide(state, floor, 0, csv, 0, "json_floor_ms", "csv_export_ms");
}

BENCHMARK(BM_ImportAgainstFloor)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CsvExportAgainstJsonFloor)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    // The floor only counts when it leaves the file as the tool does.
    const Workspace& w = workspace();
    w.reset("floor.narc");
    w.reset("tool.narc");
    Workspace::expect(
        run({IMPORT_FLOOR_PATH, w.path("floor.narc"), w.path("changes.csv")}, "/dev/null"));
    Workspace::expect(
        run({cliPath(), "import", w.path("tool.narc"), w.path("changes.csv")}, "/dev/null"));
    if (contents(w.path("floor.narc")) != contents(w.path("tool.narc")) ||
        contents(w.path("floor.narc")) == contents(w.path("sample.narc"))) {
        std::fprintf(stderr, "import_floor and morvane-cli import do not leave the same file\n");
        return 1;
    }
    morvane::bench::CounterRatioReporter reporter(
        cliPath(),
        {{"BM_ImportAgainstFloor", "import_ms", "floor_ms", "import of a full CSV / its floor", 3},
         {"BM_CsvExportAgainstJsonFloor", "csv_export_ms", "json_floor_ms",
          "CSV export / the JSON export's floor", 2}});
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
