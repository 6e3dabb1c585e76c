// Saving a level-up list that no longer fits its member inside a 128 MB cartridge image: the
// archive rebuilt and the file moved into free space, against the floor of the same writes
// and fsyncs with nothing else (GrowthFloor.h), side by side in each iteration. Target: the
// save <= 1.5x the floor, the bound of every growth. The image is a sparse temporary file.
#include "CompanionFiles.h"
#include "GameImages.h"
#include "GrowthFloor.h"
#include "LevelUpSave.h"
#include "MedianReporter.h"
#include "SideBySide.h"
#include "SpeciesSource.h"
#include "TextBankBuilder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace morvane {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

const Game& heartGold()
{
    return game(GameId::HeartGold);
}

// Two moves in every member, eight bytes each, as the games write them.
std::vector<std::uint8_t> archive()
{
    std::vector<std::vector<std::uint8_t>> members;
    for (int record = 0; record < heartGold().memberCount; ++record) {
        members.push_back(levelUpMember(std::vector<LevelUpEntry>{{1, 33}, {5, 45}}, 0));
    }
    return test::messageArchive(members);
}

class LevelUpImage
{
public:
    explicit LevelUpImage(std::int64_t size)
        : m_path(std::filesystem::temp_directory_path() /
                 ("morvane-bench-levelup-" + std::to_string(::getpid()) + "-" +
                  std::to_string(++s_made) + ".nds"))
    {
        test::gameImage(heartGold())
            .file(std::string(companionGamePath(heartGold(), CompanionKind::LevelUpMoves)),
                  archive())
            .dataAt(size - 2 * 128 * 1024)
            .imageSize(size)
            .deviceCapacity(12)
            .write(m_path);
        const SourceResolution resolved = resolveSource(m_path.string());
        if (resolved.status != SourceResolution::Status::Opened) {
            throw std::runtime_error(m_path.string() + ": " + resolved.reason);
        }
        m_source = *resolved.source;
        Checked<LevelUpFile> file = readLevelUpFile(m_source);
        if (!file) {
            throw std::runtime_error(m_path.string() + ": " + file.reason());
        }
        m_file = std::move(file).take();
    }
    ~LevelUpImage() { std::filesystem::remove(m_path); }
    LevelUpImage(const LevelUpImage&) = delete;
    LevelUpImage& operator=(const LevelUpImage&) = delete;

    // One save of the next list grown to four moves, in seconds.
    double grow()
    {
        m_record = m_record % (heartGold().memberCount - 1) + 1;
        const std::map<int, std::vector<LevelUpEntry>> lists = {
            {m_record, {{1, 33}, {5, 45}, {9, 22}, {13, 89}}}};
        const auto start = std::chrono::steady_clock::now();
        const LevelUpSaved saved = saveLevelUpLists(m_source, m_file, lists);
        const auto end = std::chrono::steady_clock::now();
        if (!saved.moved) {
            throw std::runtime_error("the list did not grow");
        }
        return std::chrono::duration<double>(end - start).count();
    }
    const std::filesystem::path& path() const { return m_path; }
    std::size_t archiveSize() const { return m_file.archive.size(); }

private:
    static inline int s_made = 0;
    std::filesystem::path m_path;
    SpeciesSource m_source;
    LevelUpFile m_file;
    int m_record = 0;
};

void BM_GrowLevelUpListInImage(benchmark::State& state)
{
    LevelUpImage image(128 * kMiB);
    LevelUpImage scratch(128 * kMiB); // the floor writes into an image of its own
    bench::GrowthFloor floor(scratch.path(),
                             std::vector<std::uint8_t>(image.archiveSize() + 4, 0x5A));
    bench::runSideBySide(
        state, [&image] { return image.grow() * 1e3; }, [&floor] { return floor.run() * 1e3; },
        "save_ms", "floor_ms");
}

BENCHMARK(BM_GrowLevelUpListInImage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void printSummary(const std::map<std::string, double>& c)
{
    std::printf("\nsave a level-up list that grows, 128 MB image (median): floor %.2f ms, save "
                "%.2f ms\n  against the floor %.2f (target 1.5)  %s\n",
                c.at("floor_ms"), c.at("save_ms"), c.at("ratio"),
                c.at("ratio") <= 1.5 ? "within" : "OVER");
}

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    morvane::bench::OneRunReporter reporter("BM_GrowLevelUpListInImage/", morvane::printSummary);
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
