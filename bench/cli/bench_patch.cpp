// Making and applying a BPS patch of 128 MB cartridge images, side by side with their floors in
// one run: making against reading both images and comparing them with memcmp, applying against
// copying the image (both put on the disk with fsync, and both without). A summary gives the
// ratios of the medians (target: at most 2) and the peak memory of `morvane-cli patch` and
// `apply-patch` at 128 MB against 1 MB (target: at most 16 MB more).
// The modified image has two species edited and its species file grown, moved past the used
// size, as the editor leaves an image.
#include "BpsPatch.h"
#include "CliProcess.h"
#include "DataFile.h"
#include "GameImages.h"
#include "LittleEndian.h"
#include "MedianReporter.h"
#include "OutputFile.h"
#include "SampleArchive.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using morvane::bench::writeFile;
using morvane::detail::DataFile;
using Bytes = std::vector<std::uint8_t>;

// Held as 64-bit because DataFile offsets and image sizes are 64-bit here; 128 << 20 is 134217728
// bytes.
constexpr std::int64_t kLarge = std::int64_t{128} << 20;
constexpr std::int64_t kSmall = std::int64_t{1} << 20;
// Both floors read in steps of 1 MiB, so the small image is one full chunk followed by a read that
// finds nothing, and the large one is 128 full chunks before that.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// orig-N.nds, mod-N.nds and hack-N.bps for images of N bytes, in a scratch folder.
class Workspace
{
public:
    Workspace()
        : m_dir(fs::temp_directory_path() / ("morvane-bench-patch-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        // Both sizes are prepared up front, patch included, so that the apply runs and the memory
        // measurement never depend on a make run having come first.
        for (const std::int64_t size : {kSmall, kLarge}) {
            makeImages(size);
        }
    }
    ~Workspace() { fs::remove_all(m_dir); }
    std::string orig(std::int64_t size) const { return name("orig", size, ".nds"); }
    std::string mod(std::int64_t size) const { return name("mod", size, ".nds"); }
    std::string patch(std::int64_t size) const { return name("hack", size, ".bps"); }
    std::string out(const char* what) const { return (m_dir / what).string(); }

private:
    // The size goes into the name in bytes, which keeps the two sets of files apart: orig(kSmall)
    // ends in orig1048576.nds.
    std::string name(const char* what, std::int64_t size, const char* ext) const
    {
        return (m_dir / (what + std::to_string(size) + ext)).string();
    }
    // Writes the original, derives the modified image from the same bytes in memory, then makes
    // the patch from the two files on disk. The patch step therefore has to come last.
    void makeImages(std::int64_t size)
    {
        using namespace morvane;
        const Game& g = game(GameId::Diamond);
        // The rest of the cartridge: data that does not compress, filling 15/16 of it.
        Bytes rom(static_cast<std::size_t>(size / 16 * 15));
        // Seeding with the size gives the same bytes on every run, so the patch and the timings
        // stay comparable between runs.
        std::mt19937_64 random(size);
        // Whole 8-byte words fill the buffer completely: 15/16 of 1 MiB is 983040 bytes, a
        // multiple of 8, and so is 15/16 of 128 MiB. Another size could leave a tail of zeros.
        for (std::size_t i = 0; i + 8 <= rom.size(); i += 8) {
            const std::uint64_t word = random();
            std::memcpy(rom.data() + i, &word, 8);
        }
        test::NdsImageBuilder builder = test::gameImage(g, cli::sampleArchive(g));
        builder.file("data/rom.bin", std::move(rom)).imageSize(size);
        builder.write(orig(size));
        Bytes image = builder.bytes();
        const int id = builder.layout().fileIds.at(std::string(g.speciesPath));
        // Each file has 8 bytes in the allocation table, its start and then its end, both
        // little-endian 32-bit offsets into the image. File 3, for example, has its entry 24 bytes
        // into the table.
        const auto entry = static_cast<std::size_t>(builder.layout().allocationOffset) + 8 * id;
        const std::uint32_t start = LittleEndian::u32(image, entry);
        // The offsets count from the start of the species file. XOR with a non-zero constant
        // changes the byte whatever the sample holds, so the edit can't turn out to be no edit.
        image[start + 0x400] ^= 0x3C; // two species edited in place
        image[start + 0x4A1] ^= 0x01;
        // Copied after the two edits, so the moved file carries them as well. The end offset at
        // entry + 4 is exclusive, as the iterator range needs.
        Bytes grown(image.begin() + start, image.begin() + LittleEndian::u32(image, entry + 4));
        // The 64 extra bytes make the file longer than its original place.
        grown.insert(grown.end(), 64, 0x21);
        writeFile(mod(size), test::withFileMoved(std::move(image), id, grown));
        cli::OutputFile patchFile(patch(size));
        bps::makePatch(orig(size), mod(size), patchFile);
        patchFile.commit();
    }

    fs::path m_dir;
};

// Built on the first call, which main makes before any benchmark runs, so preparing the images is
// never part of a timing. The folder goes away when the static is destroyed at exit.
const Workspace& workspace()
{
    static const Workspace w;
    return w;
}

// An image written without being synced, for the floors and runs without fsync.
class PlainFile : public morvane::ByteSink
{
public:
    explicit PlainFile(const std::string& path)
    {
        // Creates the file, or empties the one the previous iteration left, before DataFile opens
        // it for update. Without the truncation, bytes of a longer earlier file would remain past
        // the new end.
        std::ofstream(path, std::ios::trunc).close();
        m_file = std::make_unique<DataFile>(path, DataFile::Mode::Update, 0);
    }
    // Appends only: m_size is both the next write position and the number of bytes taken so far.
    void write(std::span<const std::uint8_t> bytes) override
    {
        m_file->writeAt(static_cast<std::int64_t>(m_size), bytes.data(), bytes.size());
        m_size += bytes.size();
    }
    // Applying a BPS patch can copy from output already produced, so the sink has to be readable
    // while it is being written. The write position does not move.
    void readBack(std::uint64_t offset, std::span<std::uint8_t> bytes) override
    {
        m_file->readAt(static_cast<std::int64_t>(offset), bytes.data(), bytes.size());
    }
    DataFile& file() { return *m_file; }

private:
    std::unique_ptr<DataFile> m_file;
    std::uint64_t m_size = 0;
};

// The least work that finds whether two images differ: read both in step and compare each pair of
// chunks. Opening the files is inside the loop and so is timed, as it is for makePatch, which gets
// only paths.
void BM_FloorReadBothAndCompare(benchmark::State& state, std::int64_t size)
{
    const Workspace& w = workspace();
    Bytes a(kChunk);
    Bytes b(kChunk);
    for (auto _ : state) {
        DataFile orig(w.orig(size), DataFile::Mode::Read, 0);
        DataFile mod(w.mod(size), DataFile::Mode::Read, 0);
        std::size_t differing = 0;
        for (std::int64_t at = 0;; at += static_cast<std::int64_t>(kChunk)) {
            const std::size_t got = orig.readAt(at, a.data(), kChunk);
            const std::size_t other = mod.readAt(at, b.data(), kChunk);
            // Only the length both reads returned is compared. Where one image is longer, its tail
            // is read but compared with nothing.
            differing += std::memcmp(a.data(), b.data(), std::min(got, other)) != 0 ? 1 : 0;
            // Ends only when both reads come up short, so the longer image is still read to its
            // end.
            if (got < kChunk && other < kChunk) {
                break;
            }
        }
        // Nothing else uses the count; this keeps the compiler from dropping the comparisons.
        benchmark::DoNotOptimize(differing);
    }
}

void BM_MakePatch(benchmark::State& state, std::int64_t size)
{
    const Workspace& w = workspace();
    for (auto _ : state) {
        morvane::cli::OutputFile out(w.out("made.bps"));
        morvane::bps::makePatch(w.orig(size), w.mod(size), out);
        // Inside the timed loop, so finishing the output file counts as part of making a patch.
        out.commit();
    }
}

void copyImage(const std::string& from, PlainFile& to)
{
    DataFile in(from, DataFile::Mode::Read, 0);
    Bytes buffer(kChunk);
    for (std::int64_t at = 0;; at += static_cast<std::int64_t>(kChunk)) {
        const std::size_t got = in.readAt(at, buffer.data(), kChunk);
        // Writes just what was read: the buffer still holds the previous chunk's bytes past got.
        // When the image is a whole number of chunks, the last write is empty.
        to.write(std::span<const std::uint8_t>(buffer).first(got));
        if (got < kChunk) {
            return;
        }
    }
}

// Registered with the same sizes and the same synced values as BM_ApplyPatch, so each apply run
// has a copy that puts its output on the disk in the same way.
void BM_FloorCopy(benchmark::State& state, std::int64_t size, bool synced)
{
    const Workspace& w = workspace();
    for (auto _ : state) {
        PlainFile out(w.out("copy.nds"));
        copyImage(w.orig(size), out);
        if (synced) {
            out.file().sync();
        }
    }
}

void BM_ApplyPatch(benchmark::State& state, std::int64_t size, bool synced)
{
    const Workspace& w = workspace();
    for (auto _ : state) {
        if (synced) { // as apply-patch does it: a temporary file, synced, renamed
            morvane::cli::OutputFile out(w.out("applied.nds"));
            morvane::bps::applyPatch(w.orig(size), w.patch(size), out, kLarge * 2);
            out.commit();
        } else {
            // The same kind of file as the floor copy uses, so the ratio without fsync compares
            // the patching and not two ways of writing.
            PlainFile out(w.out("applied.nds"));
            morvane::bps::applyPatch(w.orig(size), w.patch(size), out, kLarge * 2);
        }
    }
}

class PatchReporter : public morvane::bench::MedianReporter
{
    void summary(const std::map<std::string, Median>& medians) override
    {
        // The keys carry a slash after the registered name. A benchmark that did not run, because
        // of a filter for instance, gives 0, and its ratio is then left out.
        const auto median = [&](const std::string& name) {
            const auto found = medians.find(name + "/");
            return found == medians.end() ? 0.0 : found->second.time;
        };
        // Has to match the name main builds from kLarge >> 20; otherwise no median is found and no
        // ratio is printed.
        const std::string large = "128MB";
        std::printf("\nratios of the medians at 128 MB (target: at most 2)\n");
        const struct
        {
            const char* what;
            std::string run;
            std::string floor;
        } ratios[] = {
            {"make / read both + memcmp", "BM_MakePatch/" + large,
             "BM_FloorReadBothAndCompare/" + large},
            {"apply / copy, both synced", "BM_ApplyPatch/" + large + "/synced",
             "BM_FloorCopy/" + large + "/synced"},
            {"apply / copy, neither synced", "BM_ApplyPatch/" + large + "/unsynced",
             "BM_FloorCopy/" + large + "/unsynced"},
        };
        for (const auto& r : ratios) {
            const double run = median(r.run);
            const double floor = median(r.floor);
            // Needs both medians, which also keeps the division away from zero.
            if (run > 0 && floor > 0) {
                std::printf("%-30s %8.1f ms / %8.1f ms = %5.2f%s\n", r.what, run, floor,
                            run / floor, run / floor <= 2 ? "  within" : "  OVER");
            }
        }
        // Starts processes of its own after the timings are done, so it can't disturb them. It
        // runs even when no ratio could be printed.
        peakMemory();
    }

