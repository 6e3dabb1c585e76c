// Mouse, keyboard, focus and hot tracking of the tab strip, with a fake pointer service.
#include "EventLog.h"
#include "MainWindowStrip.h"
#include "platform/FakePointerService.h"
#include "tabstrip/xpBrennTab.h"

#include <QDialog>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::EventLog;
using Events = std::vector<std::string>;

// The strip lies at (1000, 500) on the fake screen; a host panel covers part of its page area.
constexpr QPoint Origin(1000, 500);

class TabStripInput : public testing::Test
{
public:
    TabStripInput()
    {
        testing_support::loadTwoTabStrip(strip);
        pointer.placeWindow(QRect(Origin, QSize(465, 447)), &strip);
        pointer.placeWindow(QRect(Origin + QPoint(10, 40), QSize(200, 200)), &panel);
    }

    void moveTo(float x, float y)
    {
        pointer.setCursorPos(Origin + QPoint(int(x), int(y)));
        strip.handleMouseMove(0, 0, x, y);
    }

    void send(QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(&strip, &event);
    }

    FakePointerService pointer;
    xpBrennTab strip{nullptr, &pointer};
    QWidget panel; // stands for picMain inside the page area
};

TEST_F(TabStripInput, PressOnATabSelectsItThenRaisesOneMouseDown)
{
    EventLog log(strip);
    strip.handleMouseDown(1, 2, 150, 10);
    EXPECT_EQ(log.events(), (Events{"TabPressed 1 now 2", "changed SelectedTab", "redraw",
                                    "MouseDown 1 2 150 10"}));
}

TEST_F(TabStripInput, PressOnTheSelectedTabSelectsItAgain)
{
    EventLog log(strip);
    strip.handleMouseDown(1, 0, 40, 1); // row 1 is only inside the enlarged rectangle
    EXPECT_EQ(log.events(), (Events{"TabPressed 1 now 1", "changed SelectedTab", "redraw",
                                    "MouseDown 1 0 40 1"}));
}

TEST_F(TabStripInput, PressOutsideEveryTabSelectsNothing)
{
    strip.AddTab(60, QStringLiteral("Third")); // a third tab, so there is a gap column
    strip.Resize();
    ASSERT_EQ(strip.TabRect(2), (Rect{89, 2, 224, 22}));
    ASSERT_EQ(strip.TabRect(3), (Rect{226, 2, 286, 22}));
    const QPointF outside[] = {{300, 10}, {224, 10}, {225, 10}, {150, 100}, {150, 1}};
    for (const QPointF p : outside) {
        EventLog log(strip);
        strip.handleMouseDown(1, 0, float(p.x()), float(p.y()));
        EXPECT_EQ(log.events().size(), 1u) << p.x() << "," << p.y();
        EXPECT_EQ(log.countStartingWith("MouseDown"), 1);
        EXPECT_EQ(strip.SelectedTab(), 1);
    }
}

TEST_F(TabStripInput, PressCoordinatesRoundToTheNearestPixelTiesToEven)
{
    // Tab 1's enlarged rectangle ends before column 89, where tab 2 begins.
    strip.handleMouseDown(1, 0, 88.5f, 10); // 88
    EXPECT_EQ(strip.SelectedTab(), 1);
    strip.handleMouseDown(1, 0, 88.6f, 10); // 89
    EXPECT_EQ(strip.SelectedTab(), 2);
}

TEST_F(TabStripInput, ReleaseOnlyRaisesMouseUp)
{
    strip.handleMouseDown(1, 0, 150, 10);
    EventLog log(strip);
    strip.handleMouseUp(1, 0, 150, 10);
    EXPECT_EQ(log.events(), (Events{"MouseUp 1 0 150 10"}));
    EXPECT_EQ(strip.SelectedTab(), 2);
}

struct KeyCase
{
    std::int32_t from;
    std::int16_t key;
    std::int32_t to;
};

TEST_F(TabStripInput, ArrowKeysStepTheSelectionWithoutWrappingAround)
{
    const KeyCase cases[] = {{1, 39, 2}, {1, 40, 2}, {2, 39, 2}, {2, 40, 2},
                             {2, 37, 1}, {2, 38, 1}, {1, 37, 1}, {1, 38, 1}};
    for (const KeyCase& c : cases) {
        strip.setSelectedTab(c.from);
        EventLog log(strip);
        strip.KeyDown(c.key, 1);
        EXPECT_EQ(log.events(),
                  (Events{"TabPressed " + std::to_string(c.from) + " now " + std::to_string(c.to),
                          "changed SelectedTab", "redraw"}))
            << "key " << c.key << " from tab " << c.from;
    }
}

