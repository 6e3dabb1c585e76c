// `morvane-cli show FILE SPECIES` as a whole process against its floor, show_floor: a minimal
// program that finds the record, reads it once and prints the same text. Both are spawned the
// same way, in turns, in one run; the summary gives the ratio of the medians (target: at most
// 1.5). MORVANE_CLI=/path/to/morvane-cli measures another build of the tool.
#include "CliProcess.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace morvane::bench;

// A species in the middle of the list; the floor takes its position.
constexpr const char* kPosition = "24";

void runEach(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        if (run(args, "/dev/null") != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_ShowFloor(benchmark::State& state)
{
    runEach(state, {SHOW_FLOOR_PATH, workspace().archive(), kPosition});
}

void BM_CliShow(benchmark::State& state)
{
    runEach(state, {cliPath(), "show", workspace().archive(), kPosition});
}

BENCHMARK(BM_ShowFloor)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(BM_CliShow)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly();

class RatioReporter : public MedianReporter
{
protected:
    void summary(const std::map<std::string, Median>& medians) override
    {
        const auto floor = medians.find("BM_ShowFloor/");
        const auto show = medians.find("BM_CliShow/");
        if (floor == medians.end() || show == medians.end()) {
            return;
        }
        const double ratio = show->second.time / floor->second.time;
        std::printf("\n%s\nshow ÷ floor: %.2f (target 1.5: %s)\n", cliPath().c_str(), ratio,
                    ratio <= 1.5 ? "within" : "OVER");
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The floor only counts when it prints exactly what the tool prints.
    const Workspace& w = workspace();
    if (run({SHOW_FLOOR_PATH, w.archive(), kPosition}, w.output("floor.txt")) != 0 ||
        run({cliPath(), "show", w.archive(), kPosition}, w.output("cli.txt")) != 0 ||
        contents(w.output("floor.txt")) != contents(w.output("cli.txt"))) {
        std::fprintf(stderr, "show_floor and morvane-cli show do not print the same text\n");
        return 1;
    }
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
