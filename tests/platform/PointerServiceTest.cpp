/*
 * Holds a fake pointer service and the Qt one to the same behaviour: the innermost window under a
 * point is reported, SetCapture returns the previous holder, and ReleaseCapture tells whether
 * there was one. The fake works on rectangles placed by the test, the Qt service on widgets that
 * are really shown.
 */
#include "platform/FakePointerService.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(FakePointerServiceTest, InnermostPlacedWindowAndCaptureCounts)
{
    QWidget strip;
    QWidget panel;
    FakePointerService pointer;
    pointer.placeWindow(QRect(100, 100, 465, 447), &strip);
    // Lies wholly inside the strip, so (150, 150) hits both rectangles and must give the panel.
    pointer.placeWindow(QRect(110, 130, 100, 100), &panel);
    pointer.setCursorPos(QPoint(105, 105));
    EXPECT_EQ(pointer.GetCursorPos(), QPoint(105, 105));
    EXPECT_EQ(pointer.WindowFromPoint(QPoint(105, 105)), &strip);
    EXPECT_EQ(pointer.WindowFromPoint(QPoint(150, 150)), &panel);
    EXPECT_EQ(pointer.WindowFromPoint(QPoint(99, 105)), nullptr);

    EXPECT_EQ(pointer.GetCapture(), nullptr);
    EXPECT_EQ(pointer.SetCapture(&strip), nullptr);
    EXPECT_EQ(pointer.SetCapture(&panel), &strip);
    EXPECT_EQ(pointer.GetCapture(), &panel);
    EXPECT_TRUE(pointer.ReleaseCapture());
    EXPECT_FALSE(pointer.ReleaseCapture());
    EXPECT_EQ(pointer.GetCapture(), nullptr);
    EXPECT_EQ(pointer.setCaptureCalls(), 2);
    // The release that failed is counted as well.
    EXPECT_EQ(pointer.releaseCaptureCalls(), 2);
}

TEST(QtPointerServiceTest, ReportsTheInnermostWidgetAndHoldsTheGrab)
{
    QWidget window;
    window.setGeometry(50, 60, 300, 200);
    QWidget child(&window);
    child.setGeometry(20, 30, 100, 80);
    window.show();
    // Finding a widget on screen and grabbing the mouse need a window that is really shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QtPointerService pointer;
    EXPECT_EQ(pointer.WindowFromPoint(child.mapToGlobal(QPoint(5, 5))), &child);
    EXPECT_EQ(pointer.WindowFromPoint(window.mapToGlobal(QPoint(250, 150))), &window);

    EXPECT_EQ(pointer.SetCapture(&window), nullptr);
    EXPECT_EQ(pointer.GetCapture(), &window);
    EXPECT_EQ(pointer.SetCapture(&child), &window);
    EXPECT_EQ(pointer.GetCapture(), &child);
    EXPECT_TRUE(pointer.ReleaseCapture());
    // Releasing does not hand the capture back to the earlier holder, the window.
    EXPECT_EQ(pointer.GetCapture(), nullptr);
    EXPECT_FALSE(pointer.ReleaseCapture());
}

} // namespace
} // namespace morvane
