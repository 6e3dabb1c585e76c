// How long one complete redraw of the main window's tab strip takes: the frame, two tabs with
// their gradients, the selected tab, the markings and both captions. Every state change of the
// strip costs one of these, so it has to stay well under a millisecond.
#include "MainWindowStrip.h"
#include "platform/FakePointerService.h"
#include "tabstrip/xpBrennTab.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_DrawTabMainWindow(benchmark::State& state)
{
    morvane::FakePointerService pointer;
    morvane::xpBrennTab strip(nullptr, &pointer);
    morvane::testing_support::loadMainWindowStrip(strip);
    strip.GotFocus(); // the focus marking too: the most a draw of this strip does
    for (auto _ : state) {
        strip.DrawTab();
        benchmark::DoNotOptimize(strip.surface().constBits());
    }
}
BENCHMARK(BM_DrawTabMainWindow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
