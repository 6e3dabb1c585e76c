// The property sheet: its pages, and what OK, Apply and Cancel do to the strip; the font page.
#include "DesignerTestSupport.h"
#include "StandardColorPage.h"
#include "StandardFontPage.h"
#include "TabRowPage.h"
#include "TabStripPropertySheet.h"
#include "Tabs.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::RecordedServices;

using PropertySheet = testing_support::MainWindowStripTest;

// Drives the sheet on the main window's strip, which the fixture loads anew for each test. Edits
// wait in the pages until Apply or OK writes them, though some buttons of the Tabs page act on the
// strip at once. The sheet therefore has to remember the state of the last Apply, and Cancel puts
// the strip back to it. If one page refuses its values, none is written and the sheet stays open.
// The last test uses the font page without a sheet.
TEST_F(PropertySheet, HoldsTheTabsTabRowFontAndColourPagesInThatOrder)
{
    TabStripPropertySheet sheet(strip, answers.services());
    ASSERT_EQ(sheet.pages().count(), 4);
    EXPECT_EQ(sheet.pages().widget(0), &sheet.tabsPage());
    EXPECT_EQ(sheet.pages().tabText(0).toStdString(), "PropertyPage1");
    EXPECT_EQ(sheet.pages().widget(1), &sheet.tabRowPage());
    EXPECT_EQ(sheet.pages().widget(2)->objectName().toStdString(), "StandardFont");
    EXPECT_EQ(sheet.pages().widget(3)->objectName().toStdString(), "StandardColor");
    EXPECT_EQ(sheet.tabsPage().EditedStrip(), &strip);
    EXPECT_EQ(sheet.tabsPage().size(), QSize(320, 240));
}

TEST_F(PropertySheet, ApplyWritesTheChangedPagesAndClearsTheirMarks)
{
    TabStripPropertySheet sheet(strip, answers.services());
    sheet.tabsPage().txt(0).setText(QStringLiteral("BASE STATS"));
    // Edits on two different pages, so one Apply has to reach both.
    sheet.fontPage().bold().setChecked(true);
    EXPECT_TRUE(sheet.applyButton().isEnabled());

    sheet.applyButton().click();

    EXPECT_EQ(strip.TabCaption(1).toStdString(), "BASE STATS");
    EXPECT_TRUE(strip.Font().bold());
    EXPECT_FALSE(sheet.changed());
    EXPECT_FALSE(sheet.applyButton().isEnabled());
}

TEST_F(PropertySheet, OkAppliesAndCloses)
{
    TabStripPropertySheet sheet(strip, answers.services());
    sheet.tabsPage().txt(1).setText(QStringLiteral("100"));
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(strip.TabWidth(1), 100);
}

TEST_F(PropertySheet, CancelReturnsTheStripToTheLastApply)
{
    TabStripPropertySheet sheet(strip, answers.services());
    sheet.tabsPage().txt(0).setText(QStringLiteral("APPLIED"));
    ASSERT_TRUE(sheet.apply());
    // Taken after the Apply, this is the state Cancel must restore, not the one the sheet opened
    // with.
    const PropertyStore applied = LayoutFile::settingsOf(strip);

    // Edits not applied, and what the page did to the strip on its own since.
    sheet.tabsPage().txt(0).setText(QStringLiteral("NOT APPLIED"));
    // This adds the tab to the strip immediately: the count is 3 below although nothing was
    // applied. Cancel must therefore undo changes on the strip, not merely drop the texts in the
    // boxes.
    sheet.tabsPage().cmdAddTab().click();
    sheet.tabsPage().hsb().setValue(3);
    sheet.colorPage().valueBox(0).setText(QStringLiteral("0x000000FF"));
    ASSERT_EQ(strip.NumberOfTabs(), 3);

    sheet.reject();

    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(strip.NumberOfTabs(), 2);
    EXPECT_EQ(strip.TabCaption(1).toStdString(), "APPLIED");
    EXPECT_TRUE(LayoutFile::settingsOf(strip) == applied);
}

TEST_F(PropertySheet, OnePageRefusingKeepsTheOthersFromApplyingAndTheSheetOpen)
{
    TabStripPropertySheet sheet(strip, answers.services());
    sheet.colorPage().valueBox(0).setText(QStringLiteral("0x000000FF"));
    ASSERT_TRUE(sheet.colorPage().valueBox_Commit(0));
    // Moves away from the Tabs page, so that finding it current afterwards proves the sheet
    // brought the refusing page forward.
    sheet.pages().setCurrentIndex(2);
    sheet.tabsPage().txt(0).setText(QStringLiteral("NEW"));
    // The width is no number, which makes the Tabs page refuse, although its caption and the
    // committed colour are both valid.
    sheet.tabsPage().txt(1).setText(QStringLiteral("wide"));

    sheet.accept();

    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(answers.messages.size(), 1u);
    // Comparing all settings shows that neither the caption nor the colour slipped through before
    // the refusal.
    EXPECT_TRUE(LayoutFile::settingsOf(strip) == opened);
    EXPECT_EQ(sheet.pages().currentWidget(), &sheet.tabsPage());
    EXPECT_TRUE(sheet.changed());
}

TEST_F(PropertySheet, TheFontPageKeepsWhatItHasNoControlFor)
{
    StandardFontPage page;
    // No sheet is there to hand the page its strip, so the test does it.
    page.SelectionChanged(strip);
    // The face shows under the layout's name even on a machine that lacks it.
    EXPECT_EQ(page.face().currentText().toStdString(), "Verdana");
    // 8.25 and 10.5 are exact in binary, so comparing the doubles with == is sound here.
    EXPECT_EQ(page.size().value(), 8.25);
    EXPECT_FALSE(page.bold().isChecked());
    EXPECT_FALSE(page.Changed());

    page.size().setValue(10.5);
    page.italic().setChecked(true);
    EXPECT_TRUE(page.Changed());
    ASSERT_TRUE(page.ApplyChanges());

    // and it is what goes back, not the substitute the machine would draw with.
    EXPECT_EQ(strip.Font().family().toStdString(), "Verdana");
    EXPECT_EQ(strip.Font().pointSizeF(), 10.5);
    EXPECT_TRUE(strip.Font().italic());
    EXPECT_FALSE(strip.Font().bold());
    EXPECT_FALSE(strip.Font().underline());
}

} // namespace
} // namespace morvane
