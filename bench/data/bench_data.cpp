// Locating the species file in a 128 MB cartridge image against a 1 MB one, side by side in
// each iteration so that both see the same machine state. The cost must not grow with the
// image: only the header, the tables and the archive's chunks are read. Target: ratio <= 1.2.
#include "GameImages.h"
#include "MedianReporter.h"
#include "SideBySide.h"
#include "SpeciesSource.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// A HeartGold image of the given size in the temporary folder, its files at the far end so
// that the holes before them stay unwritten (a sparse file). Removed at the end of the run.
class ImageFile
{
public:
    explicit ImageFile(std::int64_t size)
        : m_path(
              std::filesystem::temp_directory_path() /
              ("morvane-bench-" + std::to_string(::getpid()) + "-" + std::to_string(size) + ".nds"))
    {
        test::gameImage(game(GameId::HeartGold))
            .dataAt(size - 2 * 128 * 1024)
            .imageSize(size)
            .write(m_path);
        if (std::filesystem::file_size(m_path) != static_cast<std::uintmax_t>(size)) {
            throw std::runtime_error("the image " + m_path.string() + " has the wrong size");
        }
    }
    ~ImageFile() { std::filesystem::remove(m_path); }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    std::string path() const { return m_path.string(); }

    // Bytes the file system actually holds for it.
    std::int64_t allocated() const
    {
        struct stat info
        {};
        return ::stat(m_path.c_str(), &info) == 0 ? std::int64_t{info.st_blocks} * 512 : -1;
    }

private:
    std::filesystem::path m_path;
};

double locate(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    const SourceResolution resolved = resolveSource(path);
    const auto end = std::chrono::steady_clock::now();
    if (resolved.status != SourceResolution::Status::Opened) {
        throw std::runtime_error(path + ": " + resolved.reason);
    }
    benchmark::DoNotOptimize(resolved.source->firstRecord);
    return std::chrono::duration<double>(end - start).count();
}

void BM_LocateSpeciesFile(benchmark::State& state)
{
    static const ImageFile small(1 * kMiB);
    static const ImageFile large(128 * kMiB);
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        smallSeconds += locate(small.path());
        largeSeconds += locate(large.path());
    }
    bench::setPairCounters(state, "1MB_us", smallSeconds, "128MB_us", largeSeconds);
    state.counters["128MB_on_disk_KB"] = static_cast<double>(large.allocated()) / 1024;
}

BENCHMARK(BM_LocateSpeciesFile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The summary after the console report: the median ratio against its target.
void printSummary(const std::map<std::string, double>& c)
{
    const double ratio = c.at("ratio");
    std::printf("\nlocate species file (median): 1 MB image %.1f us, 128 MB image %.1f "
                "us, ratio %.2f (target 1.2)  %s\n",
                c.at("1MB_us"), c.at("128MB_us"), ratio, ratio <= 1.2 ? "within" : "OVER");
}

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    morvane::bench::OneRunReporter reporter("BM_LocateSpeciesFile/", morvane::printSummary);
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
