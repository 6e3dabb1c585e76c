// "Open NARC" through every row of the window's state table, the warning for a file of another
// layout, and read or write errors shown without the program ending.
#include "WindowFixture.h"
#include "app/LineShape.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "data/SpeciesTable.h"
#include "dialogs/DialogFilter.h"
#include "tabstrip/xpBrennTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <filesystem>

namespace morvane::test {
namespace {

using OpenNarcTest = WindowTest;

// The frames that "Open NARC" leaves enabled, the others greyed.
const QStringList kFramesKept = {QStringLiteral("BASE STATS"), QStringLiteral("TYPES"),
                                 QStringLiteral("HELD ITEMS"), QStringLiteral("BREEDING DATA")};

void expectFramesAfterDisabling(const frmMain& window)
{
    const auto frames = window.picMain->findChildren<QGroupBox*>();
    ASSERT_EQ(frames.size(), 9);
    for (const QGroupBox* frame : frames)
        EXPECT_EQ(frame->isEnabled(), kFramesKept.contains(frame->title()))
            << frame->title().toStdString();
}

// Whether the user can edit the shown species: its fields, lists, boxes and the save command.
void expectEditable(const frmMain& window, bool editable)
{
    const MainStatsPage& m = *window.picMain;
    for (QWidget* control : {static_cast<QWidget*>(m.txtBASE[0]), static_cast<QWidget*>(m.txtHatch),
                             static_cast<QWidget*>(m.cboAB[1]), static_cast<QWidget*>(m.lblBASE[0]),
                             static_cast<QWidget*>(window.picTMHM->machines[50]),
                             static_cast<QWidget*>(window.picTMHM->chkAll)})
        EXPECT_EQ(control->isEnabled(), editable) << control->metaObject()->className();
    EXPECT_EQ(window.mnuSave->isEnabled(), editable);
}

TEST_F(OpenNarcTest, AsksForASpeciesFileOrAnImageThatMustExist)
{
    openNarc(QString());
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].title, QStringLiteral("Select the personal.narc file..."));
    EXPECT_EQ(asks[0].initialDir, QString());
    EXPECT_EQ(toNameFilters(asks[0].filter),
              QStringList({QStringLiteral("Species data (personal.narc *.narc *.nds)"),
                           QStringLiteral("All files (*)")}));
    EXPECT_EQ(asks[0].flags, 4096u);
}

TEST_F(OpenNarcTest, CancellingTheFirstDialogGreysFiveFramesAndKeepsTheListDisabled)
{
    openNarc(QString());
    EXPECT_EQ(window->NarcPath(), QString());
    EXPECT_FALSE(window->lstPKMN->isEnabled());
    expectFramesAfterDisabling(*window);
    expectEditable(*window, false);
    // Both pages are disabled until a tab is pressed; the lines and the strip have no state.
    EXPECT_FALSE(window->picMain->isPageEnabled());
    EXPECT_FALSE(window->picTMHM->isPageEnabled());
    EXPECT_TRUE(window->xpTabs->isEnabled());
    EXPECT_TRUE(window->picMain->hLineMain[0]->isEnabled());
    EXPECT_TRUE(window->mnuOpen->isEnabled());
    EXPECT_TRUE(window->mnuAbout->isEnabled());
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(OpenNarcTest, ThroughTheStateTable)
{
    const QString first = writeArchive();
    const QString second = writeArchive({}, "other/personal.narc");

    // File chosen: only the list can be used.
    openNarc(first);
    EXPECT_EQ(window->NarcPath(), first);
    EXPECT_TRUE(window->lstPKMN->isEnabled());
    expectFramesAfterDisabling(*window);
    expectEditable(*window, false);
    EXPECT_FALSE(window->mnuSave->isVisible());

    // Species shown: everything editable, all frames and pages enabled.
    clickSpecies(3);
    expectEditable(*window, true);
    for (const QGroupBox* frame : window->picMain->findChildren<QGroupBox*>())
        EXPECT_TRUE(frame->isEnabled()) << frame->title().toStdString();
    EXPECT_TRUE(window->picMain->isPageEnabled());
    EXPECT_TRUE(window->picTMHM->isPageEnabled());
    EXPECT_TRUE(window->mnuSave->isVisible());

    // Cancelling, or choosing the same file again, changes nothing.
    window->picMain->txtBASE[0]->setFocus();
    openNarc(QString());
    EXPECT_EQ(window->NarcPath(), first);
    expectEditable(*window, true);
    openNarc(first);
    EXPECT_EQ(window->NarcPath(), first);
    expectEditable(*window, true);

    // Another file: fields disabled and cleared, as at start; no species is chosen, so no
    // caption names one and there is no save entry.
    openNarc(second);
    EXPECT_EQ(window->NarcPath(), second);
    EXPECT_TRUE(window->lstPKMN->isEnabled());
    expectFramesAfterDisabling(*window);
    expectEditable(*window, false);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QString());
    EXPECT_FALSE(window->mnuSave->isVisible());

    // Clicking the species loads it from the new file.
    clickSpecies(3);
    EXPECT_EQ(window->mnuSave->text(), QStringLiteral("&Save Charmander Data"));
    expectEditable(*window, true);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(OpenNarcTest, ReachingTheListByKeyboardChoosesNoSpecies)
{
    openNarc(writeArchive({{1, sampleRecord()}}));
    // Arriving in the list marks its first entry as current without selecting it.
    window->lstPKMN->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(window->editor().CurrentIndex(), -1);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane"));
    EXPECT_FALSE(window->picMain->txtBASE[0]->isEnabled());

    // Moving with the arrow keys chooses, as a click does.
    QTest::keyClick(window->lstPKMN, Qt::Key_Down);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Ivysaur"));
    QTest::keyClick(window->lstPKMN, Qt::Key_Up);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("45"));
}