    // The tool as a whole process at both sizes, measured by bench/editor's peak_rss (a small
    // process of its own, so that none of this one's memory is counted).
    static void peakMemory()
    {
        using morvane::bench::cliPath;
        using morvane::bench::run;
        const Workspace& w = workspace();
        std::printf("\npeak memory of morvane-cli (target: at 128 MB at most 16 MB over 1 MB)\n");
        for (const std::string command : {"patch", "apply-patch"}) {
            std::map<std::int64_t, double> peakMb;
            for (const std::int64_t size : {kSmall, kLarge}) {
                // peak_rss comes first and takes the tool's whole command line as its arguments.
                std::vector<std::string> args = {PEAK_RSS_PATH, cliPath(), command, w.orig(size)};
                if (command == "patch") {
                    args.insert(args.end(), {w.mod(size), "-o", w.out("rss.bps")});
                } else {
                    // Applies the patch the workspace made, not the rss.bps written by the round
                    // before.
                    args.insert(args.end(), {w.patch(size), "-o", w.out("rss.nds")});
                }
                // The figure is read from the standard error, which run puts in this file; the
                // standard output is thrown away.
                const std::string said = w.out("rss.txt");
                if (run(args, "/dev/null", said) != 0) {
                    std::printf("%-12s failed\n", command.c_str());
                    // Gives up on the whole memory summary, so a failure of patch also skips
                    // apply-patch.
                    return;
                }
                std::ifstream in(said);
                std::string word;
                long kb = 0;
                // Looks word by word for the label and takes the number after it, passing over
                // anything else in the file. If the label appears twice, the last number counts.
                while (in >> word) {
                    if (word == "peak_rss_kb") {
                        in >> kb;
                    }
                }
                // From KiB to MiB: 20480 becomes 20.0.
                peakMb[size] = static_cast<double>(kb) / 1024;
            }
            // The growth is what is judged, not the total, so the process's fixed cost cancels
            // out: 10 MB at the small size and 22.5 MB at the large one give 12.5, within the
            // target.
            const double over = peakMb[kLarge] - peakMb[kSmall];
            std::printf("%-12s 1 MB: %6.1f MB  128 MB: %6.1f MB  over: %5.1f MB%s\n",
                        command.c_str(), peakMb[kSmall], peakMb[kLarge], over,
                        over <= 16 ? "  within" : "  OVER");
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    const Workspace& w = workspace();
    // The patch has to rebuild the modified image before its speed counts.
    {
        PlainFile check(w.out("check.nds"));
        morvane::bps::applyPatch(w.orig(kLarge), w.patch(kLarge), check, kLarge * 2);
        std::ifstream a(w.out("check.nds"), std::ios::binary);
        std::ifstream b(w.mod(kLarge), std::ios::binary);
        // The form with both ends also requires equal lengths, so an output that stops early fails
        // even if all its bytes match. A default-constructed stream iterator marks the end of the
        // file.
        if (!std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b),
                        {})) {
            std::fprintf(stderr, "the patch does not rebuild the modified image\n");
            return 1;
        }
        std::printf("patch of two %lld MB images: %llu bytes\n",
                    static_cast<long long>(kLarge >> 20),
                    static_cast<unsigned long long>(fs::file_size(w.patch(kLarge))));
    }
    // Real time, because time spent waiting for the disk, fsync above all, does not show as CPU
    // time. Five repetitions supply the medians that the reporter reads.
    const auto timed = [](benchmark::internal::Benchmark* b) {
        b->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
    };
    for (const std::int64_t size : {kSmall, kLarge}) {
        // Shifting by 20 turns bytes into MB, so kLarge gives /128MB.
        const std::string mb = "/" + std::to_string(size >> 20) + "MB";
        timed(benchmark::RegisterBenchmark(("BM_FloorReadBothAndCompare" + mb).c_str(),
                                           BM_FloorReadBothAndCompare, size));
        timed(benchmark::RegisterBenchmark(("BM_MakePatch" + mb).c_str(), BM_MakePatch, size));
        for (const bool synced : {false, true}) {
            // Gives names such as BM_ApplyPatch/128MB/synced, which the reporter looks up
            // literally; a change here has to be made there too.
            const std::string how = mb + (synced ? "/synced" : "/unsynced");
            timed(benchmark::RegisterBenchmark(("BM_FloorCopy" + how).c_str(), BM_FloorCopy, size,
                                               synced));
            timed(benchmark::RegisterBenchmark(("BM_ApplyPatch" + how).c_str(), BM_ApplyPatch, size,
                                               synced));
        }
    }
    PatchReporter reporter;
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
