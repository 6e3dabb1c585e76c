// Properties, the tab list, access keys and the selection of the tab strip.
#include "EventLog.h"
#include "StripSettings.h"
#include "platform/FakePointerService.h"
#include "tabstrip/xpBrennTab.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::EventLog;
using testing_support::settingsOf;
using testing_support::StripSettings;
using Events = std::vector<std::string>;

// Drives a strip through its public calls and checks what the getters return and which events come
// out, in which order. An EventLog attached after the setup records only what the step under test
// raises, so its place in a test matters. Two values are easily confused: SelectedTab is the tab
// shown, and a draw may turn 0 into 1, while PreviousTab is the number last assigned, which the
// next TabPressed reports first. The fixture's strip starts without tabs, so tests that need some
// add them.
class TabStripModel : public testing::Test
{
protected:
    TabStripModel() { strip.resize(300, 100); }

    // Must stay declared before strip: members are built in this order and destroyed in reverse,
    // so the service whose address the strip receives exists before it and outlives it.
    FakePointerService pointer;
    xpBrennTab strip{nullptr, &pointer};
};

// The first number in TabPressed is the value assigned before, and it moves on only after the
// event: assigning 2, 2 and 1 gives the pairs 0 and 2, 2 and 2, 2 and 1.
TEST_F(TabStripModel, SelectingRaisesTabPressedWithThePreviousAssignmentThenNotifiesAndRedraws)
{
    strip.AddTab();
    strip.AddTab();
    EventLog log(strip);

    strip.setSelectedTab(2);
    strip.setSelectedTab(2); // the same value again still raises the event
    strip.setSelectedTab(1);

    EXPECT_EQ(log.events(), (Events{"TabPressed 0 now 2", "changed SelectedTab", "redraw",
                                    "TabPressed 2 now 2", "changed SelectedTab", "redraw",
                                    "TabPressed 2 now 1", "changed SelectedTab", "redraw"}));
    EXPECT_EQ(strip.PreviousTab(), 1);
}

// The draw corrects the selected tab but not the remembered assignment, so choosing tab 1 while it
// is already shown still reports 0 as the earlier value.
TEST_F(TabStripModel, FirstAssignmentPassesZeroAlthoughTheDrawingShowedTabOne)
{
    strip.AddTab();
    ASSERT_EQ(strip.SelectedTab(), 1); // the draw made 0 into 1, silently
    EventLog log(strip);
    strip.setSelectedTab(1);
    EXPECT_EQ(log.events().front(), "TabPressed 0 now 1");
}

struct SetterCase
{
    const char* name;
    std::function<void(xpBrennTab&)> set;
    // The complete list in order, so an extra event or a swapped pair fails the case too.
    Events expected;
};

// The order differs between two groups: strip-wide properties notify and then redraw, while the
// per-tab width, caption and picture redraw first and notify afterwards.
TEST_F(TabStripModel, EverySetterNotifiesAndRedrawsEvenWithTheSameValue)
{
    strip.AddTab();
    const SetterCase cases[] = {
        {"Alignment", [](xpBrennTab& s) { s.setAlignment(0); }, {"changed Alignment", "redraw"}},
        {"TabHeight", [](xpBrennTab& s) { s.setTabHeight(22); }, {"changed TabHeight", "redraw"}},
        {"BackColor",
         [](xpBrennTab& s) { s.setBackColor(RGB(1, 2, 3)); },
         {"changed BackColor", "redraw"}},
        {"ForeColor",
         [](xpBrennTab& s) { s.setForeColor(RGB(1, 2, 3)); },
         {"changed ForeColor", "redraw"}},
        {"ForeColorActive",
         [](xpBrennTab& s) { s.setForeColorActive(RGB(1, 2, 3)); },
         {"changed ForeColorActive", "redraw"}},
        {"ForeColorHot waits for the next draw",
         [](xpBrennTab& s) { s.setForeColorHot(RGB(1, 2, 3)); },
         {"changed ForeColorHot"}},
        {"FrameColor",
         [](xpBrennTab& s) { s.setFrameColor(RGB(1, 2, 3)); },
         {"changed FrameColor", "redraw"}},
        {"MaskColor",
         [](xpBrennTab& s) { s.setMaskColor(RGB(1, 2, 3)); },
         {"changed MaskColor", "redraw"}},
        {"Font", [](xpBrennTab& s) { s.setFont(s.Font()); }, {"changed Font", "redraw"}},
        {"TabWidth redraws first",
         [](xpBrennTab& s) { s.setTabWidth(1, 60); },
         {"redraw", "changed TabWidth"}},
        {"TabCaption",
         [](xpBrennTab& s) { s.setTabCaption(1, QStringLiteral("Tab1")); },
         {"redraw", "changed TabCaption"}},
        {"TabPicture",
         [](xpBrennTab& s) { s.setTabPicture(1, nullptr); },
         {"redraw", "changed TabPicture"}},
    };
    // The cases share one strip, so values set by earlier rows stay in place; the log is new for
    // each row and holds that row's events alone.
    for (const SetterCase& c : cases) {
        EventLog log(strip);
        c.set(strip);
        EXPECT_EQ(log.events(), c.expected) << c.name;
    }
}

