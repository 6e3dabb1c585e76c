// The tab strip on the main window: real clicks and keys on xpTabs switch the four pages.
#include "WindowFixture.h"
#include "app/EvolutionPage.h"
#include "app/LevelUpPage.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "platform/FakePointerService.h"
#include "tabstrip/xpBrennTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace morvane::test {
namespace {

using PageSwitchTest = WindowTest;

// The middle of tab `tab` as the strip lays it out.
QPoint tabCentre(const xpBrennTab& strip, int tab)
{
    // Tab numbers count from 1. The division drops any half, so a tab with left 10 and right 95 is
    // pressed at x 52.
    const Rect r = strip.TabRect(tab);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The click arrives as Qt mouse events at a point in the strip's own coordinates, so the strip
// itself has to work out which tab lies under it.
void pressTab(xpBrennTab& strip, int tab)
{
    QTest::mouseClick(&strip, Qt::LeftButton, {}, tabCentre(strip, tab));
}

// Compares the selected tab, the visible page and the enabled page as one state. This holds at
// start and after a tab is pressed, but not right after a file is opened (the first two pages are
// both disabled) or a species is loaded (both are enabled), so those moments need checks of their
// own.
void expectShown(const frmMain& w, int tab)
{
    EXPECT_EQ(w.xpTabs->SelectedTab(), tab);
    EXPECT_EQ(w.picMain->isVisible(), tab == 1);
    EXPECT_EQ(w.picTMHM->isVisible(), tab == 2);
    EXPECT_EQ(w.picEVO->isVisible(), tab == 3);
    EXPECT_EQ(w.picLVL->isVisible(), tab == 4);
    EXPECT_EQ(w.picMain->isPageEnabled(), tab == 1);
    EXPECT_EQ(w.picTMHM->isPageEnabled(), tab == 2);
    EXPECT_EQ(w.picEVO->isPageEnabled(), tab == 3);
    EXPECT_EQ(w.picLVL->isPageEnabled(), tab == 4);
}

TEST_F(PageSwitchTest, StartsOnMainStatsWithTheStoredTabs)
{
    EXPECT_EQ(window->xpTabs->NumberOfTabs(), 4);
    EXPECT_EQ(window->xpTabs->TabCaption(1), QStringLiteral("MAIN STATS"));
    EXPECT_EQ(window->xpTabs->TabCaption(2), QStringLiteral("LEARNABLE TMs/HMs"));
    EXPECT_EQ(window->xpTabs->TabCaption(3), QStringLiteral("EVOLUTIONS"));
    EXPECT_EQ(window->xpTabs->TabWidth(3), 85);
    EXPECT_EQ(window->xpTabs->TabCaption(4), QStringLiteral("LEVEL-UP MOVES"));
    EXPECT_EQ(window->xpTabs->TabWidth(4), 115);
    // The tabs fit the strip.
    EXPECT_LE(window->xpTabs->TabRect(4).right, window->xpTabs->width());
    expectShown(*window, 1);
}

TEST_F(PageSwitchTest, ClickingTheTabsSwitchesPagesBeforeAnyFileWithoutEnablingFields)
{
    pressTab(*window->xpTabs, 2);
    expectShown(*window, 2);
    int shownBoxes = 0;
    for (QCheckBox* box : window->picTMHM->machines) {
        // isVisible() is true only if the parents are visible too, so the count also proves that
        // the page itself is on screen.
        shownBoxes += box->isVisible() ? 1 : 0;
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(shownBoxes, 100);

    pressTab(*window->xpTabs, 2); // the selected tab again: same page
    expectShown(*window, 2);

    pressTab(*window->xpTabs, 1);
    expectShown(*window, 1);
    EXPECT_TRUE(window->picMain->txtBASE[0]->isVisible());
    EXPECT_FALSE(window->picMain->txtBASE[0]->isEnabled());
}

// The selection runs 1, 2, 3, 4, 4, 3, 2, 1, 1: a key pressed at either end leaves the tab as it
// is and does not wrap round to the other end.
TEST_F(PageSwitchTest, ArrowKeysMoveOneTabAndStopAtTheEnds)
{
    window->xpTabs->setFocus();
    QTest::keyClick(window->xpTabs, Qt::Key_Right);
    expectShown(*window, 2);
    QTest::keyClick(window->xpTabs, Qt::Key_Right);
    expectShown(*window, 3);
    QTest::keyClick(window->xpTabs, Qt::Key_Right);
    expectShown(*window, 4);
    QTest::keyClick(window->xpTabs, Qt::Key_Right);
    expectShown(*window, 4);
    QTest::keyClick(window->xpTabs, Qt::Key_Left);
    expectShown(*window, 3);
    QTest::keyClick(window->xpTabs, Qt::Key_Left);
    expectShown(*window, 2);
    QTest::keyClick(window->xpTabs, Qt::Key_Left);
    expectShown(*window, 1);
    QTest::keyClick(window->xpTabs, Qt::Key_Left);
    expectShown(*window, 1);
}

TEST_F(PageSwitchTest, OpeningAFileDisablesBothPagesUntilATabIsPressed)
{
    openNarc(writeArchive({{1, sampleRecord()}}));
    // expectShown() would fail here: no tab has been pressed since the file was opened, so even
    // the page on view is not enabled.
    EXPECT_FALSE(window->picMain->isPageEnabled());
    EXPECT_FALSE(window->picTMHM->isPageEnabled());

    pressTab(*window->xpTabs, 2);
    expectShown(*window, 2);
    // The page's enabled flag and the enabled state of its boxes are separate things: the tab
    // press sets the first, a loaded species the second.
    EXPECT_FALSE(window->picTMHM->machines[0]->isEnabled()); // no species loaded yet

    // Row 0 of the list shows record 1 of the archive, the one written above.
    clickSpecies(0);
    EXPECT_TRUE(window->picTMHM->machines[0]->isEnabled());
    // A load enables both containers; the page last chosen stays shown.
    EXPECT_TRUE(window->picTMHM->isVisible());
    EXPECT_FALSE(window->picMain->isVisible());
    EXPECT_TRUE(window->picMain->isPageEnabled());
    EXPECT_TRUE(window->picTMHM->isPageEnabled());
}

// Every control of the pages after the first: its kind, enabled state, tip and what it shows.
QStringList laterPageStates(const frmMain& w)
{
    // Reading a page here counts as using it, so the call also makes the pages that do not exist
    // yet. The test below relies on that side effect.
    QStringList states;
    for (QWidget* page : {static_cast<QWidget*>(w.picTMHM.get()), static_cast<QWidget*>(w.picEVO),
                          static_cast<QWidget*>(w.picLVL)}) {
        // findChildren() goes down through nested widgets in a fixed order, so two pages built
        // alike give lists that can be compared entry by entry.
        for (const QWidget* control : page->findChildren<QWidget*>()) {
            // isVisibleTo(page) tells whether the control would be seen if its page were shown.
            // isVisible() would be false for the controls of a hidden page and would hide a
            // difference between them.
            QString state =
                QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') +
                control->accessibleName() +
                (control->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off")) +
                (control->isVisibleTo(page) ? QStringLiteral(" shown ")
                                            : QStringLiteral(" hidden ")) +
                control->toolTip();
            if (const auto* box = qobject_cast<const QCheckBox*>(control))
                state +=
                    QStringLiteral(" text=%1 checked=%2").arg(box->text()).arg(box->isChecked());
            if (const auto* label = qobject_cast<const QLabel*>(control))
                state += QStringLiteral(" text=") + label->text();
            if (const auto* list = qobject_cast<const QComboBox*>(control))
                state +=
                    QStringLiteral(" count=%1 at=%2").arg(list->count()).arg(list->currentIndex());
            if (const auto* number = qobject_cast<const QSpinBox*>(control))
                state += QStringLiteral(" value=%1").arg(number->value());
            states << state;
        }
        // The flag is not part of QWidget, so the cast goes across to the page's other base class.
        // It is written as 1 or 0.
        const auto* flag = dynamic_cast<const PageEnabledState*>(page);
        states << QStringLiteral("page %1").arg(flag->isPageEnabled());
    }
    return states;
}

// The pages after the first are made when first used; one made after some steps shows what it
// would show had it been made with the window.
TEST_F(PageSwitchTest, APageMadeLateShowsWhatOneMadeAtTheStartShows)
{
    // If the fixture had already made these pages, there would be no late case to compare.
    EXPECT_FALSE(window->picTMHM.isMade());
    EXPECT_FALSE(window->picEVO.isMade());
    EXPECT_FALSE(window->picLVL.isMade());
    struct Step
    {
        const char* what;
        std::function<void()> run;
    };
    // The files lie in separate folders so that both exist at once, and the two records of the
    // first differ, so that loading the second species changes what is shown.
    const QString first = writeArchive({{1, sampleRecord()}, {2, zeroRecord()}}, "a/personal.narc");
    const QString second = writeArchive({{1, sampleRecord()}}, "b/personal.narc");
    // The steps refer to the fixture's current window when they run, not to the one that exists
    // now, so the same list serves each window created below.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}},
        {"a file opened", [&] { window->openPath(first); }},
        {"a species loaded", [&] { clickSpecies(0); }},
        {"another species loaded", [&] { clickSpecies(1); }},
        {"another file opened", [&] { window->openPath(second); }},
        {"a file refused",
         [&] { window->openPath(QString::fromStdString(file("missing.narc").string())); }},
        {"a species of it loaded", [&] { clickSpecies(0); }},
    };
    // Each round runs the steps from the first up to `last`; with last = 2 that is nothing, open,
    // load. A new window is needed for each round because reading the states makes the pages, and
    // they could not be made late after that.
    for (std::size_t last = 0; last < steps.size(); ++last) {
        QStringList states[2];
        for (const bool early : {true, false}) {
            createWindow();
            // The result is dropped on purpose: the call is there to make the pages before the
            // first step runs.
            if (early)
                laterPageStates(*window);
            for (std::size_t step = 0; step <= last; ++step)
                steps[step].run();
            // Index 0 holds the pages made at the start, index 1 those made only by this reading,
            // after the steps.
            states[early ? 0 : 1] = laterPageStates(*window);
        }
        EXPECT_EQ(states[1], states[0]) << steps[last].what;
        // Two empty lists would also be equal, so this makes sure that there was something to
        // compare.
        EXPECT_GT(states[0].size(), 100) << steps[last].what;
    }
}

// Runs the window with a fake pointer service, so that a test can place the cursor and ask who
// holds the mouse capture.
class StripCaptureTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // Set before the base class's SetUp(), so that the window is created with the fake in
        // place.
        pointer = &fake;
        WindowTest::SetUp();
    }
    FakePointerService fake;
};

TEST_F(StripCaptureTest, AMessageOpenedWithThePointerOnTheStripGetsTheMouse)
{
    openNarc(writeArchive({{1, sampleRecord()}}));
    clickSpecies(0);
    // Both abilities "None", the focus still in the first list.
    for (QComboBox* list : {window->picMain->cboAB[1], window->picMain->cboAB[0]}) {
        // The second list comes first in the loop, so that the focus ends in cboAB[0]. Home picks
        // the first entry.
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
    }

    // The pointer rests on the TM/HM tab: hot tracking holds the capture.
    xpBrennTab& strip = *window->xpTabs;
    const QPoint onTab = tabCentre(strip, 2);
    // The fake has to be told where the strip lies on the screen. It works in global coordinates,
    // while the move below is given in the strip's own.
    fake.placeWindow(QRect(strip.mapToGlobal(QPoint(0, 0)), strip.size()), &strip);
    fake.setCursorPos(strip.mapToGlobal(onTab));
    strip.handleMouseMove(0, 0, float(onTab.x()), float(onTab.y()));
    // Without the capture being held here, the check for its release would prove nothing.
    ASSERT_EQ(fake.GetCapture(), &strip);

    // The click moves the focus out of the list, whose warning opens as a modal box.
    QWidget* captureWhileShown = &strip;
    messages.whileShown = [&] {
        QDialog box(window.get());
        // The timer fires inside the event loop of exec(), so the capture is read while the box is
        // open; reject() then ends that loop.
        QTimer::singleShot(0, &box, [&] {
            captureWhileShown = fake.GetCapture();
            box.reject();
        });
        box.exec();
    };
    pressTab(strip, 2);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(captureWhileShown, nullptr);
    // The press still completes its page switch once the box has closed.
    expectShown(*window, 2);
}

} // namespace
} // namespace morvane::test
