// Loading, saving and exporting species, measured against the floor: one read of a 44-byte
// record with a single file access. All run in one process so the ratios hold; the summary at
// the end prints each median, its ratio to the floor and the target it should stay under.
#include "ArchiveLayout.h"
#include "Cli.h"
#include "FieldBinding.h"
#include "MedianReporter.h"
#include "RecordLayout.h"
#include "SampleArchive.h"
#include "SpeciesEditor.h"
#include "SpeciesTable.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

// A sample personal.narc in the temporary folder, removed at the end of the run.
class SampleFile
{
public:
    SampleFile()
        : m_path(std::filesystem::temp_directory_path() /
                 ("morvane-bench-" + std::to_string(::getpid()) + ".narc"))
    {
        const auto bytes = cli::sampleArchive();
        std::ofstream out(m_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write the sample file " + m_path.string());
        }
    }
    ~SampleFile() { std::filesystem::remove(m_path); }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

const SampleFile& sample()
{
    static const SampleFile file;
    return file;
}

void BM_ReadRecordFloor(benchmark::State& state)
{
    const std::string path = sample().path();
    std::array<unsigned char, RecordLayout::kRecordSize> record{};
    int position = 0;
    for (auto _ : state) {
        const auto& entry = speciesTable()[static_cast<std::size_t>(position)];
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("cannot open the sample file");
            return;
        }
        std::fseek(file, entry.recordOffset, SEEK_SET);
        const std::size_t got = std::fread(record.data(), 1, record.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(record);
        position = (position + 1) % kSpeciesCount;
    }
}

// The byte access the editor used before it read and wrote through pread/pwrite: a stdio
// stream opened, positioned, read or written (and flushed) and closed for every field. Kept
// here only, so that the old and the new way are measured side by side in one run.
namespace stdio_before {

struct Access
{
    int offset;
    int width; // 1 or 2
};

// The fields in the order the load read and the save wrote them.
const std::vector<Access>& fieldOrder()
{
    static const std::vector<Access> order = [] {
        std::vector<Access> a;
        const auto bytes = [&](int offset, int count) {
            for (int k = 0; k < count; ++k) {
                a.push_back({offset + k, 1});
            }
        };
        bytes(0, 10); // base stats, types, catch rate, base experience
        bytes(19, 1);
        a.push_back({10, 2});
        bytes(16, 3);
        a.push_back({12, 2});
        a.push_back({14, 2});
        bytes(20, 6);
        bytes(28, 13);
        return a;
    }();
    return order;
}

bool transfer(const std::string& path, long position, std::uint8_t* bytes, int width, bool write)
{
    std::FILE* file = std::fopen(path.c_str(), write ? "r+b" : "rb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fseek(file, position, SEEK_SET) == 0;
    if (write) {
        ok = ok && std::fwrite(bytes, 1, static_cast<std::size_t>(width), file) ==
                       static_cast<std::size_t>(width);
        ok = ok && std::fflush(file) == 0;
    } else {
        std::fread(bytes, 1, static_cast<std::size_t>(width), file);
        ok = ok && std::ferror(file) == 0;
    }
    return std::fclose(file) == 0 && ok;
}

// One field access at a time, as the load did; the controls then show the bytes.
bool load(SpeciesEditor& editor, int position, RecordBytes& record)
{
    const std::string& path = editor.NarcPath();
    const auto offset = speciesTable()[static_cast<std::size_t>(position)].recordOffset;
    for (const Access& a : fieldOrder()) {
        if (!transfer(path, offset + a.offset, &record[std::size_t(a.offset)], a.width, false)) {
            return false;
        }
    }
    editor.showRecord(position, record);
    return true;
}

bool save(const SpeciesEditor& editor, const RecordBytes& reference)
{
    RecordBytes record = encodeShown(editor, reference);
    const auto offset =
        speciesTable()[static_cast<std::size_t>(editor.CurrentIndex())].recordOffset;
    for (const Access& a : fieldOrder()) {
        if (!transfer(editor.NarcPath(), offset + a.offset, &record[std::size_t(a.offset)], a.width,
                      true)) {
            return false;
        }
    }
    return true;
}

} // namespace stdio_before

void BM_LoadSpeciesStdioBefore(benchmark::State& state)
{
    SpeciesEditor editor;
    editor.setNarcPath(sample().path());
    RecordBytes record{};
    int position = 0;
    for (auto _ : state) {
        if (!stdio_before::load(editor, position, record)) {
            state.SkipWithError("cannot read the sample file");
            return;
        }
        benchmark::DoNotOptimize(editor.state());
        position = (position + 1) % kSpeciesCount;
    }
}

void BM_SaveSpeciesStdioBefore(benchmark::State& state)
{
    SpeciesEditor editor;
    editor.setNarcPath(sample().path());
    editor.lstPKMN_Click(0);
    const RecordBytes reference = editor.reference().bytes;
    for (auto _ : state) {
        if (!stdio_before::save(editor, reference)) {
            state.SkipWithError("cannot write the sample file");
            return;
        }
    }
}

void BM_LoadSpecies(benchmark::State& state)
{
    SpeciesEditor editor;
    editor.setNarcPath(sample().path());
    int position = 0;
    for (auto _ : state) {
        editor.lstPKMN_Click(position);
        benchmark::DoNotOptimize(editor.state());
        position = (position + 1) % kSpeciesCount;
    }
}

// The window's save: the record written in one piece, read back, and put on the disk (fsync).
void BM_SaveSpecies(benchmark::State& state)
{
    SpeciesEditor editor;
    editor.setNarcPath(sample().path());
    editor.lstPKMN_Click(0);
    for (auto _ : state) {
        editor.mnuSave_Click();
    }
}

// The same without the fsync, as "import" saves each record before its one fsync at the end.
void BM_SaveSpeciesWithoutSync(benchmark::State& state)
{
    SpeciesEditor editor;
    editor.setNarcPath(sample().path());
    editor.setSyncEachSave(false);
    editor.lstPKMN_Click(0);
    for (auto _ : state) {
        editor.mnuSave_Click();
    }
}

void BM_ExportAll(benchmark::State& state)
{
    const std::vector<std::string> args = {"export", sample().path()};
    std::istringstream in;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (cli::runCli(args, in, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}

BENCHMARK(BM_ReadRecordFloor)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LoadSpeciesStdioBefore)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LoadSpecies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SaveSpeciesStdioBefore)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SaveSpecies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SaveSpeciesWithoutSync)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ExportAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The console report, followed by the medians with their ratios to the floor and targets.
class RatioReporter : public bench::MedianReporter
{
protected:
    void summary(const std::map<std::string, Median>& medians) override
    {
        std::map<std::string, double> secondsByName; // by function name
        for (const auto& [key, median] : medians) {
            secondsByName[key.substr(0, key.find('/'))] = median.seconds;
        }
        const auto floor = secondsByName.find("BM_ReadRecordFloor");
        if (floor == secondsByName.end()) {
            return;
        }
        const std::map<std::string, double> targets = {
            {"BM_LoadSpecies", 1e-3}, {"BM_SaveSpecies", 2e-3}, {"BM_ExportAll", 0.5}};
        // The new way against the old, measured in this run.
        const auto ratio = [&](const char* now, const char* before) {
            const auto a = secondsByName.find(now);
            const auto b = secondsByName.find(before);
            if (a != secondsByName.end() && b != secondsByName.end()) {
                std::printf("%-26s %6.2f x the stdio way\n", now, a->second / b->second);
            }
        };
        std::printf("\n%-20s %12s %10s %10s\n", "median", "time", "x floor", "target");
        for (const auto& [name, seconds] : secondsByName) {
            const auto target = targets.find(name);
            const std::string limit = target == targets.end() ? "floor" : readable(target->second);
            std::printf("%-20s %12s %10.1f %10s", name.c_str(), readable(seconds).c_str(),
                        seconds / floor->second, limit.c_str());
            if (target != targets.end()) {
                std::printf("  %s", seconds <= target->second ? "within" : "OVER");
            }
            std::printf("\n");
        }
        std::printf("\n");
        ratio("BM_LoadSpecies", "BM_LoadSpeciesStdioBefore");
        ratio("BM_SaveSpecies", "BM_SaveSpeciesStdioBefore");
        ratio("BM_SaveSpeciesWithoutSync", "BM_SaveSpeciesStdioBefore");
    }

private:
    static std::string readable(double seconds)
    {
        char text[32];
        if (seconds >= 1e-3) {
            std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        } else {
            std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
        }
        return text;
    }
};

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    morvane::RatioReporter reporter;
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