TEST_F(TabStripInput, OtherKeysAreIgnored)
{
    EventLog log(strip);
    for (const std::int16_t key : {36, 35, 9, 33, 34, 13, 32, 0}) {
        strip.KeyDown(key, 0);
    }
    EXPECT_TRUE(log.events().empty());
}

TEST_F(TabStripInput, ArrowKeysTypedIntoTheWidgetSelect)
{
    EventLog log(strip);
    QTest::keyClick(&strip, Qt::Key_Right);
    EXPECT_EQ(strip.SelectedTab(), 2);
    QTest::keyClick(&strip, Qt::Key_Right);
    EXPECT_EQ(strip.SelectedTab(), 2);
    QTest::keyClick(&strip, Qt::Key_Home);
    EXPECT_EQ(strip.SelectedTab(), 2);
    EXPECT_EQ(log.countStartingWith("TabPressed"), 2);
}

TEST_F(TabStripInput, FocusChangesRedrawOnce)
{
    EventLog log(strip);
    strip.GotFocus();
    EXPECT_TRUE(strip.HasFocus());
    strip.LostFocus();
    EXPECT_FALSE(strip.HasFocus());
    EXPECT_EQ(log.events(), (Events{"redraw", "redraw"}));
}

TEST_F(TabStripInput, MovingAlongOneTabRaisesMouseInEveryTimeAndRedrawsOnce)
{
    EventLog log(strip);
    moveTo(100, 10);
    moveTo(101, 10);
    moveTo(102, 11);
    EXPECT_EQ(log.events(),
              (Events{"MouseIn 0 0 100 10", "redraw", "MouseIn 0 0 101 10", "MouseIn 0 0 102 11"}));
    EXPECT_EQ(strip.HotTab(), 2);
    EXPECT_EQ(pointer.GetCapture(), &strip);
    EXPECT_EQ(pointer.setCaptureCalls(), 1); // taken once, then kept
}

TEST_F(TabStripInput, TheEmptyTabRowKeepsTheHotTabAndThePageAreaClearsIt)
{
    moveTo(100, 10);
    EventLog log(strip);
    moveTo(300, 10); // beyond the last tab
    moveTo(150, 1);  // above tab 2
    EXPECT_EQ(log.count("redraw"), 0);
    EXPECT_EQ(strip.HotTab(), 2);

    moveTo(300, 100); // into the page area, beside the panel
    EXPECT_EQ(strip.HotTab(), 0);
    EXPECT_TRUE(strip.InPageArea());
    moveTo(310, 120);
    EXPECT_EQ(log.count("redraw"), 1);
    EXPECT_EQ(log.countStartingWith("MouseIn"), 4);
}

TEST_F(TabStripInput, FromThePageAreaTheSelectedTabsEdgeMakesItHot)
{
    moveTo(40, 23); // page area and the selected tab's enlarged rectangle: the page wins first
    EXPECT_TRUE(strip.InPageArea());
    EXPECT_EQ(strip.HotTab(), 0);
    EventLog log(strip);
    moveTo(41, 23); // already in the page area: the tab test runs on
    EXPECT_EQ(strip.HotTab(), 1);
    EXPECT_FALSE(strip.InPageArea());
    EXPECT_EQ(log.count("redraw"), 1);
}

TEST_F(TabStripInput, MovingOntoAHostPanelCountsAsLeaving)
{
    moveTo(100, 10);
    EventLog log(strip);
    moveTo(50, 60); // over the panel: the panel is the innermost widget there
    EXPECT_EQ(log.events(), (Events{"MouseOut 0 0 50 60", "redraw"}));
    EXPECT_EQ(strip.HotTab(), 0);
    EXPECT_EQ(pointer.GetCapture(), nullptr);
    EXPECT_EQ(pointer.releaseCaptureCalls(), 1);

    moveTo(100, 10); // back over the strip: capture again, and a new hot tab
    EXPECT_EQ(pointer.GetCapture(), &strip);
    EXPECT_EQ(strip.HotTab(), 2);
}

TEST_F(TabStripInput, LeavingDoesNotReleaseSomebodyElsesCapture)
{
    pointer.SetCapture(&panel);
    moveTo(-20, -20); // outside everything
    EXPECT_EQ(pointer.GetCapture(), &panel);
    EXPECT_EQ(pointer.releaseCaptureCalls(), 0);
}

TEST_F(TabStripInput, InPageAreaSurvivesLeavingSoReturningToThePageDrawsNothing)
{
    moveTo(300, 100);
    ASSERT_TRUE(strip.InPageArea());
    moveTo(-20, -20);
    EventLog log(strip);
    moveTo(300, 100);
    EXPECT_EQ(log.events(), (Events{"MouseIn 0 0 300 100"}));
}

