// The designer window: opening, editing and saving layouts, and unsaved changes at close.
#include "DesignerWindow.h"

#include "DesignerTestSupport.h"
#include "TabStripPropertySheet.h"
#include "Tabs.h"

#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::RecordedServices;

// Runs the designer window against real files in a temporary folder, with each question it would
// ask answered from recorded fields. A layout goes from file or resource into the window's strip,
// is changed through the property sheet or directly on the strip, and is saved and read back into
// a separate strip for comparison. The window's modified flag and layout path decide whether
// closing or saving has to ask. The members are built in dependency order: the window uses the
// answers, so it must be destroyed before them. The last test builds its own window, because it
// replaces the file answer with a modal dialog.
class Designer : public testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    RecordedServices answers;
    DesignerWindow window{answers.services()};
};

TEST_F(Designer, OpensShowingTheWholeStripAndTheWholePropertyPage)
{
    ASSERT_TRUE(window.openLayout(StoredLayouts::frmMainTabs()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.strip().size(), QSize(465, 447));
    // Tabs are numbered from 1, so the count is also the last tab's number.
    const Rect lastTab = window.strip().TabRect(window.strip().NumberOfTabs());
    EXPECT_LE(lastTab.right, window.strip().width());

    TabStripPropertySheet& sheet = window.showProperties();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    for (int i = 0; i < sheet.pages().count(); ++i) {
        // A tab widget shows only its current page, so each page is brought forward before it is
        // measured.
        sheet.pages().setCurrentIndex(i);
        QWidget* page = sheet.pages().currentWidget();
        const QRect shown(page->mapTo(&sheet, QPoint(0, 0)), page->size());
        EXPECT_TRUE(sheet.rect().contains(shown)) << i;
        // expandedTo takes the larger value in each direction, so the sizes are equal only if the
        // page is at least its minimum both ways. A page of 320 x 240 with a minimum height of 260
        // would give 320 x 260 and fail.
        EXPECT_TRUE(page->size().expandedTo(page->minimumSize()) == page->size()) << i;
    }
    EXPECT_EQ(sheet.tabsPage().size(), QSize(320, 240));
}

TEST_F(Designer, TheMainWindowLayoutEditedAndSavedLoadsWithTheChange)
{
    ASSERT_TRUE(window.openLayout(StoredLayouts::frmMainTabs()));
    TabStripPropertySheet& sheet = window.showProperties();
    sheet.tabsPage().txt(0).setText(QStringLiteral("BASE STATS"));
    sheet.tabsPage().txt(1).setText(QStringLiteral("99"));
    sheet.accept();
    EXPECT_TRUE(window.modified());

    // The compiled-in layout cannot be written: saving asks where to.
    answers.layoutToSave = path("frmMain.xpTabs");
    ASSERT_TRUE(window.save());
    ASSERT_EQ(answers.saveSuggestions.size(), 1u);
    // The suggestion is the bare file name, without the resource path it was opened from.
    EXPECT_EQ(answers.saveSuggestions[0].toStdString(), "frmMain.xpTabs");
    EXPECT_FALSE(window.modified());
    EXPECT_EQ(window.layoutPath(), answers.layoutToSave);

    // Read back the way the main window reads its layout, next to the original.
    xpBrennTab original;
    testing_support::loadMainWindowLayout(original);
    xpBrennTab edited;
    // The same size as the original strip gets, so the two surfaces differ only through the edited
    // settings.
    edited.resize(465, 447);
    edited.ReadProperties(*PropertyStore::loadFromFile(answers.layoutToSave));
    edited.Resize();

    EXPECT_EQ(edited.TabCaption(1).toStdString(), "BASE STATS");
    EXPECT_EQ(edited.TabWidth(1), 99);
    EXPECT_EQ(edited.TabCaption(2).toStdString(), "LEARNABLE TMs/HMs");
    EXPECT_EQ(edited.TabWidth(2), 135);
    // Visible: the wider first tab pushes the second one 14 pixels to the right.
    EXPECT_EQ(edited.TabRect(2).left - original.TabRect(2).left, 99 - 85);
    EXPECT_NE(edited.surface(), original.surface());
}

TEST_F(Designer, SavingAgainWritesToTheSameFileWithoutAsking)
{
    const QString file = path("strip.xpTabs");
    ASSERT_TRUE(window.saveAs(file));
    // Changing the strip directly, without the sheet, also has to mark the window as modified.
    window.strip().AddTab(50, QStringLiteral("More"));
    EXPECT_TRUE(window.modified());

    ASSERT_TRUE(window.save());

    EXPECT_TRUE(answers.saveSuggestions.empty());
    xpBrennTab reread;
    ASSERT_TRUE(testing_support::loadLayout(reread, file));
    EXPECT_EQ(reread.NumberOfTabs(), 2);
    EXPECT_EQ(reread.TabCaption(2).toStdString(), "More");
}

TEST_F(Designer, ANewLayoutIsAStripJustPlaced)
{
    EXPECT_TRUE(window.layoutPath().isEmpty());
    EXPECT_EQ(window.strip().NumberOfTabs(), 1);
    EXPECT_EQ(window.strip().TabCaption(1).toStdString(), "Tab1");
    EXPECT_EQ(window.strip().TabWidth(1), 60);
    EXPECT_FALSE(window.modified());

    // An empty path is how the file question reports a cancel; save then fails without a message,
    // since nothing went wrong.
    answers.layoutToSave.clear(); // the user cancels the file question
    EXPECT_FALSE(window.save());
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(Designer, ALayoutThatCannotBeReadIsReportedAndTheStripStays)
{
    const QString bad = path("bad.xpTabs");
    {
        // The inner block closes the file, and so flushes it, before the window tries to read it.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no layout\n");
    }
    ASSERT_TRUE(window.openLayout(StoredLayouts::frmMainTabs()));
    // The address is kept to show that a failed open does not swap the strip for a new one.
    xpBrennTab* before = &window.strip();

    EXPECT_FALSE(window.openLayout(bad));
    EXPECT_FALSE(window.openLayout(path("missing.xpTabs")));

    EXPECT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(&window.strip(), before);
    EXPECT_EQ(window.strip().NumberOfTabs(), 4);
    EXPECT_EQ(window.layoutPath(), StoredLayouts::frmMainTabs());
}

TEST_F(Designer, AFailedWriteIsReported)
{
    // Opening a file for writing does not create its folder, so this save must fail. The path
    // stays empty, as no file took the layout.
    EXPECT_FALSE(window.saveAs(path("no-such-folder/strip.xpTabs")));
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(window.layoutPath().isEmpty());
}

TEST_F(Designer, ClosingWithUnsavedChangesAsksFirst)
{
    window.show();
    window.strip().setTabCaption(1, QStringLiteral("Changed"));

    answers.unsavedAnswer = AskUser::SaveAnswer::Cancel;
    // close() returns false when the window turns the close event down.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(answers.unsavedQuestions, 1);

    answers.unsavedAnswer = AskUser::SaveAnswer::Save;
    // The layout has no file yet, so choosing Save leads on to the question where to.
    answers.layoutToSave = path("kept.xpTabs");
    EXPECT_TRUE(window.close());
    xpBrennTab reread;
    ASSERT_TRUE(testing_support::loadLayout(reread, answers.layoutToSave));
    EXPECT_EQ(reread.TabCaption(1).toStdString(), "Changed");
}

TEST(DesignerCapture, CtrlOWithThePointerOnTheStripLeavesTheFileDialogUsable)
{
    RecordedServices answers;
    bool asked = false;
    QWidget* grabberWhileAsking = nullptr;
    answers.log.answerFile = [&](const FileRequest&, bool) {
        // A modal dialog, as the real file dialog is: it must get the mouse.
        QDialog dialog;
        // The zero timer fires inside the dialog's own event loop, so the grabber is read while
        // the dialog is up. Rejecting the dialog ends exec(); without it the test would hang.
        QTimer::singleShot(0, &dialog, [&] {
            asked = true;
            grabberWhileAsking = QWidget::mouseGrabber();
            dialog.reject();
        });
        dialog.exec();
        return QString();
    };
    DesignerWindow designer(answers.services());
    designer.show();
    designer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));

    xpBrennTab& strip = designer.strip();
    const QPoint onTab(20, 10);
    QCursor::setPos(strip.mapToGlobal(onTab));
    strip.handleMouseMove(0, 0, float(onTab.x()), float(onTab.y()));
    // Without a capture held at this point, the checks below would pass without proving anything.
    ASSERT_EQ(QWidget::mouseGrabber(), &strip); // hot tracking holds the capture

    QTest::keyClick(&designer, Qt::Key_O, Qt::ControlModifier);
    // grabberWhileAsking starts as null, so only this shows that the null below was really read
    // during the dialog.
    ASSERT_TRUE(asked);
    EXPECT_EQ(grabberWhileAsking, nullptr);
    // The capture must not come back by itself once the dialog has closed.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
} // namespace morvane
