// The tab strip on the main window: real clicks and keys on xpTabs switch the two pages.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "tabstrip/xpBrennTab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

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
    EXPECT_EQ(w.picMain->isPageEnabled(), tab == 1);
    EXPECT_EQ(w.picTMHM->isPageEnabled(), tab == 2);
}

TEST_F(PageSwitchTest, StartsOnMainStatsWithTheStoredTabs)
{
    EXPECT_EQ(window->xpTabs->NumberOfTabs(), 2);
    EXPECT_EQ(window->xpTabs->TabCaption(1), QStringLiteral("MAIN STATS"));
    EXPECT_EQ(window->xpTabs->TabCaption(2), QStringLiteral("LEARNABLE TMs/HMs"));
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
    expectShown(*window, 2);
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

} // namespace
} // namespace morvane::test
