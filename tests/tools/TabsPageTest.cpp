// The Tabs property page driven through its handlers and controls, on real strips.
#include "DesignerTestSupport.h"
#include "Tabs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::RecordedServices;

// gtest prints std::string readably when an expectation fails, so the tests compare Qt text in
// this form.
std::string str(const QString& s)
{
    return s.toStdString();
}

// The page opened on the main window's strip, as the designer opens it.
class TabsPage : public testing::Test
{
protected:
    // The strip must hold its tabs before SelectionChanged runs, because the page fills its boxes
    // and the scroll bar's range from the strip at that moment. Tests that change the strip
    // directly afterwards call SelectionChanged again for the same reason.
    void SetUp() override
    {
        testing_support::loadMainWindowLayout(strip);
        page.SelectionChanged(strip);
    }

    // The names the strip notified since the spy was made.
    static std::vector<std::string> names(const QSignalSpy& spy)
    {
        // The spy keeps the arguments of one emission as one list, and PropertyChanged carries the
        // property's name as its first argument.
        std::vector<std::string> out;
        for (const QList<QVariant>& call : spy) {
            out.push_back(str(call.at(0).toString()));
        }
        return out;
    }

    // The order of these members matters: page is built from answers.services(), so answers comes
    // first, and members are destroyed in reverse, so the page goes before the strip it edits and
    // the answers it asks.
    RecordedServices answers;
    xpBrennTab strip;
    Tabs page{answers.services()};
};

// The main window's layout has two tabs, 85 and 135 wide, so the bar runs from 1 to 2. Its value
// is the tab number itself, counted from 1 and not from 0.
TEST_F(TabsPage, OpensOnTheFirstTabOfTheMainWindowStrip)
{
    EXPECT_EQ(page.EditedStrip(), &strip);
    EXPECT_EQ(page.CurrentTab(), 1);
    EXPECT_EQ(str(page.txtIndex().text()), "1");
    EXPECT_EQ(str(page.txt(0).text()), "MAIN STATS");
    EXPECT_EQ(str(page.txt(1).text()), "85");
    EXPECT_EQ(page.picTabPicture(), nullptr);
    EXPECT_EQ(page.hsb().minimum(), 1);
    EXPECT_EQ(page.hsb().maximum(), 2);
    EXPECT_EQ(page.hsb().value(), 1);
    EXPECT_TRUE(page.cmdDelete().isEnabled());
    // Filling the boxes counts as a change of them.
    EXPECT_TRUE(page.Changed());
}

TEST_F(TabsPage, MovingToTheNextTabAppliesTheEditsToTheTabLeftFirst)
{
    // With the old caption selected, the typed text replaces it instead of being added to it.
    page.txt(0).selectAll();
    QTest::keyClicks(&page.txt(0), QStringLiteral("BASE STATS"));
    QSignalSpy notified(&strip, &xpBrennTab::PropertyChanged);

    page.hsb().triggerAction(QAbstractSlider::SliderSingleStepAdd);

    EXPECT_EQ(str(strip.TabCaption(1)), "BASE STATS");
    EXPECT_EQ(strip.TabWidth(1), 85);
    EXPECT_EQ(str(strip.TabCaption(2)), "LEARNABLE TMs/HMs");
    // An apply writes caption, width and picture in this order, even though only the caption was
    // edited. Three names and no more also show that loading tab 2 into the boxes notifies
    // nothing.
    EXPECT_EQ(names(notified), (std::vector<std::string>{"TabCaption", "TabWidth", "TabPicture"}));
    EXPECT_EQ(page.CurrentTab(), 2);
    EXPECT_EQ(str(page.txtIndex().text()), "2");
    EXPECT_EQ(str(page.txt(0).text()), "LEARNABLE TMs/HMs");
    EXPECT_EQ(str(page.txt(1).text()), "135");
}

