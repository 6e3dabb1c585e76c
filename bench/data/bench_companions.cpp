// What the files beside the species cost at open: resolving a cartridge image that holds its
// evolution, level-up and text files (each located by its game path, none read) and taking it
// into the editor, against the same image without them, side by side in each iteration.
// Target: with them at most 1.2 times without.
#include "ArchiveKindFixtures.h"
#include "EvolutionFixture.h"
#include "GameImages.h"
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

// A Platinum image, with or without its companions, in the temporary folder.
class Image
{
public:
    explicit Image(bool companions)
        : m_path(fs::temp_directory_path() /
                 ("morvane-bench-companions-" + std::to_string(::getpid()) +
                  (companions ? "-with" : "-without") + ".nds"))
    {
        const Game& g = game(GameId::Platinum);
        test::NdsImageBuilder image = test::gameImage(g, cli::sampleArchive(g));
        if (companions) {
            image.file(std::string(g.evolutionPath), test::evolutionArchive(g))
                .file(std::string(g.levelUpPath), test::levelUpArchive(g))
                .file(std::string(g.textPath), test::GameText(g).archive());
        }
        image.write(m_path);
    }
    ~Image() { fs::remove(m_path); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    std::string path() const { return m_path.string(); }

private:
    fs::path m_path;
};

double open(const std::string& path, std::size_t& located)
{
    const auto start = std::chrono::steady_clock::now();
    const SourceResolution found = resolveSource(path);
    if (found.status != SourceResolution::Status::Opened) {
        throw std::runtime_error(path + ": " + found.reason);
    }
    SpeciesEditor editor;
    editor.setSource(*found.source);
    for (const CompanionKind kind : kCompanionKinds) {
        located += found.source->companions.find(kind) != nullptr ? 1 : 0;
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_OpenWithCompanionsOverWithout(benchmark::State& state)
{
    static const Image with(true);
    static const Image without(false);
    std::size_t located = 0;
    bench::runSideBySide(
        state, [&] { return open(with.path(), located); },
        [&] { return open(without.path(), located); }, "with_ms", "without_ms");
    if (located == 0) {
        state.SkipWithError("the image's companions were not located");
    }
}

BENCHMARK(BM_OpenWithCompanionsOverWithout)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void printSummary(const std::map<std::string, double>& c)
{
    std::printf("\nopen an image (median): without its companions %.3f ms, with them %.3f ms, "
                "ratio %.2f (target <= 1.2)\n",
                c.at("without_ms"), c.at("with_ms"), c.at("ratio"));
}

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    morvane::bench::OneRunReporter reporter("BM_OpenWithCompanionsOverWithout/",
                                            morvane::printSummary);
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
