// `morvane-cli export` of every entry as a whole process, against the floor: export_floor, a
// minimal program that reads the archive once and writes the same JSON. Both are spawned the
// same way in one run, and the summary gives the ratio of the medians (target: at most 3).
// MORVANE_CLI=/path/to/morvane-cli measures another build of the tool (an older one, say).
#include "SampleArchive.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string cliPath()
{
    const char* other = std::getenv("MORVANE_CLI");
    return other != nullptr && *other != '\0' ? other : MORVANE_CLI_PATH;
}

// Runs the program with its standard output in `output`; returns its exit status.
int run(const std::vector<std::string>& args, const std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Workspace
{
public:
    Workspace()
        : m_dir(fs::temp_directory_path() / ("morvane-bench-cli-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        const auto bytes = morvane::cli::sampleArchive();
        std::ofstream out(archive(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    ~Workspace() { fs::remove_all(m_dir); }
    std::string archive() const { return (m_dir / "personal.narc").string(); }
    std::string output(const char* name) const { return (m_dir / name).string(); }

private:
    fs::path m_dir;
};

const Workspace& workspace()
{
    static const Workspace w;
    return w;
}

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

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only for a terminal, as the default reporter does.
    RatioReporter() : ConsoleReporter(::isatty(1) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median" && !run.error_occurred) {
                m_median[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = m_median["BM_ExportFloor"];
        if (floor <= 0) {
            return;
        }
        std::printf("\n%s\n", cliPath().c_str());
        for (const char* name : {"BM_CliExportJson", "BM_CliExportCsv"}) {
            const double ratio = m_median[name] / floor;
            std::printf("%-18s %6.2f ms  %5.2f x floor%s\n", name, m_median[name], ratio,
                        std::string(name) == "BM_CliExportJson"
                            ? (ratio <= 3 ? "  (target 3: within)" : "  (target 3: OVER)")
                            : "");
        }
    }

private:
    std::map<std::string, double> m_median;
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
