// The About box disables the main window while it is open; every way of closing it gives the
// main window back.
#include "WindowFixture.h"
#include "app/frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace morvane::test {
namespace {

using AboutBoxTest = WindowTest;

// Triggering the menu entry gives no pointer back, so the box is looked for among the top-level
// widgets. The visibility test passes over a box that is closed but not yet deleted. Returns null
// when none is open, which callers must check.
frmAbout* openAbout(frmMain& window)
{
    window.mnuAbout->trigger();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = dynamic_cast<frmAbout*>(top); box && box->isVisible())
            return box;
    return nullptr;
}

TEST_F(AboutBoxTest, ShowsTitleDescriptionAndVersion)
{
    frmAbout* box = openAbout(*window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box->size(), QSize(289, 81));
    EXPECT_EQ(box->lblTitle->text(), QStringLiteral("Morvane"));
    EXPECT_EQ(box->lblDescription->text(),
              QStringLiteral("This tool edits the data of each Pok\u00e9mon in\n"
                             "the Generation IV Pok\u00e9mon games."));
    EXPECT_EQ(box->lblVersion->text(), QStringLiteral("v1.1"));
    EXPECT_EQ(box->cmdOK->text(), QStringLiteral("OK"));
    box->close();
}

TEST_F(AboutBoxTest, EveryWayOfClosingEnablesTheMainWindowAgain)
{
    // Each way gets a box of its own. The keys are sent to the OK button, so Escape has to work
    // from there as well, not only on the box itself.
    const std::pair<const char*, std::function<void(frmAbout*)>> ways[] = {
        {"OK clicked",
         [](frmAbout* box) {
             QTest::mouseClick(box->cmdOK, Qt::LeftButton, {}, box->cmdOK->rect().center());
         }},
        {"Enter", [](frmAbout* box) { QTest::keyClick(box->cmdOK, Qt::Key_Return); }},
        {"Escape", [](frmAbout* box) { QTest::keyClick(box->cmdOK, Qt::Key_Escape); }},
        {"close button", [](frmAbout* box) { box->close(); }},
    };
    for (const auto& [way, closeIt] : ways) {
        // QPointer turns null when the box is deleted, so the deletion can be checked below
        // without touching a dead object.
        QPointer<frmAbout> box = openAbout(*window);
        ASSERT_TRUE(box) << way;
        // While it is open the main window, menus included, takes no input; the box does.
        EXPECT_FALSE(window->isEnabled()) << way;
        EXPECT_FALSE(window->menuBar()->isEnabled()) << way;
        EXPECT_TRUE(box->isEnabled()) << way;
        EXPECT_TRUE(box->cmdOK->isEnabled()) << way;

        closeIt(box);
        QApplication::processEvents(); // the box deletes itself
        EXPECT_TRUE(box.isNull()) << way;
        EXPECT_TRUE(window->isEnabled()) << way;
        // An action keeps an enabled state apart from its window's, so the menu entry is checked
        // as well.
        EXPECT_TRUE(window->mnuOpen->isEnabled()) << way;
    }
}

} // namespace
} // namespace morvane::test
