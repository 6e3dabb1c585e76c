/*
 * Builds the main window that the window tests drive, and supplies the archives, records and input
 * for it. Each test gets a fresh window whose questions go to a recorder instead of the screen. A
 * test usually writes an archive, opens it through the menu with a prepared answer and clicks a
 * species, in that order, since each step needs the one before. The free functions at the end
 * serve tests that compare titles, provoke failing saves or type into boxes.
 */
#include "WindowFixture.h"

#include "tabstrip/xpBrennTab.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace morvane::test {

void WindowTest::SetUp()
{
    createWindow();
}

void WindowTest::TearDown()
{
    // Destroyed here while the fixture's other members still exist; events left pending are then
    // handled before the next test begins.
    window.reset();
    QApplication::processEvents();
}

void WindowTest::createWindow()
{
    frmMain::Services services;
    services.ask = std::make_unique<RecordingAskUser>(messages);
    services.pointer = pointer;
    // Each test its own settings: the tests run side by side.
    services.settingsFile = QString::fromStdString(file("settings.ini").string());
    window = std::make_unique<frmMain>(std::move(services));
    window->show();
    window->activateWindow();
    // Activation is asynchronous, and focus and focus-loss checks mean nothing until the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::openNarc(const QString& answer)
{
    // Queued before the trigger, because the answer is used up while the action runs. An empty
    // string means that no file was chosen.
    answers.push_back(answer);
    window->mnuOpen->trigger();
}

QString WindowTest::writeArchive(const std::map<int, RecordBytes>& records, const char* name)
{
    // The name may contain a folder, as in "other/personal.narc", which must exist before the file
    // is written.
    std::filesystem::create_directories(file(name).parent_path());
    writeNarc(file(name), records);
    return QString::fromStdString(file(name).string());
}

QString WindowTest::writeImage(const Game& game, const char* name, int members)
{
    std::filesystem::create_directories(file(name).parent_path());
    gameImage(game, members).write(file(name));
    return QString::fromStdString(file(name).string());
}

void WindowTest::clickSpecies(const QString& name)
{
    const QList<QListWidgetItem*> found = window->lstPKMN->findItems(name, Qt::MatchExactly);
    // A failed assertion leaves only this function: nothing is clicked, and the calling test goes
    // on.
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    clickSpecies(window->lstPKMN->row(found.front()));
}

void WindowTest::clickSpecies(int position)
{
    QListWidget* list = window->lstPKMN;
    QListWidgetItem* item = list->item(position);
    // Scrolled into view first, since the rectangle is in viewport coordinates and a click outside
    // the visible part would miss the item.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void WindowTest::showEveryPage()
{
    // Tabs count from 1; going downwards leaves the first page shown.
    for (int tab = window->xpTabs->NumberOfTabs(); tab >= 1; --tab)
        window->showPage(tab);
}

RecordBytes sampleRecord()
{
    RecordBytes r = zeroRecord();
    const std::uint8_t base[6] = {45, 49, 50, 46, 65, 66}; // HP ATK DEF SPD SPATK SPDEF
    for (int i = 0; i < 6; ++i)
        r[std::size_t(i)] = base[i];
    r[6] = 12;    // Grass
    r[7] = 3;     // Poison
    r[8] = 190;   // catch rate
    r[9] = 64;    // base experience
    r[10] = 0x01; // HP 1, Attack 0, Defense 0, Speed 2 (bits 6-7 = 10)
    r[10] |= 0x80;
    r[11] = 0x0C; // Sp. Def 3
    r[12] = 221;  // King’s Rock
    r[13] = 0;
    // Low byte first: 0xC4 + 0x01 * 256 = 196 + 256 = 452.
    r[14] = 0xC4; // 452: Oak’s Letter
    r[15] = 0x01;
    r[16] = 31;   // female 12.2 %
    // Stored in units of 256 steps: 20 * 256 = 5120.
    r[17] = 20;   // 5120 steps
    r[18] = 70;   // happiness
    r[19] = 3;    // 1,059,860
    r[20] = 1;    // Monster
    r[21] = 15;   // No eggs
    r[22] = 65;   // Overgrow
    r[23] = 34;   // Chlorophyll
    r[24] = 77;   // run chance
    r[25] = 138;  // Egg, with bit 7
    r[28] = 0x81; // TM01, TM08
    r[39] = 0xF0; // HM01-HM04
    r[40] = 0x0F; // HM05-HM08
    return r;
}

QString shownTitle(const QWidget& window)
{
    // windowTitle() returns the text with Qt's "[*]" placeholder still in it, so the marker is
    // filled in here from the modified flag.
    QString title = window.windowTitle();
    return title.replace(QStringLiteral("[*]"),
                         window.isWindowModified() ? QStringLiteral("*") : QString());
}

void replaceByFolder(const std::filesystem::path& path)
{
    // The file has to go first, as a directory cannot be created under a name that is taken.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
}

void clearByKeyboard(QLineEdit* box)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // A real key press, so the box's own key handling takes part; the focus stays in the box and
    // no focus-loss rule runs yet.
    QTest::keyClick(box, Qt::Key_Backspace);
}

} // namespace morvane::test
