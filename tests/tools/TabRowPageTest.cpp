// The tab row page: TabHeight, Alignment and SelectedTab of the strip, checked before anything
// is written, applied and cancelled with the rest of the sheet.
#include "TabRowPage.h"

#include "DesignerTestSupport.h"
#include "TabStripPropertySheet.h"
#include "Tabs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

using testing_support::RecordedServices;

// Tests the page for tab height, alignment and selected tab as part of the whole sheet, because
// its checks and its Cancel depend on the other pages. Typed text is read and checked against the
// strip as it stands at Apply; only then are the edited properties set, and the boxes show the
// values taken. The signal spies tell a property that was set from one left alone. The sheet is
// built once the layout is loaded, and one test replaces it for each of its cases.
class TabRow : public testing_support::MainWindowStripTest
{
protected:
    void SetUp() override
    {
        // The base loads the layout and records the opening settings; the sheet must come after
        // it, as its pages fill their boxes from the strip.
        MainWindowStripTest::SetUp();
        sheet = std::make_unique<TabStripPropertySheet>(strip, answers.services());
    }
    TabRowPage& page() const { return sheet->tabRowPage(); }
    QLineEdit& box(TabRowPage::Row row) const { return page().box(row); }

    // Held by pointer so that it can be built after loading and replaced later. As a member of the
    // derived class it is destroyed before the strip and the answers it uses.
    std::unique_ptr<TabStripPropertySheet> sheet;
};

TEST_F(TabRow, ShowsTheStripsValuesBesideTheTabsPageUnchanged)
{
    EXPECT_EQ(box(TabRowPage::TabHeightRow).text().toStdString(), "22");
    EXPECT_EQ(box(TabRowPage::AlignmentRow).text().toStdString(), "0");
    EXPECT_EQ(box(TabRowPage::SelectedTabRow).text().toStdString(), "1");
    EXPECT_FALSE(page().Changed()); // (the Tabs page marks itself on filling its boxes)
    EXPECT_EQ(page().size(), QSize(320, 240));
    EXPECT_EQ(sheet->tabsPage().size(), QSize(320, 240));
}