TEST_F(TabStripModel, SettersStoreTheirValues)
{
    strip.AddTab();
    strip.setTabWidth(1, 77);
    strip.setTabCaption(1, QStringLiteral("&Moves"));
    strip.setForeColorHot(RGB(9, 8, 7));
    strip.setMaskColor(0x8000000Fu);
    strip.setAlignment(3);
    EXPECT_EQ(strip.TabWidth(1), 77);
    EXPECT_EQ(strip.TabCaption(1), QStringLiteral("&Moves"));
    // The key is the letter after the ampersand, kept in lower case: the M of the caption is
    // listed as m.
    EXPECT_EQ(strip.AccessKeyList(), QStringLiteral("m"));
    EXPECT_EQ(strip.ForeColorHot(), RGB(9, 8, 7));
    EXPECT_EQ(strip.MaskColor(), 0x8000000Fu); // only FrameColor and BackColor get resolved
    EXPECT_EQ(strip.Alignment(), 3);
}

// The number in a default caption is the new tab count: with two tabs present the third becomes
// Tab3, at the default width of 60.
TEST_F(TabStripModel, AddTabNamesUnnamedTabsAfterTheirNumberAndKeepsTheSelection)
{
    strip.AddTab(60, QStringLiteral("&Main"));
    strip.AddTab(70, QStringLiteral("Moves"));
    strip.setSelectedTab(2);
    EventLog log(strip);

    EXPECT_EQ(strip.AddTab(), 3);

    EXPECT_EQ(log.events(), (Events{"changed NumberOfTabs", "redraw"}));
    EXPECT_EQ(strip.NumberOfTabs(), 3);
    EXPECT_EQ(strip.TabCaption(3), QStringLiteral("Tab3"));
    EXPECT_EQ(strip.TabWidth(3), 60);
    EXPECT_EQ(strip.SelectedTab(), 2);
    EXPECT_EQ(strip.AccessKeyList(), QStringLiteral("m"));
}

// With a single tab left the count stays at 1, yet the call still notifies and redraws, so the
// notification alone does not prove that a tab went away.
TEST_F(TabStripModel, DeleteTabRemovesTheLastTabButNeverTheOnlyOne)
{
    strip.AddTab();
    EventLog log(strip);
    strip.DeleteTab();
    EXPECT_EQ(strip.NumberOfTabs(), 1);
    EXPECT_EQ(log.events(), (Events{"changed NumberOfTabs", "redraw"}));

    strip.AddTab();
    strip.AddTab();
    strip.setSelectedTab(1);
    strip.DeleteTab();
    EXPECT_EQ(strip.NumberOfTabs(), 2);
    EXPECT_EQ(strip.SelectedTab(), 1);
    EXPECT_EQ(strip.PreviousTab(), 1);
}

// DeleteTab lowers the count but leaves the record, which the getters still reach. AddTab then has
// to replace the width, caption and picture, or the new tab 2 would come up with the old width of
// 90 and the old caption.
TEST_F(TabStripModel, AddTabAfterDeleteTabOverwritesTheRecordLeftBehind)
{
    strip.AddTab(60, QStringLiteral("One"));
    strip.AddTab(90, QStringLiteral("&Two"));
    strip.DeleteTab();
    EXPECT_EQ(strip.AccessKeyList(), QStringLiteral("t"));  // DeleteTab leaves the list alone
    EXPECT_EQ(strip.TabCaption(2), QStringLiteral("&Two")); // the record is still there

    EXPECT_EQ(strip.AddTab(45), 2);
    EXPECT_EQ(strip.TabWidth(2), 45);
    EXPECT_EQ(strip.TabCaption(2), QStringLiteral("Tab2"));
    EXPECT_EQ(strip.TabPicture(2), nullptr);
}

// The lookup compares the character as given with the lower-case keys, so T finds nothing. Its
// result is a tab number and not a position in the list: t stands second in mt but belongs to tab
// 3.
TEST_F(TabStripModel, AccessKeysAreCollectedInTabOrderAndLookedUpExactly)
{
    strip.AddTab(60, QStringLiteral("&Main"));
    strip.AddTab(60, QStringLiteral("Moves"));
    strip.AddTab(60, QStringLiteral("&Types"));
    EXPECT_EQ(strip.AccessKeyList(), QStringLiteral("mt"));
    EXPECT_EQ(strip.GetTabAccessKey(u't'), 3);
    EXPECT_EQ(strip.GetTabAccessKey(u'T'), 0);
    EXPECT_EQ(strip.GetTabAccessKey(u'm'), 1);
    EXPECT_EQ(strip.GetTabAccessKey(u'x'), 0);

    // A new caption rebuilds the list in tab order, so v lands between m and t and not at the end.
    strip.setTabCaption(2, QStringLiteral("Mo&ves"));
    EXPECT_EQ(strip.AccessKeyList(), QStringLiteral("mvt"));
}

