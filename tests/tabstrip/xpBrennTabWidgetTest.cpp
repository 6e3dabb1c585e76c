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

// Set up before its window is shown (as the main window does at start) or after: the same hit
// rectangles at once, and the same picture on screen and in the surface once shown.
TEST(TabStripShown, SetUpHiddenOrShownGivesTheSamePicture)
{
    QWidget hiddenWindow;
    QWidget shownWindow;
    for (QWidget* window : {&hiddenWindow, &shownWindow})
        window->resize(600, 460);
    xpBrennTab setUpHidden{&hiddenWindow};
    xpBrennTab setUpShown{&shownWindow};
    // Neither takes the focus when its window is shown: the focus marking is not compared here.
    for (xpBrennTab* strip : {&setUpHidden, &setUpShown})
        strip->setFocusPolicy(Qt::NoFocus);
    int redraws = 0;
    QObject::connect(&setUpHidden, &xpBrennTab::Redrawn, [&] { ++redraws; });

    testing_support::loadMainWindowStrip(setUpHidden);
    setUpHidden.setSelectedTab(2);
    EXPECT_GT(redraws, 0);
    EXPECT_FALSE(setUpHidden.isVisible());
    shownWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shownWindow));
    testing_support::loadMainWindowStrip(setUpShown);
    setUpShown.setSelectedTab(2);
    for (int tab = 1; tab <= setUpShown.NumberOfTabs(); ++tab)
        EXPECT_EQ(setUpHidden.TabRect(tab), setUpShown.TabRect(tab)) << "tab " << tab;
    EXPECT_EQ(setUpHidden.PageRect(), setUpShown.PageRect());

    hiddenWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hiddenWindow));
    EXPECT_EQ(setUpHidden.grab().toImage(), setUpShown.grab().toImage());
    const QImage hiddenSurface = setUpHidden.surface();
    const QImage shownSurface = setUpShown.surface();
    ASSERT_EQ(hiddenSurface.size(), shownSurface.size());
    for (int y = 0; y < hiddenSurface.height(); ++y)
        for (int x = 0; x < hiddenSurface.width(); ++x)
            ASSERT_EQ(hiddenSurface.pixel(x, y), shownSurface.pixel(x, y)) << x << ", " << y;
    EXPECT_EQ(setUpHidden.FrameColor(), setUpShown.FrameColor());
    EXPECT_EQ(setUpHidden.BackColor(), setUpShown.BackColor());
}

} // namespace
} // namespace morvane
