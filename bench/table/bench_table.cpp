// The species table's costs, each timed side by side with its floor in the same run, in turns:
// - open_over_read: reading every entry into the table's records and building its model and
//   filter proxy, against reading the file once through the codec (readListRecords + decode);
//   the goal is at most 3. open_window_ms adds the window with its four views, for reference.
// - sort_over_open: putting every row in the order of a column, against opening; at most 0.1.
// - bulk_over_direct: one TM set for every species and Save All (the records read, the values
//   entered, each record compared with the file under the lock, written, read back; one
//   fsync), against writing the same 498 records directly with saveRecord, which makes the same
//   checks, and one fsync; at most 3. bulk_over_raw compares it with one bare pwrite per record
//   and one fsync, what a write without any of those checks costs.
// - terms_over_plain: filtering the 505 rows of a Platinum file with column terms
//   ("type:rock bst>=400 dex:1-493"), against the plain text filter ("rock"); at most 2.
// - BM_OpenEvolutionsTab, BM_OpenLevelUpTab: opening the tab of a Platinum image (the
//   companion archive read into the document, the model built and the text of every one of
//   its cells made, more than a view paints), against reading that archive once
//   (evolutionArchiveOf, readLevelUpFile); side by side, the ratio at most 3.
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "SampleArchive.h"
#include "SideBySide.h"
#include "TextBankBuilder.h"
#include "app/SpeciesTableModel.h"
#include "app/SpeciesTableProxy.h"
#include "app/frmSpeciesTable.h"
#include "data/ArchiveLayout.h"
#include "data/EvolutionSource.h"
#include "data/LevelUpSave.h"
#include "data/RecordFile.h"
#include "data/RecordReader.h"
#include "data/SpeciesTable.h"
#include "editor/PendingRecords.h"
#include "editor/TableEdits.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

using namespace morvane;
using Clock = std::chrono::steady_clock;
using bench::msSince;

// A lone Diamond/Pearl archive at the games' standard positions.
SpeciesSource sourceOf(const std::string& path)
{
    return standardArchiveSource(path, {GameId::Diamond, GameId::Pearl});
}

