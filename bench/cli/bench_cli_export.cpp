// `morvane-cli export` of every entry as a whole process, against the floor: export_floor, a
// minimal program that finds the records, reads them once and writes the same JSON. Both are
// spawned the same way in one run, on a lone Diamond file and on Diamond and Platinum
// cartridge images, and the summary gives the ratios of the medians (target: at most 3), and
// Platinum's ratio against Diamond's on images (target: at most 1.1).
// MORVANE_CLI=/path/to/morvane-cli measures another build of the tool (an older one, say).
#include "CliProcess.h"
#include "GameImages.h"
#include "MedianReporter.h"
#include "SampleArchive.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using morvane::bench::cliPath;
using morvane::bench::contents;
using morvane::bench::run;

class Workspace
{
public:
    Workspace()
        : m_dir(fs::temp_directory_path() / ("morvane-bench-cli-" + std::to_string(::getpid())))
    {
        using namespace morvane;
        fs::create_directories(m_dir);
        bench::writeFile(archive(), cli::sampleArchive());
        for (const GameId id : {GameId::Diamond, GameId::Platinum}) {
            const Game& g = game(id);
            test::gameImage(g, cli::sampleArchive(g)).write(image(id));
        }
    }
    ~Workspace() { fs::remove_all(m_dir); }
    std::string archive() const { return (m_dir / "personal.narc").string(); }
    std::string image(morvane::GameId id) const
    {
        return (m_dir / (std::string(morvane::game(id).option) + ".nds")).string();
    }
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

// What each benchmark spawns, in the order they run.
struct Spawned
{
    const char* name;
    std::vector<std::string> args;
};

std::vector<Spawned> spawned()
{
    using morvane::GameId;
    const Workspace& w = workspace();
    const std::string diamond = w.image(GameId::Diamond);
    const std::string platinum = w.image(GameId::Platinum);
    return {
        {"BM_ExportFloor", {EXPORT_FLOOR_PATH, w.archive()}},
        {"BM_CliExportJson", {cliPath(), "export", w.archive()}},
        {"BM_CliExportCsv", {cliPath(), "export", w.archive(), "--format", "csv"}},
        {"BM_ExportFloorDiamondImage", {EXPORT_FLOOR_PATH, diamond}},
        {"BM_CliExportDiamondImage", {cliPath(), "export", diamond}},
        {"BM_ExportFloorPlatinumImage", {EXPORT_FLOOR_PATH, platinum}},
        {"BM_CliExportPlatinumImage", {cliPath(), "export", platinum}},
    };
}

class RatioReporter : public morvane::bench::MedianReporter
{
    void summary(const std::map<std::string, Median>& medians) override
    {
        const auto median = [&](const char* name) {
            const auto found = medians.find(std::string(name) + "/");
            return found == medians.end() ? 0.0 : found->second.time;
        };
        const double floor = median("BM_ExportFloor");
        if (floor <= 0) {
            return;
        }
        std::printf("\n%s\n", cliPath().c_str());
        for (const char* name : {"BM_CliExportJson", "BM_CliExportCsv"}) {
            const double ratio = median(name) / floor;
            std::printf("%-18s %6.2f ms  %5.2f x floor%s\n", name, median(name), ratio,
                        std::string(name) == "BM_CliExportJson"
                            ? (ratio <= 3 ? "  (target 3: within)" : "  (target 3: OVER)")
                            : "");
        }
        const double diamond =
            median("BM_CliExportDiamondImage") / median("BM_ExportFloorDiamondImage");
        const double platinum =
            median("BM_CliExportPlatinumImage") / median("BM_ExportFloorPlatinumImage");
        if (diamond > 0 && platinum > 0) {
            std::printf("images: Diamond %5.2f x its floor, Platinum %5.2f x its floor; "
                        "Platinum / Diamond %5.2f%s\n",
                        diamond, platinum, platinum / diamond,
                        platinum / diamond <= 1.1 ? "  (target 1.1: within)"
                                                  : "  (target 1.1: OVER)");
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The floor only counts when it writes exactly what the tool writes.
    const Workspace& w = workspace();
    for (const std::string& file :
         {w.archive(), w.image(morvane::GameId::Diamond), w.image(morvane::GameId::Platinum)}) {
        if (run({EXPORT_FLOOR_PATH, file}, w.output("floor.json")) != 0 ||
            run({cliPath(), "export", file}, w.output("cli.json")) != 0 ||
            contents(w.output("floor.json")) != contents(w.output("cli.json"))) {
            std::fprintf(stderr,
                         "export_floor and morvane-cli export do not give the same JSON "
                         "for %s\n",
                         file.c_str());
            return 1;
        }
    }
    for (const Spawned& s : spawned()) {
        benchmark::RegisterBenchmark(
            s.name, [args = s.args](benchmark::State& state) { spawnEach(state, args); })
            ->UseRealTime() // the work is the child's: the parent's CPU time says nothing
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(10)
            ->ReportAggregatesOnly();
    }
    RatioReporter reporter;
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