TEST_F(TabStripInput, HitTestsUseWhatTheLastDrawStored)
{
    // A tab added while drawing shows nothing keeps no rectangle until the next draw.
    strip.setAlignment(2);
    strip.AddTab(60, QStringLiteral("Third"));
    EventLog log(strip);
    strip.handleMouseDown(1, 0, 250, 10);
    EXPECT_EQ(log.countStartingWith("TabPressed"), 0);
    strip.setAlignment(0);
    strip.handleMouseDown(1, 0, 250, 10);
    EXPECT_EQ(strip.SelectedTab(), 3);
}

// Another window needs the pointer: a popup or a modal window opening, the strip's window
// blocked, deactivated or hidden. The strip gives up the capture, and hot tracking starts over
// on the next move over it.
struct Occasion
{
    const char* name;
    std::function<void(TabStripInput&, QWidget& other)> happen;
};

class CaptureRelease : public TabStripInput, public testing::WithParamInterface<Occasion>
{};

TEST_P(CaptureRelease, ReleaseTheCaptureAndEndTheHotTab)
{
    strip.show();
    moveTo(100, 10); // over tab 2
    ASSERT_EQ(pointer.GetCapture(), &strip);
    ASSERT_EQ(strip.HotTab(), 2);

    EventLog log(strip);
    QWidget other;
    GetParam().happen(*this, other);
    EXPECT_EQ(pointer.GetCapture(), nullptr);
    EXPECT_EQ(pointer.releaseCaptureCalls(), 1);
    EXPECT_EQ(strip.HotTab(), 0);
    EXPECT_EQ(log.countStartingWith("MouseOut"), 1);
    EXPECT_EQ(log.count("redraw"), 1);

    // Once the strip is usable again, the next move over it starts hot tracking over.
    strip.show();
    log.clear();
    moveTo(100, 10);
    EXPECT_EQ(pointer.GetCapture(), &strip);
    EXPECT_EQ(pointer.setCaptureCalls(), 2);
    EXPECT_EQ(strip.HotTab(), 2);
    EXPECT_EQ(log.countStartingWith("MouseIn"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    AnotherWindowNeedsThePointer, CaptureRelease,
    testing::Values(Occasion{"PopupOpens",
                             [](TabStripInput&, QWidget& other) {
                                 QMenu* menu = new QMenu(&other);
                                 menu->addAction(QStringLiteral("Item"));
                                 menu->popup(QPoint(0, 0));
                                 menu->hide();
                             }},
                    Occasion{"ModalWindowOpens",
                             [](TabStripInput&, QWidget& other) {
                                 auto* dialog = new QDialog(&other);
                                 dialog->setModal(true);
                                 dialog->show();
                                 dialog->hide();
                             }},
                    Occasion{"WindowBlocked",
                             [](TabStripInput& t, QWidget&) { t.send(QEvent::WindowBlocked); }},
                    Occasion{"WindowDeactivated",
                             [](TabStripInput& t, QWidget&) { t.send(QEvent::WindowDeactivate); }},
                    Occasion{"StripHidden", [](TabStripInput& t, QWidget&) { t.strip.hide(); }}),
    [](const testing::TestParamInfo<Occasion>& info) { return std::string(info.param.name); });

TEST_F(TabStripInput, AnOrdinaryWindowOpeningKeepsTheCapture)
{
    moveTo(100, 10);
    EventLog log(strip);
    QWidget tool;
    tool.show(); // neither a popup nor modal
    EXPECT_EQ(pointer.GetCapture(), &strip);
    EXPECT_EQ(strip.HotTab(), 2);
    EXPECT_EQ(log.countStartingWith("MouseOut"), 0);
}

TEST_F(TabStripInput, WithoutTheCaptureAPopupChangesNothing)
{
    moveTo(100, 10);
    pointer.clearWindows(); // the pointer leaves: MouseOut, capture released
    moveTo(100, 10);
    ASSERT_EQ(pointer.GetCapture(), nullptr);
    EventLog log(strip);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(QPoint(0, 0));
    menu.hide();
    EXPECT_TRUE(log.events().empty());
    EXPECT_EQ(pointer.releaseCaptureCalls(), 1);
}

TEST_F(TabStripInput, SomebodyElsesCaptureIsNotEnded)
{
    moveTo(100, 10);
    QWidget holder;
    pointer.SetCapture(&holder); // another control took the capture since
    send(QEvent::WindowDeactivate);
    EXPECT_EQ(pointer.GetCapture(), &holder);
    EXPECT_EQ(strip.HotTab(), 0);
}

} // namespace
} // namespace morvane
