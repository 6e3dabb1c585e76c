// The window's speed and size on the offscreen platform: choosing a species, from the list
// click until every control shows its value; start-up until the window is shown, alone and side by
// side with a bare Qt window of a menu bar and a 498-row list; peak memory.
#include "SideBySide.h"
#include "app/AppVersion.h"
#include "app/frmMain.h"
#include "data/ArchiveLayout.h"
#include "data/SpeciesTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace morvane;

// Answers every message box without showing it; the benchmarks expect none.
class SilentMessenger : public Messenger
{
public:
    void inform(QWidget*, const QString&, const QString&, Icon) override {}
    bool confirm(QWidget*, const QString&, const QString&) override { return true; }
    SaveAnswer askSaveChanges(QWidget*, const QString&, const QString&) override
    {
        return SaveAnswer::Discard;
    }
    std::optional<int> choose(QWidget*, const QString&, const QString&, const QStringList&,
                              int defaultChoice) override
    {
        return defaultChoice;
    }
};

// A personal.narc whose records all differ, so that every choice changes every control.
QString writeSettings(const QString& narc);

QString writeSample(const QTemporaryDir& dir)
{
    std::array<RecordBytes, RecordLayout::kRecordCount> records{};
    for (std::size_t n = 0; n < records.size(); ++n) {
        RecordBytes& r = records[n];
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = std::uint8_t((n * 7 + i * 13) % 200);
        r[6] = std::uint8_t(n % 18);
        r[7] = std::uint8_t((n + 5) % 18);
        r[13] = r[15] = 0; // held items below 256
        r[16] = std::uint8_t(n % 2 ? 31 : 200);
        r[19] = std::uint8_t(n % 6);
        r[20] = std::uint8_t(1 + n % 15);
        r[21] = std::uint8_t(1 + (n + 3) % 15);
        r[22] = std::uint8_t(1 + n % 123);
        r[23] = std::uint8_t(n % 124);
        r[25] = std::uint8_t(n % 11);
    }
    const QString path = dir.filePath(QStringLiteral("personal.narc"));
    const auto bytes = buildArchive(records);
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    writeSettings(path);
    return path;
}

// Settings as a user has them after a while: eight recent files and the last folder.
QString writeSettings(const QString& narc)
{
    const QDir dir = QFileInfo(narc).dir();
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QSettings settings(path, QSettings::IniFormat);
    QStringList recent;
    for (int i = 0; i < 8; ++i)
        recent.push_back(dir.filePath(QStringLiteral("game%1/personal.narc").arg(i)));
    recent.front() = narc;
    settings.setValue(QStringLiteral("recentFiles"), recent);
    settings.setValue(QStringLiteral("lastFolder"), dir.absolutePath());
    return path;
}

std::unique_ptr<frmMain> makeWindow(const QString& narc, bool trackEdits = true)
{
    frmMain::Services services;
    services.settingsFile = QFileInfo(narc).dir().filePath(QStringLiteral("settings.ini"));
    services.trackEdits = trackEdits;
    services.messenger = std::make_unique<SilentMessenger>();
    services.chooseFile = [narc](QWidget*, const OpenFileRequest&) { return narc; };
    return std::make_unique<frmMain>(std::move(services));
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void clickRow(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Creating the main window until it is shown and painted for the first time.
void BM_StartUp(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString narc = writeSample(dir);
    for (auto _ : state) {
        auto window = makeWindow(narc);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            state.SkipWithError("the window was not shown");
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMegabytes();
}
// The first window of the process pays for loading fonts and styles: timed alone, first.
BENCHMARK(BM_StartUp)->Name("BM_StartUp/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// What the main window is measured against: a bare Qt window with a menu bar and the list.
std::unique_ptr<QMainWindow> makeBareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Open"));
    file->addSeparator();
    file->addAction(QStringLiteral("Exit"));
    window->menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));
    auto* list = new QListWidget(window.get());
    list->setUniformItemSizes(true);
    for (const SpeciesEntry& entry : speciesTable())
        list->addItem(QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size())));
    window->setCentralWidget(list);
    return window;
}

// Milliseconds from creating the window until it is shown and painted for the first time.
template <typename Make> double timeFirstPaint(benchmark::State& state, const Make& make)
{
    QElapsedTimer timer;
    timer.start();
    auto window = make();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        state.SkipWithError("the window was not shown");
    QApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    window.reset();
    QApplication::processEvents();
    return ms;
}

// The two start-ups in turns, in one run, so that both see the same machine state; the time
// is the main window's, and the counters give both and their ratio (in-process, warm).
void BM_StartUpBesideBareWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString narc = writeSample(dir);
    morvane::bench::runSideBySide(
        state, [&] { return timeFirstPaint(state, [&narc] { return makeWindow(narc); }); },
        [&] { return timeFirstPaint(state, makeBareWindow); }, "morvane_ms", "bare_ms");
}
BENCHMARK(BM_StartUpBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the click on a species until the window's controls hold all of its values.
void BM_ChooseSpecies(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString narc = writeSample(dir);
    auto window = makeWindow(narc);
    window->show();
    window->mnuOpen->trigger();
    QApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        clickRow(window->lstPKMN, row); // the rows in view, 0 to 19
        if (window->lstPKMN->currentRow() != row)
            state.SkipWithError("the click did not reach the list");
        row = (row + 1) % 20;
        if (state.range(0) == 1)
            QApplication::processEvents(); // and painted
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ChooseSpecies)->Arg(0)->Arg(1)->ArgName("painted")->Unit(benchmark::kMillisecond);

// The same click on two windows of this build side by side, one with change tracking and undo
// recording on and one with them off, in turns (which one goes first alternates). The counter
// on_over_off is the cost of tracking; the goal is at most 1.1.
void BM_ChooseSpeciesTrackingOnVsOff(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    QTemporaryDir dir;
    const QString narc = writeSample(dir);
    std::unique_ptr<frmMain> windows[] = {makeWindow(narc, true), makeWindow(narc, false)};
    for (auto& window : windows) {
        window->show();
        window->mnuOpen->trigger();
    }
    QApplication::processEvents();
    Clock::duration spent[2]{};
    int row = 0;
    bool onFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (turn == 0) == onFirst ? 0 : 1;
            QListWidget* list = windows[which]->lstPKMN;
            const auto start = Clock::now();
            clickRow(list, row);
            spent[which] += Clock::now() - start;
            if (list->currentRow() != row)
                state.SkipWithError("the click did not reach the list");
        }
        onFirst = !onFirst;
        row = (row + 1) % 20;
    }
    const auto ms = [&](int which) {
        return std::chrono::duration<double, std::milli>(spent[which]).count() /
               double(state.iterations());
    };
    state.counters["on_ms"] = ms(0);
    state.counters["off_ms"] = ms(1);
    state.counters["on_over_off"] = ms(0) / ms(1);
}
BENCHMARK(BM_ChooseSpeciesTrackingOnVsOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // the user's own settings stay out of it
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(versionText());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
