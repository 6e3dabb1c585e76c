// Loading and saving one species through a cartridge image against the same through the lone
// species file, side by side in each iteration so that both see the same machine state. The
// image adds nothing per record: its records' place is found once, when it is opened.
// Target: image / lone file <= 1.1, for Diamond and for Platinum. The saves leave out the fsync,
// whose cost is the disk's and the same for both.
// Also the save's confirmation of the image under the lock (the game code, the species file's
// allocation entry and archive header read and compared before the write and after it) against
// the same load and save without it: target <= 1.1.
#include "GameImages.h"
#include "MedianReporter.h"
#include "SampleArchive.h"
#include "SideBySide.h"
#include "SpeciesEditor.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kMiB = 1024 * 1024;

// The game's sample records as a lone file and inside a 64 MB image (sparse, its files far in).
class GameFiles
{
public:
    explicit GameFiles(const Game& g)
        : m_dir(fs::temp_directory_path() /
                ("morvane-bench-image-" + std::to_string(::getpid()) + "-" + std::string(g.option)))
    {
        fs::create_directories(m_dir);
        const std::vector<std::uint8_t> archive = cli::sampleArchive(g);
        std::ofstream(lone(), std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
        test::gameImage(g, archive)
            .dataAt(64 * kMiB - 512 * 1024)
            .imageSize(64 * kMiB)
            .write(image());
        m_loneSource = open(lone(), g);
        m_imageSource = open(image(), g);
    }
    ~GameFiles() { fs::remove_all(m_dir); }
    GameFiles(const GameFiles&) = delete;
    GameFiles& operator=(const GameFiles&) = delete;

    std::string lone() const { return (m_dir / "personal.narc").string(); }
    std::string image() const { return (m_dir / "game.nds").string(); }
    const SpeciesSource& loneSource() const { return m_loneSource; }
    const SpeciesSource& imageSource() const { return m_imageSource; }

private:
    static SpeciesSource open(const std::string& path, const Game& g)
    {
        const SourceResolution found = resolveSource(path, g.id);
        if (found.status != SourceResolution::Status::Opened) {
            throw std::runtime_error(path + ": " + found.reason);
        }
        return *found.source;
    }

    fs::path m_dir;
    SpeciesSource m_loneSource;
    SpeciesSource m_imageSource;
};

double loadAndSave(SpeciesEditor& editor, int position)
{
    const auto start = std::chrono::steady_clock::now();
    editor.lstPKMN_Click(position);
    editor.mnuSave_Click();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

// Loads and saves one species with `base` then with `other` in each go, walking the species;
// the counters give each one's mean and the ratio other/base.
void loadAndSaveSideBySide(benchmark::State& state, const Game& g, SpeciesEditor& base,
                           SpeciesEditor& other, const char* baseName, const char* otherName)
{
    const auto count = static_cast<int>(g.species.size());
    double baseSeconds = 0;
    double otherSeconds = 0;
    int position = 0;
    for (auto _ : state) {
        baseSeconds += loadAndSave(base, position);
        otherSeconds += loadAndSave(other, position);
        position = (position + 1) % count;
    }
    bench::setPairCounters(state, baseName, baseSeconds, otherName, otherSeconds);
    state.SetLabel(std::string(g.name));
}

void BM_LoadAndSaveImageOverLone(benchmark::State& state)
{
    const Game& g = game(static_cast<GameId>(state.range(0)));
    const GameFiles files(g);
    SpeciesEditor lone;
    lone.setSource(files.loneSource());
    lone.setSyncEachSave(false);
    SpeciesEditor image;
    image.setSource(files.imageSource());
    image.setSyncEachSave(false);
    loadAndSaveSideBySide(state, g, lone, image, "lone_us", "image_us");
}

BENCHMARK(BM_LoadAndSaveImageOverLone)
    ->Arg(static_cast<int>(GameId::Diamond))
    ->Arg(static_cast<int>(GameId::Platinum))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_LoadAndSaveConfirmedOverUnconfirmed(benchmark::State& state)
{
    const Game& g = game(static_cast<GameId>(state.range(0)));
    const GameFiles files(g);
    SpeciesSource unconfirmed = files.imageSource();
    unconfirmed.confirmed = {};
    SpeciesEditor without;
    without.setSource(unconfirmed);
    without.setSyncEachSave(false);
    SpeciesEditor with;
    with.setSource(files.imageSource());
    with.setSyncEachSave(false);
    loadAndSaveSideBySide(state, g, without, with, "unconfirmed_us", "confirmed_us");
}

BENCHMARK(BM_LoadAndSaveConfirmedOverUnconfirmed)
    ->Arg(static_cast<int>(GameId::Diamond))
    ->Arg(static_cast<int>(GameId::Platinum))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The console report, then each game's median ratio against its target.
class RatioReporter : public bench::MedianReporter
{
    void summary(const std::map<std::string, Median>& medians) override
    {
        for (const auto& [name, m] : medians) {
            const double ratio = m.counters.at("ratio");
            if (m.counters.count("confirmed_us") != 0) {
                std::printf("\nload and save one species into an image (median), %s: without "
                            "the confirmation %.1f us, with it %.1f us, ratio %.2f (target 1.1)  "
                            "%s",
                            name.substr(name.find('/') + 1).c_str(),
                            m.counters.at("unconfirmed_us"), m.counters.at("confirmed_us"), ratio,
                            ratio <= 1.1 ? "within" : "OVER");
                continue;
            }
            std::printf("\nload and save one species (median), %s: lone file %.1f us, image "
                        "%.1f us, ratio %.2f (target 1.1)  %s",
                        name.substr(name.find('/') + 1).c_str(), m.counters.at("lone_us"),
                        m.counters.at("image_us"), ratio, ratio <= 1.1 ? "within" : "OVER");
        }
        std::printf("\n");
    }
};

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    morvane::RatioReporter reporter;
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