TEST_F(OpenNarcTest, FileOfAnotherLayoutIsOpenedOnlyWhenTheUserSaysSo)
{
    const QString good = writeArchive();
    const QString odd = QString::fromStdString(file("odd.narc").string());
    std::filesystem::copy_file(file("personal.narc"), file("odd.narc"));
    std::filesystem::resize_file(file("odd.narc"), 5000);

    // A matching file opens without a question.
    openNarc(good);
    EXPECT_TRUE(messages.entries.empty());
    ASSERT_EQ(window->NarcPath(), good);

    // No (the default answer): the earlier file stays in force.
    messages.answerYes = false;
    openNarc(odd);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.entries[0].question);
    EXPECT_TRUE(messages.entries[0].text.contains(odd));
    EXPECT_EQ(window->NarcPath(), good);

    // Yes: it is opened like any other file.
    messages.answerYes = true;
    openNarc(odd);
    EXPECT_EQ(messages.entries.size(), 2u);
    EXPECT_EQ(window->NarcPath(), odd);
    EXPECT_TRUE(window->lstPKMN->isEnabled());
}

TEST_F(OpenNarcTest, RefusingTheOnlyFileIsACancel)
{
    std::filesystem::create_directories(file("x"));
    writeNarc(file("x/personal.narc"));
    std::filesystem::resize_file(file("x/personal.narc"), 100);
    messages.answerYes = false;
    openNarc(QString::fromStdString(file("x/personal.narc").string()));
    EXPECT_EQ(window->NarcPath(), QString());
    EXPECT_FALSE(window->lstPKMN->isEnabled());
    expectFramesAfterDisabling(*window);
}

TEST_F(OpenNarcTest, ReadErrorIsShownAndTheWindowGoesOn)
{
    const QString path = writeArchive({{1, sampleRecord()}});
    openNarc(path);
    clickSpecies(0);
    ASSERT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("45"));
    replaceByFolder(file("personal.narc"));

    clickSpecies(1);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_FALSE(messages.entries[0].question);
    EXPECT_EQ(messages.entries[0].icon, AskUser::Icon::Error);
    EXPECT_TRUE(messages.entries[0].text.contains(path));
    // The window shows what the load reached: the new caption, the fields not read yet
    // still those of the species before. A half-loaded species cannot be saved.
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Ivysaur"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("45"));
    EXPECT_FALSE(window->mnuSave->isEnabled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->lstPKMN->isEnabled());

    // With the file back, the next click loads it.
    std::filesystem::remove(file("personal.narc"));
    writeNarc(file("personal.narc"), {{2, sampleRecord()}});
    clickSpecies(1);
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("45"));
    EXPECT_EQ(window->picMain->txtBASE[1]->text(), QStringLiteral("49"));
    EXPECT_TRUE(window->mnuSave->isEnabled());
    EXPECT_EQ(messages.entries.size(), 1u);
}

TEST_F(OpenNarcTest, WriteErrorIsShownAndTheShownValuesStay)
{
    const QString path = writeArchive({{1, sampleRecord()}});
    openNarc(path);
    clickSpecies(0);
    replaceByFolder(file("personal.narc"));

    window->mnuSave->trigger();
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].icon, AskUser::Icon::Error);
    EXPECT_TRUE(messages.entries[0].text.contains(path));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("45"));
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace morvane::test
