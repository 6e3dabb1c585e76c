// Two ways of doing one thing timed in turns in one run (which goes first alternates), so that
// both see the same machine: the iteration time is ours, the counters give both and the ratio.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace morvane::bench {

// The milliseconds since `start`, what one go of `runSideBySide` returns.
inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// `ours` and `floor` each return the milliseconds one go took.
template <typename Ours, typename Floor>
void runSideBySide(benchmark::State& state, const Ours& ours, const Floor& floor,
                   const char* oursName, const char* floorName)
{
    double oursTotal = 0;
    double floorTotal = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        double oursMs = 0;
        double floorMs = 0;
        if (floorFirst) {
            floorMs = floor();
            oursMs = ours();
        } else {
            oursMs = ours();
            floorMs = floor();
        }
        floorFirst = !floorFirst;
        state.SetIterationTime(oursMs / 1e3);
        oursTotal += oursMs;
        floorTotal += floorMs;
    }
    const double n = double(state.iterations());
    state.counters[oursName] = oursTotal / n;
    state.counters[floorName] = floorTotal / n;
    state.counters["ratio"] = oursTotal / floorTotal;
}

// For two ways timed in turns by hand: each one's mean per iteration in microseconds under its
// name, and "ratio" as other over base.
inline void setPairCounters(benchmark::State& state, const std::string& baseName,
                            double baseSeconds, const std::string& otherName, double otherSeconds)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[baseName] = baseSeconds / iterations * 1e6;
    state.counters[otherName] = otherSeconds / iterations * 1e6;
    state.counters["ratio"] = otherSeconds / baseSeconds;
}

} // namespace morvane::bench
