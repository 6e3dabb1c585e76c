// Opening a cartridge image in the window with its own text (View → Names from the Game on)
// against opening it without (off), side by side in each iteration so that both see the same
// machine state: File → Open until the species list and every list of the page are filled.
// Two copies of the image are opened in turn, so that every open is a new file's. Target:
// with / without <= 1.5.
#include "MedianReporter.h"
#include "RecordingAskUser.h"
#include "SampleArchive.h"
#include "SideBySide.h"
#include "TextBankBuilder.h"
#include "app/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace morvane {
namespace {

// A Diamond image whose own text renames some species.
void writeImage(const QString& path)
{
    const Game& g = game(GameId::Diamond);
    test::GameText text(g);
    text.banks.at(g.textBanks.species)[25] = test::codesOf("VOLTMOUSE");
    test::gameImageWithText(g, text, cli::sampleArchive(g)).write(path.toStdString());
}

double openIn(frmMain& window, const QString& path, QString& next, bool names)
{
    next = path;
    window.mnuNamesFromGame->setChecked(names);
    const auto start = std::chrono::steady_clock::now();
    window.mnuOpen->trigger();
    const auto end = std::chrono::steady_clock::now();
    if (window.lstPKMN->count() == 0 ||
        window.lstPKMN->item(24)->text() !=
            (names ? QStringLiteral("VOLTMOUSE") : QStringLiteral("Pikachu"))) {
        throw std::runtime_error("the image did not open with the expected names");
    }
    return std::chrono::duration<double>(end - start).count();
}

void BM_OpenImageWithTextOverWithout(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.nds"));
    const QString b = dir.filePath(QStringLiteral("b.nds"));
    writeImage(a);
    writeImage(b);
    auto next = std::make_shared<QString>();
    frmMain::Services services;
    services.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    auto ask = test::agreeingUser();
    ask->log().answerFile = [next](const FileRequest&, bool) { return *next; };
    services.ask = std::move(ask);
    frmMain window(std::move(services));
    window.show();
    QApplication::processEvents();
    double withSeconds = 0;
    double withoutSeconds = 0;
    for (auto _ : state) {
        withoutSeconds += openIn(window, a, *next, false);
        withSeconds += openIn(window, b, *next, true);
    }
    bench::setPairCounters(state, "without_us", withoutSeconds, "with_us", withSeconds);
}

BENCHMARK(BM_OpenImageWithTextOverWithout)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void printSummary(const std::map<std::string, double>& c)
{
    const double ratio = c.at("ratio");
    std::printf("\nopen an image in the window (median): without its text %.1f us, with it "
                "%.1f us, ratio %.2f (target 1.5)  %s\n",
                c.at("without_us"), c.at("with_us"), ratio, ratio <= 1.5 ? "within" : "OVER");
}

} // namespace
} // namespace morvane

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // the user's own settings stay out of it
    QApplication app(argc, argv);
    morvane::bench::OneRunReporter reporter("BM_OpenImageWithTextOverWithout/",
                                            morvane::printSummary);
    return morvane::bench::runBenchmarks(argc, argv, reporter);
}
