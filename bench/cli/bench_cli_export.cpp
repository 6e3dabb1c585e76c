// `morvane-cli export` of every entry as a whole process, against the floor: export_floor, a
// minimal program that reads the archive once and writes the same JSON. Both are spawned the
// same way in one run, and the summary gives the ratio of the medians (target: at most 3).
// MORVANE_CLI=/path/to/morvane-cli measures another build of the tool (an older one, say).
#include "CliProcess.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace morvane::bench;

void spawnEach(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        if (run(args, "/dev/null") != 0) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
    }
}

void BM_ExportFloor(benchmark::State& state)
{
    spawnEach(state, {EXPORT_FLOOR_PATH, workspace().archive()});
}

void BM_CliExportJson(benchmark::State& state)
{
    spawnEach(state, {cliPath(), "export", workspace().archive()});
}

void BM_CliExportCsv(benchmark::State& state)
{
    spawnEach(state, {cliPath(), "export", workspace().archive(), "--format", "csv"});
}

BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(BM_CliExportJson)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(BM_CliExportCsv)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly();

class RatioReporter : public MedianReporter
{
protected:
    void summary(const std::map<std::string, double>& median) override
    {
        const double floor = median.count("BM_ExportFloor") ? median.at("BM_ExportFloor") : 0;
        if (floor <= 0) {
            return;
        }
        std::printf("\n%s\n", cliPath().c_str());
        for (const char* name : {"BM_CliExportJson", "BM_CliExportCsv"}) {
            const double ms = median.count(name) ? median.at(name) : 0;
            const double ratio = ms / floor;
            std::printf("%-18s %6.2f ms  %5.2f x floor%s\n", name, ms, ratio,
                        std::string(name) == "BM_CliExportJson"
                            ? (ratio <= 3 ? "  (target 3: within)" : "  (target 3: OVER)")
                            : "");
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The floor only counts when it writes exactly what the tool writes.
    const Workspace& w = workspace();
    if (run({EXPORT_FLOOR_PATH, w.archive()}, w.output("floor.json")) != 0 ||
        run({cliPath(), "export", w.archive()}, w.output("cli.json")) != 0 ||
        contents(w.output("floor.json")) != contents(w.output("cli.json"))) {
        std::fprintf(stderr, "export_floor and morvane-cli export do not give the same JSON\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
