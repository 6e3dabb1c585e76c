// The strip gives up the mouse capture whenever another window needs the pointer: a popup or a
// modal window opening, its own window blocked, deactivated or hidden. Hot tracking then
// starts over on the next move over the strip.
#include "EventLog.h"
#include "MainWindowStrip.h"
#include "platform/FakePointerService.h"
#include "tabstrip/xpBrennTab.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::EventLog;

// Away from (0, 0) so that screen and strip coordinates differ and mixing them up shows.
constexpr QPoint Origin(1000, 500);

class CaptureRelease : public testing::Test
{
public:
    CaptureRelease()
    {
        testing_support::loadMainWindowStrip(strip);
        // The fake window has the strip's own size, so a strip position and its screen position
        // refer to the same spot.
        pointer.placeWindow(QRect(Origin, QSize(465, 447)), &strip);
        strip.show();
    }

    void moveTo(int x, int y)
    {
        // The cursor is set first, in screen coordinates, so the strip finds it in place while
        // handling the move: (100, 10) on the strip is (1100, 510) on the screen.
        pointer.setCursorPos(Origin + QPoint(x, y));
        strip.handleMouseMove(0, 0, float(x), float(y));
    }

    void send(QEvent::Type type)
    {
        QEvent event(type);
        // sendEvent delivers before it returns, so the effects can be checked on the next line.
        QCoreApplication::sendEvent(&strip, &event);
    }

    FakePointerService pointer;
    // Declared after the pointer service whose address it receives, so it is destroyed first.
    xpBrennTab strip{nullptr, &pointer};
};

struct Occasion
{
    const char* name;
    // Makes the occasion happen; `other` is a separate widget that can own a popup or dialog.
    std::function<void(CaptureRelease&, QWidget& other)> happen;
};

class CaptureReleaseOccasions : public CaptureRelease, public testing::WithParamInterface<Occasion>
{};

TEST_P(CaptureReleaseOccasions, ReleaseTheCaptureAndEndTheHotTab)
{
    moveTo(100, 10); // over tab 2
    ASSERT_EQ(pointer.GetCapture(), &strip);
    ASSERT_EQ(strip.HotTab(), 2);

    // Attached after the first move, so its MouseIn is not recorded and the counts below belong to
    // the occasion alone.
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
    // Drops the MouseOut and redraw of the occasion, and whatever show() caused, before the second
    // move.
    log.clear();
    moveTo(100, 10);
    EXPECT_EQ(pointer.GetCapture(), &strip);
    // The total includes the capture taken by the first move, so 2 means exactly one new one.
    EXPECT_EQ(pointer.setCaptureCalls(), 2);
    EXPECT_EQ(strip.HotTab(), 2);
    EXPECT_EQ(log.countStartingWith("MouseIn"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    AnotherWindowNeedsThePointer, CaptureReleaseOccasions,
    testing::Values(Occasion{"PopupOpens",
                             [](CaptureRelease&, QWidget& other) {
                                 // Owned by `other`, which deletes it at the end of the test,
                                 // after the checks that follow this function.
                                 QMenu* menu = new QMenu(&other);
                                 menu->addAction(QStringLiteral("Item"));
                                 menu->popup(QPoint(0, 0));
                                 menu->hide();
                             }},
                    Occasion{"ModalWindowOpens",
                             [](CaptureRelease&, QWidget& other) {
                                 auto* dialog = new QDialog(&other);
                                 // Must come before show(), since it is the opening of an already
                                 // modal window that is tested.
                                 dialog->setModal(true);
                                 dialog->show();
                                 dialog->hide();
                             }},
                    Occasion{"WindowBlocked",
                             [](CaptureRelease& t, QWidget&) { t.send(QEvent::WindowBlocked); }},
                    Occasion{"WindowDeactivated",
                             [](CaptureRelease& t, QWidget&) { t.send(QEvent::WindowDeactivate); }},
                    Occasion{"StripHidden", [](CaptureRelease& t, QWidget&) { t.strip.hide(); }}),
    [](const testing::TestParamInfo<Occasion>& info) { return std::string(info.param.name); });

TEST_F(CaptureRelease, AnOrdinaryWindowOpeningKeepsTheCapture)
{
    moveTo(100, 10);
    EventLog log(strip);
    QWidget tool;
    tool.show(); // neither a popup nor modal
    EXPECT_EQ(pointer.GetCapture(), &strip);
    EXPECT_EQ(strip.HotTab(), 2);
    EXPECT_EQ(log.countStartingWith("MouseOut"), 0);
}

TEST_F(CaptureRelease, WithoutTheCaptureAPopupChangesNothing)
{
    moveTo(100, 10);
    pointer.clearWindows(); // the pointer leaves: MouseOut, capture released
    // This move does not take the capture again while no window lies under the pointer; the
    // assertion below confirms that starting point.
    moveTo(100, 10);
    ASSERT_EQ(pointer.GetCapture(), nullptr);
    EventLog log(strip);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(QPoint(0, 0));
    menu.hide();
    EXPECT_TRUE(log.events().empty());
    // The one release is from the pointer leaving; the popup must not add a second.
    EXPECT_EQ(pointer.releaseCaptureCalls(), 1);
}

TEST_F(CaptureRelease, SomebodyElsesCaptureIsNotEnded)
{
    moveTo(100, 10);
    QWidget holder;
    pointer.SetCapture(&holder); // another control took the capture since
    send(QEvent::WindowDeactivate);
    EXPECT_EQ(pointer.GetCapture(), &holder);
    // Hot tracking still ends although the capture stays with its new holder: the two are separate
    // effects of the same event.
    EXPECT_EQ(strip.HotTab(), 0);
}

} // namespace
} // namespace morvane
