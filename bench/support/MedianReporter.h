// The console report of a benchmark program, keeping each run's median (real time and
// counters, by run name and label) for a summary of ratios printed at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace morvane::bench {

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    struct Median
    {
        double time = 0;    // in the run's unit
        double seconds = 0; // the same in seconds
        std::map<std::string, double> counters;
    };

    // Colours only for a terminal, as the default reporter does.
    MedianReporter() : ConsoleReporter(::isatty(1) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median" && !run.error_occurred) {
                Median& m = m_medians[run.run_name.function_name + "/" + run.report_label];
                m.time = run.GetAdjustedRealTime();
                m.seconds = m.time / benchmark::GetTimeUnitMultiplier(run.time_unit);
                for (const auto& [name, counter] : run.counters) {
                    m.counters[name] = counter.value;
                }
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        summary(m_medians);
    }

protected:
    // Keyed by "function name/label" ("BM_Export/" without a label).
    virtual void summary(const std::map<std::string, Median>& medians) = 0;

private:
    std::map<std::string, Median> m_medians;
};

// A summary of one run: `print` gets that run's median counters, if the run was there.
class OneRunReporter : public MedianReporter
{
public:
    using Print = std::function<void(const std::map<std::string, double>& counters)>;
    OneRunReporter(std::string run, Print print) : m_run(std::move(run)), m_print(std::move(print))
    {}

protected:
    void summary(const std::map<std::string, Median>& medians) override
    {
        const auto run = medians.find(m_run);
        if (run != medians.end()) {
            m_print(run->second.counters);
        }
    }

private:
    std::string m_run;
    Print m_print;
};

// The summary of benchmarks that time two programs side by side in each run: for each comparison,
// the ratio of two median counters (milliseconds) against its target, after a heading line.
class CounterRatioReporter : public MedianReporter
{
public:
    struct Ratio
    {
        std::string run;    // the benchmark's function name
        std::string top;    // the counter compared
        std::string bottom; // the counter it is compared with
        std::string what;   // what the line says
        double target = 0;
    };
    CounterRatioReporter(std::string heading, std::vector<Ratio> ratios)
        : m_heading(std::move(heading)), m_ratios(std::move(ratios))
    {}

protected:
    void summary(const std::map<std::string, Median>& medians) override
    {
        if (!m_heading.empty()) {
            std::printf("\n%s\n", m_heading.c_str());
        }
        for (const Ratio& r : m_ratios) {
            const auto found = medians.find(r.run + "/");
            if (found == medians.end()) {
                continue;
            }
            const double a = found->second.counters.at(r.top);
            const double b = found->second.counters.at(r.bottom);
            std::printf("%s: %.2f ms / %.2f ms = %.2f (target %g: %s)\n", r.what.c_str(), a, b,
                        a / b, r.target, a / b <= r.target ? "within" : "OVER");
        }
    }

private:
    std::string m_heading;
    std::vector<Ratio> m_ratios;
};

// Runs the registered benchmarks with this reporter; the exit status of main.
inline int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace morvane::bench
