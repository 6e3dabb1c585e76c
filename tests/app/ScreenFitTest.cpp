// The main window on screens of every size: centred where it fits, scrolled and placed with its
// menu bar on the screen where it does not.
#include "WindowFixture.h"
#include "app/FrozenColumnTable.h"
#include "app/MainStatsPage.h"
#include "app/frmSpeciesTable.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

namespace morvane::test {
namespace {

using ScreenFitTest = WindowTest;

// Checks that the whole frame, title bar included, and the whole menu bar lie in the free area.
// QRect::contains() counts touching edges as inside, so a window that fills the area exactly
// passes.
void expectOnScreen(const frmMain& window, const QRect& available)
{
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "frame off the screen: " << window.frameGeometry().x() << ","
        << window.frameGeometry().y() << " " << window.frameGeometry().width() << "x"
        << window.frameGeometry().height();
    // The menu bar's own position is relative to the window, so it is mapped to global
    // coordinates, the ones the free area is given in.
    const QRect bar(window.menuBar()->mapToGlobal(QPoint(0, 0)), window.menuBar()->size());
    EXPECT_TRUE(available.contains(bar)) << "menu bar off the screen";
}

TEST_F(ScreenFitTest, WhereItFitsItIsCentredAndKeepsItsFixedSize)
{
    // The top 30 rows are taken, so the centre to meet is that of the free area, (639, 414), not
    // that of the whole screen.
    const QRect available(0, 30, 1280, 770);
    window->fitIntoScreen(available);
    expectOnScreen(*window, available);
    // Halving odd and even lengths can round differently, hence the slack of two pixels over both
    // axes together.
    EXPECT_LE((window->frameGeometry().center() - available.center()).manhattanLength(), 2);
    EXPECT_EQ(qobject_cast<QScrollArea*>(window->centralWidget()), nullptr);
    EXPECT_EQ(window->centralWidget()->size(), QSize(607, 446));
}

TEST_F(ScreenFitTest, WhereItDoesNotFitItScrollsWithTheMenuBarOnTheScreen)
{
    // All three areas are lower than the 446 pixels of the controls, so each case scrolls down.
    // Only the 500 wide one is narrower than their 607, so only it scrolls across: 640 still
    // leaves 33 pixels beside them for the vertical scroll bar.
    const struct
    {
        const char* what;
        QRect available;
        bool scrollsAcross;
    } screens[] = {
        {"too low, as 1280 x 800 at 2x", QRect(0, 0, 640, 400), false},
        {"too low only, below a panel", QRect(0, 40, 1000, 400), false},
        {"on a second screen", QRect(1920, 100, 500, 360), true},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        createWindow();
        window->fitIntoScreen(screen.available);
        // Layouts and scroll bar ranges settle through posted events, so the geometry is read only
        // after these have run.
        QApplication::processEvents();
        expectOnScreen(*window, screen.available);
        EXPECT_EQ(window->frameGeometry().topLeft(), screen.available.topLeft());

        auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->widget()->size(), QSize(607, 446)); // the controls keep their size
        // A maximum of 0 would mean that the bar has nothing to scroll.
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(area->horizontalScrollBar()->maximum() > 0, screen.scrollsAcross);

        // Every control can be brought into view.
        QLineEdit* last = window->picMain->txtHatch;
        area->ensureWidgetVisible(last);
        // The field's rectangle is taken relative to the viewport, so a field shown only in part
        // fails as well.
        const QRect shown(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown));
    }
}

// Here the scroll area is the central widget, so enabling and disabling has to reach the controls
// nested in it and leave its scroll bars alone.
TEST_F(ScreenFitTest, AScrolledWindowStillSwitchesItsControls)
{
    window->fitIntoScreen(QRect(0, 0, 640, 400));
    window->openPath(writeArchive());
    EXPECT_TRUE(window->lstPKMN->isEnabled());
    EXPECT_FALSE(window->picMain->txtBASE[0]->isEnabled());
    clickSpecies(2);
    EXPECT_TRUE(window->picMain->txtBASE[0]->isEnabled());
    // findChildren() searches all levels. A disabled group box would disable everything inside it,
    // whatever the state of the single fields.
    for (const QGroupBox* frame : window->picMain->findChildren<QGroupBox*>())
        EXPECT_TRUE(frame->isEnabled()) << frame->title().toStdString();
    // The scroll bars are the window's, not controls of the form: they stay usable.
    auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    window->openPath(writeArchive({}, "other/personal.narc"));
    EXPECT_TRUE(area->verticalScrollBar()->isEnabled());
}

// One table window goes through all the cases in turn. After 640 x 400 it must grow back to a
// height of 600, so a fit may not start from the size the last one left.
TEST_F(ScreenFitTest, TheSpeciesTableOpensWithinTheScreensFreeArea)
{
    openNarc(writeArchive());
    window->mnuSpeciesTable->trigger();
    frmSpeciesTable* table = window->speciesTableWindow();
    ASSERT_NE(table, nullptr);
    const struct
    {
        const char* what;
        QRect available;
        QSize size; // the window's, without its frame
    } screens[] = {
        {"room enough", QRect(0, 30, 1920, 1050), QSize(1000, 600)},
        {"1280 x 800 at 1.5x", QRect(0, 0, 853, 533), QSize(853, 533)},
        {"1280 x 800 at 2x", QRect(0, 0, 640, 400), QSize(640, 400)},
        {"on a second screen, below a panel", QRect(1920, 40, 900, 700), QSize(900, 600)},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        table->fitIntoScreen(screen.available);
        QApplication::processEvents();
        EXPECT_TRUE(screen.available.contains(table->frameGeometry()))
            << table->frameGeometry().x() << "," << table->frameGeometry().y() << " "
            << table->frameGeometry().width() << "x" << table->frameGeometry().height();
        // The frame takes its share of the free area. With a frame adding 4 x 30 in total, the 640
        // x 400 case would expect 636 x 370.
        EXPECT_EQ(table->size(),
                  screen.size.boundedTo(screen.available.size() -
                                        (table->frameGeometry().size() - table->size())));
        // The scroll bars of the rows lie on the screen.
        const QWidget* bars = table->statsView->verticalScrollBar();
        EXPECT_TRUE(
            screen.available.contains(QRect(bars->mapToGlobal(QPoint(0, 0)), bars->size())));
    }
}

} // namespace
} // namespace morvane::test
