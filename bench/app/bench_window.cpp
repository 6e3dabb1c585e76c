// The window's speed and size on the offscreen platform: choosing a species, from the list
// click until every control shows its value, alone and side by side with a bare Qt window that
// shows a record in the same kinds of controls; start-up until the window is shown, alone and
// side by side with a bare Qt window of a menu bar and a 498-row list; peak memory.
#include "RecordingAskUser.h"
#include "SideBySide.h"
#include "app/AppVersion.h"
#include "app/frmMain.h"
#include "data/ArchiveLayout.h"
#include "data/SpeciesTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace morvane;

// A personal.narc whose records all differ, so that every choice changes every control.
QString writeSettings(const QString& narc);

QString writeSample(const QTemporaryDir& dir)
{
    std::array<RecordBytes, kDiamondPearlMembers> records{};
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
    auto ask = test::agreeingUser();
    ask->log().answerFile = [narc](const FileRequest&, bool) { return narc; };
    services.ask = std::move(ask);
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

// The floor of a species switch: a bare Qt window with the list and the same kinds and
// numbers of controls as the main window's pages (17 number boxes, 10 lists with the same
// entries, the gender slider and its labels, 100 check boxes on a hidden page), which on a
// selection reads the 44 bytes once and puts each value into its control directly. No rules,
// no history, no checks: what Qt itself costs to show a species.
class BareSpeciesWindow : public QMainWindow
{
public:
    explicit BareSpeciesWindow(QString narc) : m_narc(std::move(narc))
    {
        menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
        auto* client = new QWidget(this);
        auto* layout = new QGridLayout(client);
        list = new QListWidget(client);
        list->setUniformItemSizes(true);
        for (const SpeciesEntry& entry : speciesTable())
            list->addItem(QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size())));
        layout->addWidget(list, 0, 0, 12, 1);
        for (int b = 0; b < 17; ++b) {
            m_boxes[std::size_t(b)] = new QLineEdit(client);
            m_boxes[std::size_t(b)]->setMaxLength(5);
            layout->addWidget(m_boxes[std::size_t(b)], b % 12, 1 + b / 12);
        }
        const ListKind kinds[10] = {ListKind::cboTYPE, ListKind::cboTYPE, ListKind::cboExpMax,
                                    ListKind::cboITEM, ListKind::cboITEM, ListKind::cboEGG,
                                    ListKind::cboEGG,  ListKind::cboAB,   ListKind::cboAB,
                                    ListKind::cboColor};
        for (int l = 0; l < 10; ++l) {
            auto* combo = new QComboBox(client);
            for (std::string_view text : SpeciesEditor::listTexts(kinds[l], game(GameId::Diamond)))
                combo->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())));
            m_lists[std::size_t(l)] = combo;
            layout->addWidget(combo, l, 3);
        }
        m_slider = new QScrollBar(Qt::Horizontal, client);
        m_slider->setRange(0, 254);
        layout->addWidget(m_slider, 10, 3);
        for (int g = 0; g < 2; ++g) {
            m_shares[std::size_t(g)] = new QLabel(client);
            layout->addWidget(m_shares[std::size_t(g)], 11, 2 + g);
        }
        auto* machines = new QWidget(client);
        auto* grid = new QGridLayout(machines);
        for (int m = 0; m < 100; ++m) {
            m_checks[std::size_t(m)] = new QCheckBox(QString::number(m + 1), machines);
            grid->addWidget(m_checks[std::size_t(m)], m / 10, m % 10);
        }
        machines->hide();
        layout->addWidget(machines, 12, 0, 1, 4);
        setCentralWidget(client);
        resize(607, 470);
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this] { showSpecies(list->currentRow()); });
    }

    QListWidget* list;

private:
    void showSpecies(int row)
    {
        if (row < 0)
            return;
        std::array<std::uint8_t, 44> r{};
        const int fd = ::open(m_narc.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0 || ::pread(fd, r.data(), r.size(),
                              speciesTable()[std::size_t(row)].recordOffset) != ::ssize_t(r.size()))
            std::abort();
        ::close(fd);
        const int numbers[17] = {r[0],
                                 r[1],
                                 r[2],
                                 r[3],
                                 r[4],
                                 r[5],
                                 r[8],
                                 r[9],
                                 r[10] & 3,
                                 (r[10] >> 2) & 3,
                                 (r[10] >> 4) & 3,
                                 (r[10] >> 6) & 3,
                                 r[11] & 3,
                                 (r[11] >> 2) & 3,
                                 256 * r[17],
                                 r[18],
                                 r[24]};
        for (int b = 0; b < 17; ++b)
            m_boxes[std::size_t(b)]->setText(QString::number(numbers[b]));
        const int lists[10] = {r[6],      r[7],      r[19], r[12], r[14],
                               r[20] - 1, r[21] - 1, r[22], r[23], r[25] & 0x7F};
        for (int l = 0; l < 10; ++l)
            m_lists[std::size_t(l)]->setCurrentIndex(lists[l]);
        m_slider->setValue(r[16]);
        m_shares[0]->setText(QStringLiteral("F\n%1%").arg(r[16] * 100.0 / 254, 0, 'f', 1));
        m_shares[1]->setText(QStringLiteral("M\n%1%").arg(100 - r[16] * 100.0 / 254, 0, 'f', 1));
        for (int m = 0; m < 100; ++m)
            m_checks[std::size_t(m)]->setChecked((r[std::size_t(28 + m / 8)] >> (m % 8)) & 1);
    }

    QString m_narc;
    std::array<QLineEdit*, 17> m_boxes{};
    std::array<QComboBox*, 10> m_lists{};
    QScrollBar* m_slider;
    std::array<QLabel*, 2> m_shares{};
    std::array<QCheckBox*, 100> m_checks{};
};

// A species switch by a click on the list in the main window and in the bare one, in turns in
// one run. With `painted`, each switch is painted before the next (a user clicking); else
// `switches` of them come in a row and are painted once at the end (the arrow key held down).
// The counters give both times per switch and their ratio (targets: 1.2 painted, 2 in a row).
void BM_SwitchBesideBareWindow(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const bool painted = state.range(0) == 1;
    const int switches = int(state.range(1));
    QTemporaryDir dir;
    const QString narc = writeSample(dir);
    auto ours = makeWindow(narc);
    ours->show();
    ours->mnuOpen->trigger();
    BareSpeciesWindow bare(narc);
    bare.show();
    if (!QTest::qWaitForWindowExposed(ours.get()) || !QTest::qWaitForWindowExposed(&bare))
        state.SkipWithError("the windows were not shown");
    QApplication::processEvents();
    QListWidget* lists[2] = {ours->lstPKMN, bare.list};
    Clock::duration spent[2]{};
    int row = 0;
    for (auto _ : state) {
        for (int which = 0; which < 2; ++which) {
            const auto start = Clock::now();
            for (int n = 0; n < switches; ++n) {
                clickRow(lists[which], (row + n) % 20);
                if (painted)
                    QApplication::processEvents();
            }
            if (!painted)
                QApplication::processEvents();
            spent[which] += Clock::now() - start;
        }
        row = (row + 1) % 20;
    }
    const auto ms = [&](int which) {
        return std::chrono::duration<double, std::milli>(spent[which]).count() /
               double(state.iterations() * switches);
    };
    state.counters["morvane_ms"] = ms(0);
    state.counters["bare_ms"] = ms(1);
    state.counters["ratio"] = ms(0) / ms(1);
}
BENCHMARK(BM_SwitchBesideBareWindow)
    ->Args({1, 1})
    ->Args({0, 2000})
    ->ArgNames({"painted", "switches"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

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
