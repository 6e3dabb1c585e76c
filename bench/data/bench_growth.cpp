// Growing a 20 KB file inside a cartridge image, against a floor that makes the same three
// writes, three fsyncs and the read-back with nothing else, and in a 1 MB image against a
// 128 MB one, all side by side in each iteration so that they see the same disk. The cost
// must not grow with the image (a rewrite of the image would). Targets: growth in the 128 MB
// image <= 1.5x the floor; 128 MB against 1 MB <= 1.2. The images are sparse temporary files.
#include "FileReplacement.h"
#include "GameImages.h"
#include "GrowthFloor.h"
#include "MedianReporter.h"
#include "SpeciesSource.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace morvane {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::size_t kFileSize = 20 * 1024;
constexpr const char* kLevelUp = "a/0/3/3";

std::vector<std::uint8_t> content(std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(kFileSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 13);
    }
    return bytes;
}

// A HeartGold image of the given size in the temporary folder (TMPDIR: it should be a disk,
// where an fsync costs what it costs, not a tmpfs), its files at the far end so that the holes
// before them stay unwritten, on a card large enough for every growth of the run. Removed at
// the end of the run.
class GrowingImage
{
public:
    explicit GrowingImage(std::int64_t size)
        : m_path(std::filesystem::temp_directory_path() /
                 ("morvane-bench-growth-" + std::to_string(::getpid()) + "-" +
                  std::to_string(size) + "-" + std::to_string(++s_made) + ".nds"))
    {
        test::gameImage(game(GameId::HeartGold))
            .file(kLevelUp, m_current)
            .dataAt(size - 2 * 128 * 1024)
            .imageSize(size)
            .deviceCapacity(12)
            .write(m_path);
        const SourceResolution resolved = resolveSource(m_path.string());
        if (resolved.status != SourceResolution::Status::Opened) {
            throw std::runtime_error(m_path.string() + ": " + resolved.reason);
        }
        m_source = *resolved.source;
    }
    ~GrowingImage() { std::filesystem::remove(m_path); }
    GrowingImage(const GrowingImage&) = delete;
    GrowingImage& operator=(const GrowingImage&) = delete;

    // One growth: the file replaced by the other of two contents, moved past everything.
    double grow()
    {
        const std::vector<std::uint8_t> next = content(m_current[0] == 1 ? 2 : 1);
        const auto start = std::chrono::steady_clock::now();
        const ReplacedFile placed = replaceFile(m_source, {kLevelUp, m_current}, next);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(placed.extent.start);
        m_current = next;
        return std::chrono::duration<double>(end - start).count();
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    static inline int s_made = 0;
    std::filesystem::path m_path;
    std::vector<std::uint8_t> m_current = content(1);
    SpeciesSource m_source;
};

void BM_GrowFileInImage(benchmark::State& state)
{
    GrowingImage small(1 * kMiB);
    GrowingImage large(128 * kMiB);
    GrowingImage scratch(128 * kMiB); // the floor writes into an image of its own
    bench::GrowthFloor floor(scratch.path(), content(9));
    double floorSeconds = 0;
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        floorSeconds += floor.run();
        smallSeconds += small.grow();
        largeSeconds += large.grow();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] = floorSeconds / iterations * 1e6;
    state.counters["1MB_us"] = smallSeconds / iterations * 1e6;
    state.counters["128MB_us"] = largeSeconds / iterations * 1e6;
    state.counters["vs_floor"] = largeSeconds / floorSeconds;
    state.counters["128MB_vs_1MB"] = largeSeconds / smallSeconds;
}

BENCHMARK(BM_GrowFileInImage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void printSummary(const std::map<std::string, double>& c)
{
    std::printf("\ngrow a 20 KB file (median): floor %.0f us, 1 MB image %.0f us, 128 MB image "
                "%.0f us\n  128 MB against the floor %.2f (target 1.5)  %s\n  128 MB "
                "against 1 MB %.2f (target 1.2)  %s\n",
                c.at("floor_us"), c.at("1MB_us"), c.at("128MB_us"), c.at("vs_floor"),
                c.at("vs_floor") <= 1.5 ? "within" : "OVER", c.at("128MB_vs_1MB"),
                c.at("128MB_vs_1MB") <= 1.2 ? "within" : "OVER");
}

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    morvane::bench::OneRunReporter reporter("BM_GrowFileInImage/", morvane::printSummary);
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
