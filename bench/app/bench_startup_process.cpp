// Start-up as a user sees it: a whole process, from its start to the first painted window,
// morvane's against a bare Qt window of the same size with the same menus and a list of the
// 505 names, side by side in turns in one run. Each is started as a new process of this
// program (the same libraries to load), which reports on a pipe once its window has been
// painted and ends.
// The counter ratio is morvane_ms / bare_ms; the goal is at most 1.2. The machine's load
// moves both a lot, so the run is repeated and the median is the figure to read.
//   bench_startup_process                   runs the benchmark
//   bench_startup_process --child bare|morvane FD   (what the benchmark starts)
#include "SideBySide.h"
#include "app/AppVersion.h"
#include "app/StartupWarmUp.h"
#include "app/frmMain.h"
#include "app/mMain.h"
#include "data/Games.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Tells the parent once the window has been painted whole, then ends the process.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(int fd) : m_fd(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the children of the window have been painted in the same pass.
            QTimer::singleShot(0, [fd = m_fd] {
                const char done = '1';
                [[maybe_unused]] const auto written = ::write(fd, &done, 1);
                ::_exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_fd;
    bool m_seen = false;
};

// The bare window: the main window's menus (the same entries, shortcuts and submenu), and a
// list of the names filling a client area of the main window's size (607 x 446).
struct BareEntry
{
    const char* text; // "": a separator; ">": a submenu of the next text
    QKeySequence keys = {};
};

std::unique_ptr<QMainWindow> makeBareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    const auto menu = [&window](const char* title, std::initializer_list<BareEntry> entries) {
        QMenu* added = window->menuBar()->addMenu(QString::fromUtf8(title));
        bool submenu = false;
        for (const BareEntry& entry : entries) {
            if (*entry.text == '\0') {
                added->addSeparator();
            } else if (std::strcmp(entry.text, ">") == 0) {
                submenu = true;
            } else if (submenu) {
                QMenu* inner = added->addMenu(QString::fromUtf8(entry.text));
                inner->addSeparator();
                inner->addAction(QStringLiteral("&Clear List"));
                inner->setEnabled(false);
                submenu = false;
            } else {
                added->addAction(QString::fromUtf8(entry.text))->setShortcut(entry.keys);
            }
        }
    };
    const auto keys = [](QKeyCombination key) { return QKeySequence(key); };
    menu("&File", {{"&Open NARC", keys(Qt::CTRL | Qt::Key_O)},
                   {"Open &Folder\u2026"},
                   {"Open Compa&nion Files\u2026"},
                   {">"},
                   {"Open &Recent"},
                   {"Save &All", keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                   {""},
                   {"&Back Up Now"},
                   {"&Import\u2026", keys(Qt::CTRL | Qt::Key_I)},
                   {"&Export\u2026", keys(Qt::CTRL | Qt::Key_E)},
                   {""},
                   {"E&xit", keys(Qt::CTRL | Qt::Key_Q)}});
    menu("&Edit", {{"&Undo", keys(Qt::CTRL | Qt::Key_Z)},
                   {"&Redo", keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                   {""},
                   {"&Copy Species", keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
                   {"&Paste Species", keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
                   {""},
                   {"Revert to Compare&d"}});
    menu("&View", {{"Species &Table", keys(Qt::CTRL | Qt::Key_T)},
                   {"&Compare with\u2026"},
                   {"&Names from the Game"}});
    menu("&Help", {{"&About", keys(Qt::Key_F1)}});
    auto* list = new QListWidget(window.get());
    list->setUniformItemSizes(true);
    list->setFixedSize(607, 446);
    for (const auto& species : morvane::game(morvane::GameId::Platinum).species)
        list->addItem(QString::fromUtf8(species.name.data(), qsizetype(species.name.size())));
    window->setCentralWidget(list);
    return window;
}

int runChild(int argc, char** argv, const std::string& which, int fd)
{
    // As main() of the program does before its window (the bare window reads its fonts and
    // loads its plugins as Qt does by itself, when it first needs them).
    std::optional<morvane::StartupWarmUp> warmUp;
    if (which != "bare")
        warmUp.emplace();
    QApplication app(argc, argv);
    if (warmUp)
        warmUp->applicationMade();
    const auto waited = qScopeGuard([&warmUp] {
        if (warmUp)
            warmUp->wait();
    });
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setApplicationVersion(morvane::versionText());
    FirstPaint painted(fd);
    std::unique_ptr<QWidget> window;
    if (which == "bare") {
        window = makeBareWindow();
        window->installEventFilter(&painted);
        window->show();
    } else {
        // The window is shown inside Main(); its first paint comes from the event loop.
        auto main = morvane::mMain::Main();
        main->installEventFilter(&painted);
        window = std::move(main);
    }
    return QApplication::exec();
}

std::string selfPath;

// Milliseconds from starting the child until it reported its painted window.
double timeProcess(benchmark::State& state, const char* which)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        state.SkipWithError("no pipe");
        return 0;
    }
    const std::string fd = std::to_string(pipeFds[1]);
    char* args[] = {selfPath.data(), const_cast<char*>("--child"), const_cast<char*>(which),
                    const_cast<char*>(fd.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    if (::posix_spawn(&child, selfPath.c_str(), nullptr, nullptr, args, environ) != 0) {
        state.SkipWithError("the child did not start");
        return 0;
    }
    ::close(pipeFds[1]);
    char done = 0;
    pollfd wait{pipeFds[0], POLLIN, 0};
    const bool told = ::poll(&wait, 1, 20000) == 1 && ::read(pipeFds[0], &done, 1) == 1;
    const auto end = Clock::now();
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!told)
        state.SkipWithError("the child's window was never painted");
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_ProcessStartToFirstPaint(benchmark::State& state)
{
    morvane::bench::runSideBySide(
        state, [&state] { return timeProcess(state, "morvane"); },
        [&state] { return timeProcess(state, "bare"); }, "morvane_ms", "bare_ms");
}
BENCHMARK(BM_ProcessStartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return runChild(1, argv, argv[2], std::atoi(argv[3]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The children keep their settings out of the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    selfPath = length > 0 ? std::string(self, std::size_t(length)) : std::string(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
