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
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace morvane::test {
namespace {

using PageSwitchTest = WindowTest;

// The middle of tab `tab` as the strip lays it out.
QPoint tabCentre(const xpBrennTab& strip, int tab)
{
    const Rect r = strip.TabRect(tab);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void pressTab(xpBrennTab& strip, int tab)
{
    QTest::mouseClick(&strip, Qt::LeftButton, {}, tabCentre(strip, tab));
}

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
    EXPECT_FALSE(window->picMain->isPageEnabled());
    EXPECT_FALSE(window->picTMHM->isPageEnabled());

    pressTab(*window->xpTabs, 2);
    expectShown(*window, 2);
    EXPECT_FALSE(window->picTMHM->machines[0]->isEnabled()); // no species loaded yet

    clickSpecies(0);
    EXPECT_TRUE(window->picTMHM->machines[0]->isEnabled());
    // A load enables both containers; the page last chosen stays shown.
    EXPECT_TRUE(window->picTMHM->isVisible());
    EXPECT_FALSE(window->picMain->isVisible());
    EXPECT_TRUE(window->picMain->isPageEnabled());
    EXPECT_TRUE(window->picTMHM->isPageEnabled());
}

class StripCaptureTest : public WindowTest
{
protected:
    void SetUp() override
    {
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
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
    }

    // The pointer rests on the TM/HM tab: hot tracking holds the capture.
    xpBrennTab& strip = *window->xpTabs;
    const QPoint onTab = tabCentre(strip, 2);
    fake.placeWindow(QRect(strip.mapToGlobal(QPoint(0, 0)), strip.size()), &strip);
    fake.setCursorPos(strip.mapToGlobal(onTab));
    strip.handleMouseMove(0, 0, float(onTab.x()), float(onTab.y()));
    ASSERT_EQ(fake.GetCapture(), &strip);

    // The click moves the focus out of the list, whose warning opens as a modal box.
    QWidget* captureWhileShown = &strip;
    messages.whileShown = [&] {
        QDialog box(window.get());
        QTimer::singleShot(0, &box, [&] {
            captureWhileShown = fake.GetCapture();
            box.reject();
        });
        box.exec();
    };
    pressTab(strip, 2);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(captureWhileShown, nullptr);
    expectShown(*window, 2);
}

} // namespace
} // namespace morvane::test
