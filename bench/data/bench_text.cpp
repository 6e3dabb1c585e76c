// What the image's own names cost in the data layer: resolving a cartridge image, taking it into
// the editor and walking its species list, without and with reading its names (the message
// archive's table and the four banks the lists use, each decoded once), side by side in each
// iteration. A figure for reference, with no target: the open a user waits for is the window's,
// measured against its target in bench_open_text.
#include "GameNames.h"
#include "MedianReporter.h"
#include "SampleArchive.h"
#include "SideBySide.h"
#include "SpeciesEditor.h"
#include "TextBankBuilder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// A Diamond image whose own text renames some species, in the temporary folder.
class TextImage
{
public:
    TextImage()
        : m_path(fs::temp_directory_path() /
                 ("morvane-bench-text-" + std::to_string(::getpid()) + ".nds"))
    {
        const Game& g = game(GameId::Diamond);
        test::GameText text(g);
        text.banks.at(g.textBanks.species)[25] = test::codesOf("VOLTMOUSE");
        test::gameImageWithText(g, text, cli::sampleArchive(g)).write(m_path);
    }
    ~TextImage() { fs::remove(m_path); }
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    std::string path() const { return m_path.string(); }

private:
    fs::path m_path;
};

double open(const std::string& path, bool withText, std::size_t& shownNames)
{
    const auto start = std::chrono::steady_clock::now();
    const SourceResolution found = resolveSource(path);
    if (found.status != SourceResolution::Status::Opened) {
        throw std::runtime_error(path + ": " + found.reason);
    }
    SpeciesSource source = *found.source;
    if (withText) {
        source.names = readGameNames(source);
    }
    SpeciesEditor editor;
    editor.setSource(source);
    for (const SpeciesListEntry& entry : editor.speciesList()) {
        shownNames += entry.name.size();
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

void BM_OpenWithTextOverWithout(benchmark::State& state)
{
    static const TextImage image;
    double withoutSeconds = 0;
    double withSeconds = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        withoutSeconds += open(image.path(), false, shown);
        withSeconds += open(image.path(), true, shown);
    }
    benchmark::DoNotOptimize(shown);
    bench::setPairCounters(state, "without_us", withoutSeconds, "with_us", withSeconds);
}

BENCHMARK(BM_OpenWithTextOverWithout)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void printSummary(const std::map<std::string, double>& c)
{
    std::printf("\nresolve an image and its species list (median): without its names %.1f us, "
                "with them %.1f us, ratio %.2f (for reference)\n",
                c.at("without_us"), c.at("with_us"), c.at("ratio"));
}

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    morvane::bench::OneRunReporter reporter("BM_OpenWithTextOverWithout/", morvane::printSummary);
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