// A key that belongs to no tab is not dropped: 0 is assigned like any other tab number, with the
// event, the notification and the redraw that go with it.
TEST_F(TabStripModel, AccessKeyPressSelectsTheTabAndAnUnknownKeyFallsBackToTabOne)
{
    strip.AddTab(60, QStringLiteral("&Main"));
    strip.AddTab(60, QStringLiteral("&Types"));
    EventLog log(strip);

    strip.AccessKeyPress(u't');
    EXPECT_EQ(strip.SelectedTab(), 2);

    strip.AccessKeyPress(u'q');
    // The handler sees 0; the redraw then shows tab 1 without another TabPressed.
    EXPECT_EQ(log.events(), (Events{"TabPressed 0 now 2", "changed SelectedTab", "redraw",
                                    "TabPressed 2 now 0", "changed SelectedTab", "redraw"}));
    EXPECT_EQ(strip.SelectedTab(), 1);
    // The draw replaced the 0 in SelectedTab but not here, so a following TabPressed would report
    // 0 as the earlier value.
    EXPECT_EQ(strip.PreviousTab(), 0);
}

TEST_F(TabStripModel, AltAndTheAccessKeyReachTheStripThroughItsWindow)
{
    QWidget window;
    QLineEdit elsewhere(&window); // the key is typed while another control has the focus
    xpBrennTab child(&window, &pointer);
    child.move(0, 30);
    child.AddTab(60, QStringLiteral("&Main"));
    child.AddTab(60, QStringLiteral("&Types"));
    window.show();
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, so activation has to be waited for;
    // without it the key press below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    elsewhere.setFocus();
    EventLog log(child);

    QTest::keyClick(&elsewhere, Qt::Key_T, Qt::AltModifier);

    EXPECT_EQ(child.SelectedTab(), 2);
    // Counting guards against one key press being handled twice on its way from the line edit to
    // the strip.
    EXPECT_EQ(log.countStartingWith("TabPressed"), 1);
}

// The background colour and the font come from the container, so it gets distinctive values before
// the strip is placed in it: the 10, 20, 30 of its palette must return as the strip's BackColor.
TEST_F(TabStripModel, InitPropertiesGivesOneTabAndTheStripDefaults)
{
    QWidget container;
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    container.setPalette(palette);
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    container.setFont(font);
    xpBrennTab placed(&container, &pointer);
    EventLog log(placed);

    placed.InitProperties();

    // The selection ends at 1 without an assignment, which is why no TabPressed appears and
    // PreviousTab is still 0 below.
    EXPECT_EQ(log.countStartingWith("TabPressed"), 0);
    EXPECT_EQ(placed.TabCaption(1), QStringLiteral("Tab1"));
    EXPECT_EQ(placed.TabWidth(1), 60);
    EXPECT_EQ(placed.TabPicture(1), nullptr);
    EXPECT_EQ(placed.PreviousTab(), 0);
    EXPECT_EQ(settingsOf(placed), (StripSettings{0, 22, RGB(10, 20, 30), 0x80000012u, 9982008u,
                                                 16711680u, 10526872u, 16711935u, 1, 1}));
    EXPECT_EQ(placed.Font().family(), font.family());
    EXPECT_EQ(placed.Font().pointSizeF(), font.pointSizeF());
}

TEST_F(TabStripModel, TheStripsFontAndColoursStayWithTheStrip)
{
    // A host's page inside the strip keeps the font and colours it had.
    QWidget page(&strip);
    // Qt hands a parent's font and palette down to children that set none of their own, so
    // applying the strip's values to the widget itself would change the page. These copies are
    // taken once the page is a child, so only the setters below could make a difference.
    const QFont pageFont = page.font();
    const QPalette pagePalette = page.palette();
    strip.setFont(QFont(QStringLiteral("DejaVu Serif"), 20, QFont::Bold));
    strip.setBackColor(RGB(200, 0, 0));
    strip.setForeColor(RGB(0, 200, 0));
    EXPECT_EQ(strip.Font().pointSize(), 20);
    EXPECT_EQ(page.font(), pageFont);
    EXPECT_EQ(page.palette(), pagePalette);
}

// Getters answer an index without a record with a neutral value: 0, an empty string, null or an
// empty rectangle.
TEST_F(TabStripModel, IndicesOutsideTheTabsNeverReachOutsideTheRecords)
{
    strip.AddTab();
    EXPECT_EQ(strip.TabWidth(-1), 0);
    strip.setTabWidth(-5, 10); // ignored, but still redraws and notifies
    strip.setTabCaption(2'000'000'000, QStringLiteral("&far")); // no record, nothing grows
    EXPECT_EQ(strip.TabCaption(2'000'000'000), QString());
    EXPECT_EQ(strip.tabItem(2), nullptr);
    // The far caption contained an ampersand, so an f in this list would mean that it had been
    // stored somewhere.
    EXPECT_EQ(strip.AccessKeyList(), QString());
    EXPECT_EQ(strip.NumberOfTabs(), 1);
    EXPECT_EQ(strip.TabRect(7), Rect{});
    EXPECT_EQ(strip.GetTabAccessKey(u'a'), 0);
}

} // namespace
} // namespace morvane
