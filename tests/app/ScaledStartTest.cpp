// The window as the program shows it at start, on a 1280 x 800 screen at a scale factor of 2
// (set up by this test's own main): its title and menu bar on the screen, its controls
// reachable by scrolling.
#include "app/frmMain.h"
#include "app/mMain.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

TEST(ScaledStartTest, TheWindowIsPlacedWithItsMenuBarOnTheScreen)
{
    const QScreen* screen = QApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    ASSERT_EQ(screen->geometry().size(), QSize(640, 400));

    const auto window = mMain::Main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = screen->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    EXPECT_TRUE(available.contains(window->menuBar()->mapToGlobal(QPoint(0, 0))));
    const auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget()->size(), QSize(607, 446));
}

} // namespace
} // namespace morvane::test

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" MORVANE_SMALL_SCREEN);
    qputenv("QT_SCALE_FACTOR", "2");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
