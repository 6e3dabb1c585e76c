// The tab strip as a real widget in a shown window: Qt's own mouse, key and focus events, and the
// real pointer service.
#include "MainWindowStrip.h"
#include "tabstrip/xpBrennTab.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace morvane {
namespace {

class TabStripWidget : public testing::Test
{
protected:
    TabStripWidget()
    {
        window.resize(600, 460);
        strip.move(100, 0);
        testing_support::loadMainWindowStrip(strip);
        page.setGeometry(10, 40, 200, 200);
        window.show();
        window.activateWindow();
    }

    QWidget window;
    xpBrennTab strip{&window}; // the real pointer service
    QWidget page{&strip};      // stands for a page panel in the strip's page area
};

TEST_F(TabStripWidget, ClicksAndArrowKeysSwitchTabs)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<int> selected;
    QObject::connect(&strip, &xpBrennTab::TabPressed,
                     [&](std::int16_t) { selected.push_back(strip.SelectedTab()); });

    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(150, 10));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(300, 100)); // the page area
    strip.setFocus();
    QTest::keyClick(&strip, Qt::Key_Down);
    QTest::keyClick(&strip, Qt::Key_Up);

    EXPECT_EQ(selected, (std::vector<int>{2, 1, 2, 1}));
}

TEST_F(TabStripWidget, TakingTheFocusMarksTheSelectedTab)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    strip.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.HasFocus(); }));
    EXPECT_EQ(ColorFromPixel(strip.surface().pixel(40, 0)), RGB(232, 144, 40));
    page.setFocusPolicy(Qt::StrongFocus);
    page.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip.HasFocus(); }));
    EXPECT_EQ(ColorFromPixel(strip.surface().pixel(40, 0)), RGB(152, 160, 160));
}

TEST_F(TabStripWidget, AMenuOpenedAndClosedLeavesTheFocusWithTheStrip)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    strip.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.HasFocus(); }));
    int redraws = 0;
    QObject::connect(&strip, &xpBrennTab::Redrawn, [&] { ++redraws; });

    QMenu menu(&window);
    menu.addAction(QStringLiteral("Open NARC"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(strip.HasFocus());
    menu.close();

    EXPECT_TRUE(strip.HasFocus());
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(ColorFromPixel(strip.surface().pixel(40, 0)), RGB(232, 144, 40));

    // A control that takes the focus while a menu is open has it once the menu closes.
    page.setFocusPolicy(Qt::StrongFocus);
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    page.setFocus();
    menu.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.hasFocus(); }));
    EXPECT_FALSE(strip.HasFocus());
    EXPECT_EQ(ColorFromPixel(strip.surface().pixel(40, 0)), RGB(152, 160, 160));
}

TEST_F(TabStripWidget, HoverTracksThePointerAndLetsGoOverAPage)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(&strip, QPoint(150, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.HotTab() == 2; }));
    EXPECT_EQ(QWidget::mouseGrabber(), &strip);

    QTest::mouseMove(&strip, QPoint(50, 60)); // over the page inside the strip
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.HotTab() == 0; }));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
} // namespace morvane