std::string writeSample(const QTemporaryDir& dir)
{
    std::array<RecordBytes, kDiamondPearlMembers> records{};
    for (std::size_t n = 0; n < records.size(); ++n) {
        RecordBytes& r = records[n];
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = std::uint8_t((n * 7 + i * 13) % 200);
        r[22] = std::uint8_t(1 + n % 123); // never both abilities "None"
    }
    const std::string path = dir.filePath(QStringLiteral("personal.narc")).toStdString();
    const auto bytes = buildArchive(records);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

double ms(Clock::duration spent, benchmark::State& state)
{
    return std::chrono::duration<double, std::milli>(spent).count() / double(state.iterations());
}

void BM_OpenAndSort(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = writeSample(dir);
    Clock::duration read{}, open{}, window{}, sort{};
    std::size_t seen = 0;
    int column = 2;
    bool descending = false;
    for (auto _ : state) {
        auto start = Clock::now();
        const Game& lists = *sourceOf(path).listsGame();
        for (const RecordBytes& bytes : readListRecords(sourceOf(path)))
            seen += std::size_t(decode(bytes, lists)[FieldId::hp]);
        read += Clock::now() - start;

        start = Clock::now();
        PendingRecords records;
        records.setSource(sourceOf(path));
        records.readAll();
        SpeciesTableModel model(records, SpeciesTableModel::statsColumns());
        SpeciesTableProxy proxy(&model);
        seen += std::size_t(proxy.rowCount());
        open += Clock::now() - start;

        start = Clock::now();
        proxy.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        sort += Clock::now() - start;
        seen += std::size_t(proxy.entryAt(0));
        column = 2 + (column - 1) % 6; // the six stats in turn
        descending = !descending;

        start = Clock::now();
        {
            std::optional<RecordBytes> copied;
            frmSpeciesTable table(records, copied, {}, nullptr);
            seen += std::size_t(table.statsProxy->rowCount());
        }
        window += Clock::now() - start;
    }
    benchmark::DoNotOptimize(seen);
    state.counters["read_ms"] = ms(read, state);
    state.counters["open_ms"] = ms(open, state);
    state.counters["sort_ms"] = ms(sort, state);
    state.counters["open_window_ms"] = ms(window, state) + ms(open, state);
    state.counters["open_over_read"] = ms(open, state) / ms(read, state);
    state.counters["sort_over_open"] = ms(sort, state) / ms(open, state);
}
BENCHMARK(BM_OpenAndSort)->Unit(benchmark::kMillisecond);

// Writes the records with one pwrite each, then one fsync: the floor of any save of them.
void writeDirectly(const PendingRecords& records, const std::vector<RecordBytes>& bytes)
{
    const int fd = ::open(records.path().c_str(), O_WRONLY);
    for (int e = 0; e < records.entryCount(); ++e) {
        const RecordBytes& r = bytes[std::size_t(e)];
        if (::pwrite(fd, r.data(), r.size(), records.recordOffset(e)) != off_t(r.size()))
            std::abort();
    }
    ::fsync(fd);
    ::close(fd);
}

void BM_BulkTmEditAndSaveAll(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = writeSample(dir);
    Clock::duration bulk{}, save{}, saves{}, raw{};
    for (auto _ : state) {
        auto start = Clock::now();
        PendingRecords records;
        records.setSource(sourceOf(path));
        records.readAll();
        std::vector<CellEdit> cells;
        for (int e = 0; e < records.entryCount(); ++e) { // HM04 turned over
            const bool set = records.record(e)[machineField(95)] == 1;
            cells.push_back({e, machineField(95), set ? "0" : "1"});
        }
        if (applyCells(records, cells).refused())
            state.SkipWithError("the edit was refused");
        const auto saving = Clock::now();
        const SaveAllResult saved = records.saveAll();
        save += Clock::now() - saving;
        bulk += Clock::now() - start;
        if (saved.saved.size() != std::size_t(records.entryCount()))
            state.SkipWithError("not every record was saved");

        // The records as they were before the edit, and as it left them.
        std::vector<RecordBytes> before, after;
        for (int e = 0; e < records.entryCount(); ++e) {
            after.push_back(records.bytes(e));
            before.push_back(after.back());
            before.back()[39] = std::uint8_t(before.back()[39] ^ 0x80);
        }
        // Back to before with saveRecord itself, one record after the other: the same checks.
        start = Clock::now();
        for (int e = 0; e < records.entryCount(); ++e)
            saveRecord(path, records.recordOffset(e), records.reference(e), before[std::size_t(e)],
                       {false, false});
        syncFile(path);
        saves += Clock::now() - start;
        // And with one pwrite each, there and back, so the next round starts from before.
        start = Clock::now();
        writeDirectly(records, after);
        writeDirectly(records, before);
        raw += (Clock::now() - start) / 2;
    }
    state.counters["bulk_ms"] = ms(bulk, state);
    state.counters["save_all_ms"] = ms(save, state);
    state.counters["direct_saves_ms"] = ms(saves, state);
    state.counters["raw_writes_ms"] = ms(raw, state);
    state.counters["bulk_over_direct"] = ms(bulk, state) / ms(saves, state);
    state.counters["bulk_over_raw"] = ms(bulk, state) / ms(raw, state);
}
BENCHMARK(BM_BulkTmEditAndSaveAll)->Unit(benchmark::kMillisecond);

void BM_FilterWithTerms(benchmark::State& state)
{
    QTemporaryDir dir;
    const Game& platinum = game(GameId::Platinum);
    const std::string path = dir.filePath(QStringLiteral("personal.narc")).toStdString();
    const auto bytes = cli::sampleArchive(platinum);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    PendingRecords records;
    records.setSource(standardArchiveSource(path, {GameId::Platinum}));
    records.readAll();
    SpeciesTableModel model(records, SpeciesTableModel::statsColumns());
    SpeciesTableProxy proxy(&model);
    if (proxy.rowCount() != 505)
        state.SkipWithError("not the 505 rows of Platinum");
    Clock::duration plain{}, terms{};
    std::size_t seen = 0;
    const auto filterWith = [&](const char* text, Clock::duration& spent) {
        const auto start = Clock::now();
        proxy.setFilterText(QString::fromLatin1(text));
        seen += std::size_t(proxy.rowCount());
        spent += Clock::now() - start;
        proxy.setFilterText(QString());
    };
    for (auto _ : state) {
        filterWith("rock", plain);
        filterWith("type:rock bst>=400 dex:1-493", terms);
    }
    benchmark::DoNotOptimize(seen);
    state.counters["plain_ms"] = ms(plain, state);
    state.counters["terms_ms"] = ms(terms, state);
    state.counters["terms_over_plain"] = ms(terms, state) / ms(plain, state);
}
BENCHMARK(BM_FilterWithTerms)->Unit(benchmark::kMillisecond);

// A Platinum image holding the sample species records, the test support's evolution file and a
// level-up file of four to eight moves a species, opened as the window opens it.
class MembersImage
{
public:
    explicit MembersImage(const QTemporaryDir& dir)
    {
        const Game& platinum = game(GameId::Platinum);
        std::vector<std::vector<std::uint8_t>> lists;
        for (int record = 0; record < platinum.memberCount; ++record) {
            std::vector<LevelUpEntry> entries;
            for (int k = 0; k < 4 + record % 5; ++k)
                entries.push_back({1 + 5 * k, 1 + (record * 11 + k * 17) % kLastLevelUpMove});
            lists.push_back(levelUpMember(entries, 0));
        }
        m_path = dir.filePath(QStringLiteral("pt.nds")).toStdString();
        test::gameImage(platinum, cli::sampleArchive(platinum))
            .file(std::string(platinum.evolutionPath), test::evolutionArchive(platinum))
            .file(std::string(platinum.levelUpPath), test::messageArchive(lists))
            .write(m_path);
        const SourceResolution resolved = resolveSource(m_path);
        if (resolved.status != SourceResolution::Status::Opened)
            throw std::runtime_error(m_path + ": " + resolved.reason);
        records.setSource(*resolved.source);
        records.readAll();
    }

    PendingRecords records;

private:
    std::string m_path;
};

// The tab of `columns` opened on the image, side by side with `readOnce`.
template <typename ReadOnce>
void openMembersTab(benchmark::State& state, std::vector<SpeciesTableModel::Column> columns,
                    const ReadOnce& readOnce)
{
    QTemporaryDir dir;
    MembersImage image(dir);
    std::size_t seen = 0;
    bench::runSideBySide(
        state,
        [&] {
            // The document as a file opens it: the archive not read yet.
            for (const CompanionKind kind :
                 {CompanionKind::Evolutions, CompanionKind::LevelUpMoves})
                image.records.forgetMembers(kind);
            const auto start = Clock::now();
            TableMembers members(image.records);
            SpeciesTableModel model(image.records, columns, nullptr, &members);
            if (!model.takeMembers())
                state.SkipWithError("the tab's records were not read");
            for (int row = 0; row < model.rowCount(); ++row) {
                for (int c = 2; c < model.columnCount(); ++c)
                    seen += std::size_t(model.cellText(row, c).size());
            }
            return msSince(start);
        },
        [&] {
            const auto start = Clock::now();
            seen += readOnce(image.records.source());
            return msSince(start);
        },
        "open_tab_ms", "read_file_ms");
    benchmark::DoNotOptimize(seen);
}

void BM_OpenEvolutionsTab(benchmark::State& state)
{
    openMembersTab(state, SpeciesTableModel::evolutionColumns(), [](const SpeciesSource& source) {
        const auto archive = evolutionArchiveOf(source);
        return archive ? archive->records.size() : 0;
    });
}
BENCHMARK(BM_OpenEvolutionsTab)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_OpenLevelUpTab(benchmark::State& state)
{
    openMembersTab(state, SpeciesTableModel::levelUpColumns(), [](const SpeciesSource& source) {
        const Checked<LevelUpFile> file = readLevelUpFile(source);
        return file ? file->archive.size() : 0;
    });
}
BENCHMARK(BM_OpenLevelUpTab)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