// The cases run one after another on tab 1 without a reset. Only the empty box is rewritten by the
// apply; the other texts stay as typed, so " 70 " keeps its blanks while the tab gets 70.
TEST_F(TabsPage, ReadsTheWidthBoxAsARoundedNumber)
{
    const struct
    {
        const char* typed;
        std::int32_t width;
        const char* shownAfter;
    } cases[] = {
        {"", 60, "60"}, // an empty box stands for 60 and shows it
        {"99", 99, "99"},     {" 70 ", 70, " 70 "},
        {"70.5", 70, "70.5"}, // halves go to the even neighbour
        {"71.5", 72, "71.5"}, {"1e2", 100, "1e2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        page.txt(1).setText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(page.ApplyChanges());
        EXPECT_EQ(strip.TabWidth(1), c.width);
        EXPECT_EQ(str(page.txt(1).text()), c.shownAfter);
    }
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(TabsPage, AWidthThatIsNoNumberIsReportedAndChangesNothing)
{
    // The texts fail for different reasons: some are not numbers as a whole, "1e10" and
    // "-3000000000" are numbers outside the 32-bit range of a width, and "nan" and "inf" have no
    // whole number to round to.
    for (const char* typed : {"wide", "85px", "8 5", "1e10", "-3000000000", "nan", "inf"}) {
        SCOPED_TRACE(typed);
        // Messages pile up over the rounds, so the list is emptied for the count of one below to
        // belong to this text alone.
        answers.messages.clear();
        // The caption is valid and differs from the tab's. That it does not reach the strip either
        // shows that the width is checked before anything is written, so an apply is never half
        // done here.
        page.txt(0).setText(QStringLiteral("NEW CAPTION"));
        page.txt(1).setText(QString::fromLatin1(typed));
        QSignalSpy notified(&strip, &xpBrennTab::PropertyChanged);

        EXPECT_FALSE(page.ApplyChanges());

        EXPECT_TRUE(notified.isEmpty());
        EXPECT_EQ(str(strip.TabCaption(1)), "MAIN STATS");
        EXPECT_EQ(strip.TabWidth(1), 85);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_NE(str(answers.messages[0]).find(typed), std::string::npos);
        // The page keeps what the user typed, and still has it to apply.
        EXPECT_EQ(str(page.txt(0).text()), "NEW CAPTION");
        EXPECT_EQ(str(page.txt(1).text()), typed);
        EXPECT_TRUE(page.Changed());
    }
}

// Both moving and adding apply the boxes first, and a refused apply stops them. The user's text
// then stays on the page, ready to be corrected.
TEST_F(TabsPage, AnUnreadableWidthKeepsThePageOnItsTabAndAddsNoTab)
{
    page.txt(0).setText(QStringLiteral("NEW CAPTION"));
    page.txt(1).setText(QStringLiteral("wide"));

    // The bar does move to 2, but the apply this sets off fails and the page puts the bar back to
    // 1, in step with the tab it still edits.
    page.hsb().setValue(2);
    EXPECT_EQ(page.hsb().value(), 1);
    EXPECT_EQ(str(page.txtIndex().text()), "1");
    EXPECT_EQ(page.CurrentTab(), 1);

    page.cmdAddTab().click();
    EXPECT_EQ(strip.NumberOfTabs(), 2);

    // One message for the refused move and one for the refused add. Putting the bar back does not
    // try a further apply, which would have made a third.
    EXPECT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(str(strip.TabCaption(1)), "MAIN STATS");
    EXPECT_EQ(str(page.txt(0).text()), "NEW CAPTION");
    EXPECT_EQ(str(page.txt(1).text()), "wide");

    // Corrected, the same move goes through.
    page.txt(1).setText(QStringLiteral("90"));
    page.hsb().setValue(2);
    EXPECT_EQ(str(strip.TabCaption(1)), "NEW CAPTION");
    EXPECT_EQ(strip.TabWidth(1), 90);
    EXPECT_EQ(page.CurrentTab(), 2);
}

// After an add, the page shows one tab and edits another: bar, index and boxes stay at tab 1 while
// CurrentTab is 3. The next apply therefore writes "EDITED" and 85 over the new tab's own "Tab3"
// and 60. Only the picture is emptied, so tab 3 does not take over the one of tab 1.
TEST_F(TabsPage, AddTabLeavesTheBoxesForTheNewTabToTakeOnApply)
{
    QTemporaryDir dir;
    const auto picture = Picture::fromFile(testing_support::writeBitmapFile(
        dir.filePath(QStringLiteral("p.bmp")), 16, 16, qRgb(0, 128, 0)));
    ASSERT_NE(picture, nullptr);
    strip.setTabPicture(1, picture);
    // The picture was set on the strip behind the page's back; selecting the strip again makes the
    // page read it.
    page.SelectionChanged(strip);
    ASSERT_EQ(page.picTabPicture(), picture);
    page.txt(0).setText(QStringLiteral("EDITED"));

    page.cmdAddTab().click();

    // The edit went to tab 1 before the tab was added.
    EXPECT_EQ(str(strip.TabCaption(1)), "EDITED");
    EXPECT_EQ(strip.TabPicture(1), picture);
    EXPECT_EQ(strip.NumberOfTabs(), 3);
    EXPECT_EQ(str(strip.TabCaption(3)), "Tab3");
    EXPECT_EQ(strip.TabWidth(3), 60);
    EXPECT_EQ(page.hsb().maximum(), 3);
    EXPECT_EQ(page.hsb().value(), 1);
    EXPECT_EQ(str(page.txtIndex().text()), "1");
    EXPECT_EQ(str(page.txt(0).text()), "EDITED");
    EXPECT_EQ(str(page.txt(1).text()), "85");
    EXPECT_EQ(page.CurrentTab(), 3);
    EXPECT_EQ(page.picTabPicture(), nullptr);
    EXPECT_TRUE(page.Changed());

    ASSERT_TRUE(page.ApplyChanges()); // the sheet confirmed at once

    EXPECT_EQ(str(strip.TabCaption(3)), "EDITED");
    EXPECT_EQ(strip.TabWidth(3), 85);
    EXPECT_EQ(strip.TabPicture(3), nullptr);
    EXPECT_EQ(strip.TabPicture(1), picture);
}

// Delete removes the tab with the highest number. From three tabs with tab 1 shown, "THIRD" goes
// and the page stays; from two with tab 2 shown, the page has to fall back to tab 1 and refill its
// boxes.
TEST_F(TabsPage, DeleteTakesTheLastTabWhicheverIsShown)
{
    strip.AddTab(70, QStringLiteral("THIRD"));
    page.SelectionChanged(strip);
    ASSERT_EQ(page.hsb().maximum(), 3);

    page.cmdDelete().click(); // while tab 1 is shown
    EXPECT_EQ(strip.NumberOfTabs(), 2);
    EXPECT_EQ(page.hsb().maximum(), 2);
    EXPECT_EQ(page.CurrentTab(), 1);
    EXPECT_EQ(str(page.txt(0).text()), "MAIN STATS");

    page.hsb().setValue(2);
    page.cmdDelete().click(); // the shown tab goes: the page moves to the new last one
    EXPECT_EQ(strip.NumberOfTabs(), 1);
    EXPECT_EQ(page.hsb().value(), 1);
    EXPECT_EQ(page.CurrentTab(), 1);
    EXPECT_EQ(str(page.txtIndex().text()), "1");
    EXPECT_EQ(str(page.txt(0).text()), "MAIN STATS");
    EXPECT_EQ(str(page.txt(1).text()), "85");
}

TEST_F(TabsPage, DeletingTheShownTabDropsItsEditsWithoutComplaint)
{
    strip.AddTab(70, QStringLiteral("THIRD"));
    page.SelectionChanged(strip);
    page.hsb().setValue(3);
    // An apply would refuse this text with a message. The empty message list below thus proves
    // that delete, unlike moving and adding, does not apply the boxes first.
    page.txt(1).setText(QStringLiteral("wide")); // edits of the tab about to go

    page.cmdDelete().click();

    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(strip.NumberOfTabs(), 2);
    EXPECT_EQ(page.CurrentTab(), 2);
    EXPECT_EQ(str(page.txt(0).text()), "LEARNABLE TMs/HMs");
    EXPECT_EQ(str(page.txt(1).text()), "135");
    // The boxes were refilled from tab 2, so the unreadable width is gone and nothing blocks the
    // apply.
    EXPECT_TRUE(page.ApplyChanges());
}

// This test does without the fixture because it needs a strip with a single tab, which
// InitProperties provides under the caption "Tab1". The last tab cannot be deleted, yet the click
// still sets the changed mark.
TEST(TabsPageOnOneTab, DeleteRemovesNothingButMarksThePageChanged)
{
    RecordedServices answers;
    xpBrennTab strip;
    strip.InitProperties();
    Tabs page(answers.services());
    page.SelectionChanged(strip);
    page.setChanged(false); // as an apply of the sheet leaves it

    page.cmdDelete().click();

    EXPECT_EQ(strip.NumberOfTabs(), 1);
    EXPECT_EQ(str(strip.TabCaption(1)), "Tab1");
    EXPECT_TRUE(page.Changed());
}

TEST_F(TabsPage, ACancelledPictureDialogChangesNothing)
{
    // Filling the boxes on opening has already marked the page as changed. Without this reset the
    // check at the end could not tell what the dialog did.
    page.setChanged(false);
    // An empty path is how the dialog reports that the user cancelled.
    answers.picturePath.clear();

    QTest::mouseClick(&page.cmdOpenDlg(), Qt::LeftButton);

    ASSERT_EQ(answers.pictureDialogs.size(), 1u);
    EXPECT_EQ(str(answers.pictureDialogs[0][0]), "Load Picture");
    EXPECT_EQ(str(answers.pictureDialogs[0][1]), "All Picture Files|*.bmp;*.ico;*.gif");
    EXPECT_EQ(str(answers.pictureDialogs[0][2]), "*.*");
    EXPECT_EQ(page.picTabPicture(), nullptr);
    EXPECT_TRUE(page.picTab().pixmap().isNull());
    EXPECT_FALSE(page.Changed());
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(TabsPage, ALoadedPictureIsShownAndAppliedToTheTab)
{
    QTemporaryDir dir;
    answers.picturePath = testing_support::writeBitmapFile(dir.filePath(QStringLiteral("t.bmp")),
                                                           20, 12, qRgb(200, 10, 10));
    page.setChanged(false);

    page.cmdOpenDlg().click();

    ASSERT_NE(page.picTabPicture(), nullptr);
    EXPECT_EQ(page.picTab().size(), QSize(20, 12)); // the box takes the picture's size
    EXPECT_EQ(page.picTab().pixmap().toImage().pixel(5, 5), qRgb(200, 10, 10));
    EXPECT_TRUE(page.Changed());
    ASSERT_TRUE(page.ApplyChanges());
    // The tab refers to the very picture the page holds, since the comparison is by pointer and
    // not by pixels.
    EXPECT_EQ(strip.TabPicture(1), page.picTabPicture());
}

TEST_F(TabsPage, AFileThatIsNoPictureIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.bmp"));
    {
        // Leaving this block closes the file, which puts its text on disk before the page tries to
        // read it. The name ends in .bmp, so only the content can give it away.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("these are not pixels");
    }
    answers.picturePath = path;
    page.setChanged(false);

    page.cmdOpenDlg().click();

    EXPECT_EQ(page.picTabPicture(), nullptr);
    EXPECT_FALSE(page.Changed());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(str(answers.messages[0]).find("notes.bmp"), std::string::npos);
}

// Clearing first empties the page's own picture and sets the changed mark. The apply then carries
// the missing picture over to the tab like any other value.
TEST_F(TabsPage, ClearingThePictureAndApplyingLeavesTheTabWithout)
{
    QTemporaryDir dir;
    strip.setTabPicture(1, Picture::fromFile(testing_support::writeBitmapFile(
                               dir.filePath(QStringLiteral("p.bmp")), 8, 8, qRgb(1, 2, 3))));
    page.SelectionChanged(strip);
    ASSERT_NE(page.picTabPicture(), nullptr);
    page.setChanged(false);

    QTest::mouseClick(&page.cmdDel(), Qt::LeftButton);
    EXPECT_EQ(page.picTabPicture(), nullptr);
    EXPECT_TRUE(page.picTab().pixmap().isNull());
    EXPECT_TRUE(page.Changed());

    ASSERT_TRUE(page.ApplyChanges());
    EXPECT_EQ(strip.TabPicture(1), nullptr);
}

} // namespace
} // namespace morvane
