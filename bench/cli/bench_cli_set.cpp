// `morvane-cli set FILE all hm05=V` against `set FILE 1 hm05=V`, both as whole processes in one
// run; V alternates between 1 and 0 so that every run writes (all 498 records, or one). The
// summary gives the ratio of the medians (target: at most 4). MORVANE_CLI_BEFORE=/path/to/an
// older morvane-cli runs `set FILE all` with it too, in the same run, and gives that ratio.
#include "CliProcess.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using namespace morvane::bench;

std::string beforePath()
{
    const char* path = std::getenv("MORVANE_CLI_BEFORE");
    return path != nullptr ? path : "";
}

void setEach(benchmark::State& state, const std::string& selection,
             const std::string& tool = cliPath())
{
    int value = 1;
    for (auto _ : state) {
        const std::string hm05 = "hm05=" + std::to_string(value);
        if (run({tool, "set", workspace().archive(), selection, hm05}, "/dev/null") != 0) {
            state.SkipWithError(("failed: set " + selection).c_str());
            return;
        }
        value = 1 - value;
    }
}

void BM_CliSetOne(benchmark::State& state)
{
    setEach(state, "1");
}

void BM_CliSetAll(benchmark::State& state)
{
    setEach(state, "all");
}

void BM_CliSetAllBefore(benchmark::State& state)
{
    setEach(state, "all", beforePath());
}

BENCHMARK(BM_CliSetOne)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(BM_CliSetAll)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly();

class RatioReporter : public MedianReporter
{
protected:
    void summary(const std::map<std::string, Median>& medians) override
    {
        const auto one = medians.find("BM_CliSetOne/");
        const auto all = medians.find("BM_CliSetAll/");
        if (one == medians.end() || all == medians.end()) {
            return;
        }
        const double ratio = all->second.time / one->second.time;
        std::printf("\n%s\nset all ÷ set 1: %.2f (target 4: %s)\n", cliPath().c_str(), ratio,
                    ratio <= 4 ? "within" : "OVER");
        if (const auto before = medians.find("BM_CliSetAllBefore/"); before != medians.end()) {
            const double change = all->second.time / before->second.time;
            std::printf("set all ÷ the same with %s: %.2f (target 1.1: %s)\n", beforePath().c_str(),
                        change, change <= 1.1 ? "within" : "OVER");
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!beforePath().empty()) {
        benchmark::RegisterBenchmark("BM_CliSetAllBefore", BM_CliSetAllBefore)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(10)
            ->ReportAggregatesOnly();
    }
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