TEST_F(TabRow, ApplyWritesOnlyTheEditedPropertiesRounded)
{
    QSignalSpy notified(&strip, &xpBrennTab::PropertyChanged);
    QSignalSpy pressed(&strip, &xpBrennTab::TabPressed);
    box(TabRowPage::TabHeightRow).setText(QStringLiteral(" 30.5 ")); // halves to even: 30
    EXPECT_TRUE(page().Changed());
    EXPECT_TRUE(sheet->applyButton().isEnabled());

    sheet->applyButton().click();

    EXPECT_EQ(strip.TabHeight(), 30);
    // The page area begins where the tab row ends, so its top follows the height from 22 to 30.
    EXPECT_EQ(strip.PageRect().top, 30); // redrawn with it
    // The box now shows the value the strip took, not the typed " 30.5 ".
    EXPECT_EQ(box(TabRowPage::TabHeightRow).text().toStdString(), "30");
    // Of this page's properties only the edited one was set: the Tabs page applied its own.
    std::vector<std::string> names;
    // The names are counted one by one because the Tabs page's own notifications arrive on the
    // same signal.
    for (const auto& call : notified) {
        names.push_back(call[0].toString().toStdString());
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "TabHeight"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Alignment"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "SelectedTab"), 0);
    EXPECT_EQ(pressed.count(), 0); // the selection was not assigned
    EXPECT_FALSE(sheet->changed());
}

TEST_F(TabRow, AlignmentAndSelectedTabApplyThroughTheirProperties)
{
    QSignalSpy pressed(&strip, &xpBrennTab::TabPressed);
    box(TabRowPage::SelectedTabRow).setText(QStringLiteral("2"));
    box(TabRowPage::AlignmentRow).setText(QStringLiteral("1"));
    sheet->accept();
    EXPECT_EQ(strip.SelectedTab(), 2);
    EXPECT_EQ(strip.Alignment(), 1);
    ASSERT_EQ(pressed.count(), 1);
    // The selected tab is drawn two pixels larger to the left, right and bottom: its width of 135
    // becomes 226 - 87 = 139, and the row height of 22 becomes 24.
    EXPECT_EQ(strip.TabRect(2), (Rect{87, 0, 226, 24})); // alignment 1 still draws the top
}

TEST_F(TabRow, ValuesThatCannotBeAppliedAreReportedAndNothingIsWritten)
{
    struct Case
    {
        TabRowPage::Row row;
        const char* text;
    };
    // The cases cover text that is no number, an empty box, a number too large for the property,
    // and tabs outside 1 to 2, the range this layout has.
    const Case cases[] = {
        {TabRowPage::TabHeightRow, "tall"}, {TabRowPage::TabHeightRow, ""},
        {TabRowPage::TabHeightRow, "1e12"}, {TabRowPage::AlignmentRow, "top"},
        {TabRowPage::SelectedTabRow, "0"},  {TabRowPage::SelectedTabRow, "3"},
        {TabRowPage::SelectedTabRow, "-1"}, {TabRowPage::SelectedTabRow, "1.5x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared so that the count below belongs to this case alone.
        answers.messages.clear();
        sheet->tabsPage().txt(0).setText(QStringLiteral("EDITED")); // another page's edit
        box(c.row).setText(QString::fromLatin1(c.text));

        EXPECT_FALSE(sheet->apply());

        EXPECT_EQ(answers.messages.size(), 1u);
        EXPECT_TRUE(LayoutFile::settingsOf(strip) == opened); // the other page waited too
        EXPECT_TRUE(sheet->changed());
        EXPECT_EQ(sheet->pages().currentWidget(), &page());
        // Put right, everything goes in.
        box(c.row).setText(QStringLiteral("2"));
        // The value 2 is valid in each of the three rows, so one correction serves every case.
        EXPECT_TRUE(sheet->apply());
        EXPECT_EQ(strip.TabCaption(1).toStdString(), "EDITED");
        sheet->reject();
        // Rejecting returns only to the Apply just made, so the opening settings are restored
        // separately before a new sheet reads them.
        LayoutFile::restore(strip, opened);
        sheet = std::make_unique<TabStripPropertySheet>(strip, answers.services());
    }
}

TEST_F(TabRow, TheSelectedTabIsCheckedAgainstTheTabsAsTheTabsPageLeftThem)
{
    // The new tab counts before any Apply, which makes 3 a valid selection.
    sheet->tabsPage().cmdAddTab().click(); // tab 3, at once
    box(TabRowPage::SelectedTabRow).setText(QStringLiteral("3"));
    EXPECT_TRUE(sheet->apply());
    EXPECT_EQ(strip.SelectedTab(), 3);

    box(TabRowPage::SelectedTabRow).setText(QStringLiteral("2"));
    sheet->tabsPage().cmdDelete().click();
    sheet->tabsPage().cmdDelete().click(); // one tab left
    // With one tab left, 2 is out of range, though it was valid when typed.
    EXPECT_FALSE(sheet->apply());
    EXPECT_EQ(answers.messages.size(), 1u);
    // The refused 2 was not written; the 3 from the earlier Apply stands.
    EXPECT_EQ(strip.SelectedTab(), 3);
}

TEST_F(TabRow, CancelReturnsToWhatTheLastApplyLeft)
{
    box(TabRowPage::TabHeightRow).setText(QStringLiteral("28"));
    ASSERT_TRUE(sheet->apply());
    box(TabRowPage::TabHeightRow).setText(QStringLiteral("40"));
    box(TabRowPage::SelectedTabRow).setText(QStringLiteral("2"));
    // A second Apply moves the point Cancel returns to: height 40 and tab 2, not 28 or the opening
    // 22.
    ASSERT_TRUE(sheet->apply());
    box(TabRowPage::AlignmentRow).setText(QStringLiteral("1"));

    sheet->reject();

    EXPECT_EQ(strip.TabHeight(), 40);
    EXPECT_EQ(strip.SelectedTab(), 2);
    EXPECT_EQ(strip.Alignment(), 0);
}

} // namespace
} // namespace morvane
