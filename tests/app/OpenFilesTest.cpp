// The ways into a file besides the dialog: a path given to the window (the command line), a file
// dropped on it, File > Open Recent; and the folder the dialog starts in.
#include "ExtractedTreeBuilder.h"
#include "WindowFixture.h"
#include "app/MainStatsPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace morvane::test {
namespace {

using OpenFilesTest = WindowTest;

QString path(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

// The captions of File > Open Recent's file entries, newest first, without the access key
// each has in front ("&1 ", "&2 " …, checked here).
QStringList recentEntries(const frmMain& window)
{
    QStringList entries;
    for (const QAction* action : window.mnuRecent->actions()) {
        // The file entries come first; what follows the separator, such as Clear List, is not a
        // file.
        if (action->isSeparator())
            break;
        // The number in front is the entry's place, counted from 1. A wrong one is reported as a
        // failure of the calling test, but the caption is cut by the key's length all the same. An
        // ampersand doubled in the caption stays doubled in the result.
        const QString key = QStringLiteral("&%1 ").arg(entries.size() + 1);
        EXPECT_TRUE(action->text().startsWith(key)) << action->text().toStdString();
        entries.push_back(action->text().mid(key.size()));
    }
    return entries;
}

// Finds a menu item by its caption. A command such as "&Clear List" matches as it stands; a file
// entry matches with the number of its place put in front, so callers pass the path alone, with
// its ampersands doubled. Gives null when nothing matches.
QAction* recentAction(const frmMain& window, const QString& caption)
{
    const QList<QAction*> actions = window.mnuRecent->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QString key = QStringLiteral("&%1 ").arg(i + 1);
        if (actions[i]->text() == caption || actions[i]->text() == key + caption)
            return actions[i];
    }
    return nullptr;
}

// Each bad path goes in twice, through the dialog and through openPath, and both ways have to tell
// the user the same, message by message. A new window for each way keeps the state of the first
// try out of the second.
TEST_F(OpenFilesTest, BadFilesGiveTheMessagesOfOpenNarcAndTheWindowGoesOn)
{
    writeBytes(file("short.narc"), std::vector<std::uint8_t>(100, 0));
    // A plain file where the third case would need a folder, so that the path below it cannot
    // exist.
    writeBytes(file("plain"), {1, 2, 3});
    const struct
    {
        const char* what;
        QString path;
    } cases[] = {
        {"missing", path(file("gone/personal.narc"))},
        {"of another layout", path(file("short.narc"))},
        {"under a plain file", path(file("plain") / "personal.narc")},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        createWindow();
        messages.entries.clear();
        openNarc(bad.path);
        const auto byDialog = messages.entries;

        createWindow();
        messages.entries.clear();
        window->openPath(bad.path);
        // Two empty lists would be equal too, so there has to be a message to compare.
        ASSERT_FALSE(byDialog.empty());
        ASSERT_EQ(messages.entries.size(), byDialog.size());
        for (std::size_t i = 0; i < byDialog.size(); ++i) {
            EXPECT_EQ(messages.entries[i].question, byDialog[i].question);
            EXPECT_EQ(messages.entries[i].title, byDialog[i].title);
            EXPECT_EQ(messages.entries[i].text, byDialog[i].text);
            EXPECT_EQ(messages.entries[i].icon, byDialog[i].icon);
        }
        // A refused file leaves nothing behind: no path, no species to choose and no entry under
        // Open Recent.
        EXPECT_EQ(window->NarcPath(), QString());
        EXPECT_FALSE(window->lstPKMN->isEnabled());
        EXPECT_TRUE(recentEntries(*window).isEmpty());
    }
}

TEST_F(OpenFilesTest, AGivenPathIsOpenedWithItsFullPath)
{
    const QString narc = writeArchive({}, "sub/personal.narc");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(file("sub"))));
    window->openPath(QStringLiteral("personal.narc"));
    // Back in the old folder before anything is checked: NarcPath must already hold the full path,
    // and choosing a species below has to work although the relative name would now lead
    // elsewhere.
    QDir::setCurrent(before);
    EXPECT_EQ(window->NarcPath(), narc);
    EXPECT_TRUE(window->lstPKMN->isEnabled());
    EXPECT_TRUE(messages.entries.empty());

    clickSpecies(3);
    EXPECT_TRUE(window->picMain->txtBASE[0]->isEnabled());
}

TEST_F(OpenFilesTest, AFolderIsRefused)
{
    const QString first = writeArchive();
    window->openPath(first);
    // This folder holds the personal.narc just opened, and is refused all the same; the open file
    // stays open.
    window->openPath(path(dir.path()));
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_FALSE(messages.entries[0].question);
    EXPECT_TRUE(messages.entries[0].text.contains(QStringLiteral("folder")));
    EXPECT_EQ(window->NarcPath(), first);
    EXPECT_TRUE(window->lstPKMN->isEnabled());
}

// A file tree extracted from an image: the folder opens its game's species file, found by the
// game's path, with the companions beside it; a tree without header.bin whose game the paths
// cannot tell asks which.
TEST_F(OpenFilesTest, AnExtractedFolderOpensItsGamesSpeciesFile)
{
    const std::filesystem::path pearlTree = file("pearl");
    writeExtractedTree(game(GameId::Pearl), pearlTree, {false, true});
    // The folder dialog and the question about the game are both answered during the trigger, so
    // both answers have to be waiting before it.
    folderAnswers.push_back(path(pearlTree));
    messages.choiceAnswers.push_back(1); // Pearl
    window->mnuOpenFolder->trigger();
    EXPECT_EQ(folderAsks, 1);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.entries[0].text.contains(QStringLiteral("Diamond or Pearl")))
        << messages.entries[0].text.toStdString();
    // The answer decides the file: the species come from personal_pearl, while the evolutions
    // named in the tool tip come from poketool/personal.
    EXPECT_EQ(window->NarcPath(), path(pearlTree / "poketool/personal_pearl/personal.narc"));
    EXPECT_TRUE(window->lstPKMN->isEnabled());
    const QString tip = window->lblSource->toolTip();
    EXPECT_TRUE(
        tip.contains(QStringLiteral("evolutions: poketool/personal/evo.narc in pearl/, found")))
        << tip.toStdString();
    EXPECT_TRUE(
        tip.contains(QStringLiteral("with evolutions, level-up moves and text from pearl/")))
        << tip.toStdString();

    // A tree with its header tells its game: nothing is asked.
    const std::filesystem::path soulSilverTree = file("soulsilver");
    writeExtractedTree(game(GameId::SoulSilver), soulSilverTree);
    messages.entries.clear();
    window->openPath(path(soulSilverTree));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(window->NarcPath(), path(soulSilverTree / "a/0/0/2"));
    EXPECT_TRUE(window->lblSource->text().startsWith(QStringLiteral("SoulSilver")))
        << window->lblSource->text().toStdString();

    // Cancelling the question opens nothing.
    messages.entries.clear();
    // No value stands for Cancel, so the SoulSilver file opened before has to stay open.
    messages.choiceAnswers.push_back(std::nullopt);
    window->openPath(path(pearlTree));
    EXPECT_EQ(window->NarcPath(), path(soulSilverTree / "a/0/0/2"));
}

// What the form's controls show: every box's text, list's choice and check box's state.
QStringList shownValues(const frmMain& window)
{
    QStringList values;
    // findChildren walks the whole widget tree in the same order each time, so two lists taken
    // from one window can be compared as they are, and the object name tells which control
    // differs. Whether a control is enabled or visible is not recorded; the test checks that
    // separately.
    for (const QLineEdit* box : window.findChildren<QLineEdit*>())
        values << box->objectName() + QLatin1Char('=') + box->text();
    for (const QComboBox* list : window.findChildren<QComboBox*>())
        values << list->objectName() + QLatin1Char('=') + QString::number(list->currentIndex());
    for (const QCheckBox* check : window.findChildren<QCheckBox*>())
        values << check->objectName() + QLatin1Char('=') + QString::number(check->checkState());
    return values;
}

TEST_F(OpenFilesTest, OpeningAnotherFileClearsTheForm)
{
    showEveryPage(); // the controls of every page are compared
    // Taken before any file is open: this is the state a cleared form has to return to.
    const QStringList atStart = shownValues(*window);
    const QString caption = window->windowTitle();
    const QString first = writeArchive({{1, sampleRecord()}}, "a/personal.narc");
    const QString second = writeArchive({{1, sampleRecord()}}, "b/personal.narc");
    struct Case
    {
        const char* what;
        bool edit; // an edit pending when the other file is opened (discarded)
    };
    for (const Case& c : {Case{"a species shown", false}, Case{"an edit discarded", true}}) {
        window->openPath(first);
        clickSpecies(0);
        // If choosing a species changed nothing on the form, finding it cleared afterwards would
        // prove nothing.
        ASSERT_NE(shownValues(*window), atStart);
        if (c.edit) {
            clearByKeyboard(window->picMain->txtBASE[0]);
            QTest::keyClicks(window->picMain->txtBASE[0], QStringLiteral("77"));
            // The typed 77 is an unsaved change, so opening the second file asks about it; the
            // answer has to be set before that.
            messages.saveAnswer = AskUser::SaveAnswer::Discard;
        }
        window->openPath(second);
        ASSERT_EQ(window->NarcPath(), second) << c.what;
        EXPECT_EQ(shownValues(*window), atStart) << c.what;
        EXPECT_EQ(window->windowTitle(), caption) << c.what;
        EXPECT_FALSE(window->mnuSave->isVisible()) << c.what;
        EXPECT_EQ(window->lstPKMN->currentRow(), -1) << c.what;
        EXPECT_FALSE(window->picMain->txtBASE[0]->isEnabled()) << c.what;
        // The next species chosen is shown as ever.
        clickSpecies(0);
        // Both files hold the same record, with 45 in this box, so a discarded 77 that came back
        // would show here.
        EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("45")) << c.what;
        window->openPath(writeArchive({}, "c/personal.narc"));
    }
}

TEST_F(OpenFilesTest, OpenRecentKeepsTheLastEightNewestFirstAcrossRuns)
{
    QStringList opened;
    for (int i = 0; i < 10; ++i) {
        // The files share one name, so each gets a folder of its own to tell its path from the
        // others.
        const std::string name =
            std::string("f").append(std::to_string(i)).append("/personal.narc");
        opened.push_back(writeArchive({}, name.c_str()));
        // Both ways in count.
        if (i % 2)
            openNarc(opened.back());
        else
            window->openPath(opened.back());
    }
    window->openPath(opened[4]); // an older one comes to the top again
    // Ten files are opened and eight kept, so 0 and 1 fall off the end. File 4 moves to the front
    // instead of being listed twice: 9 8 7 6 5 4 3 2 becomes 4 9 8 7 6 5 3 2.
    const QStringList expected = {opened[4], opened[9], opened[8], opened[7],
                                  opened[6], opened[5], opened[3], opened[2]};
    EXPECT_EQ(recentEntries(*window), expected);
    EXPECT_TRUE(window->mnuRecent->isEnabled());
    EXPECT_TRUE(window->mnuFile->actions().contains(window->mnuRecent->menuAction()));

    createWindow(); // the program started again
    EXPECT_EQ(recentEntries(*window), expected);
    recentAction(*window, opened[7])->trigger();
    EXPECT_EQ(window->NarcPath(), opened[7]);
    EXPECT_TRUE(window->lstPKMN->isEnabled());
    EXPECT_EQ(recentEntries(*window).front(), opened[7]);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(OpenFilesTest, ARecentFileThatIsGoneIsReportedAndTakenOff)
{
    const QString kept = writeArchive({}, "a/personal.narc");
    const QString gone = writeArchive({}, "b/personal.narc");
    window->openPath(kept);
    window->openPath(gone);
    std::filesystem::remove(file("b/personal.narc"));

    recentAction(*window, gone)->trigger();
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].icon, AskUser::Icon::Error);
    EXPECT_TRUE(messages.entries[0].text.contains(gone));
    EXPECT_EQ(window->NarcPath(), gone); // it was open; nothing else changed
    EXPECT_EQ(recentEntries(*window), QStringList{kept});
}

TEST_F(OpenFilesTest, ClearingTheListDisablesIt)
{
    EXPECT_FALSE(window->mnuRecent->isEnabled()); // nothing opened yet
    window->openPath(writeArchive());
    recentAction(*window, QStringLiteral("&Clear List"))->trigger();
    EXPECT_TRUE(recentEntries(*window).isEmpty());
    EXPECT_FALSE(window->mnuRecent->isEnabled());
}

TEST_F(OpenFilesTest, AnAmpersandInAPathIsShownNotTakenAsAnAccessKey)
{
    const QString narc = writeArchive({}, "R&D/personal.narc");
    window->openPath(narc);
    // In a menu caption a single ampersand marks the letter after it as the access key, so R&D has
    // to be written R&&D to be read as R&D. QString::replace changes the string in place, hence
    // the copy of narc.
    const QString caption = QString(narc).replace(QStringLiteral("&"), QStringLiteral("&&"));
    ASSERT_EQ(recentEntries(*window), QStringList{caption});
    window->openPath(writeArchive()); // elsewhere, then back through the list
    recentAction(*window, caption)->trigger();
    // The path opened has to be the real one with its single ampersand, not the text of the
    // caption.
    EXPECT_EQ(window->NarcPath(), narc);
}

TEST_F(OpenFilesTest, TheDialogStartsInTheFolderOfTheFileOpenedLast)
{
    // An empty path is a cancelled dialog: nothing is opened, and only the folder the dialog was
    // given to start in matters.
    openNarc(QString());
    EXPECT_EQ(asks.back().initialDir, QString());
    window->openPath(writeArchive({}, "games/dp/personal.narc"));
    openNarc(QString());
    EXPECT_EQ(asks.back().initialDir, path(file("games/dp")));

    // With a new window the folder can only come from what was stored, not from the first window's
    // memory.
    createWindow();
    openNarc(QString());
    EXPECT_EQ(asks.back().initialDir, path(file("games/dp")));
}

// Drags `urls` onto `target` and drops them there, as the window system delivers it.
bool drop(QWidget* target, const QList<QUrl>& urls)
{
    // Lives on the stack through both events: sendEvent returns only once the event is handled, so
    // the data outlives its use.
    QMimeData data;
    data.setUrls(urls);
    // Text goes along with the addresses, because a box that takes dropped text would otherwise
    // have nothing to take for itself.
    data.setText(urls.isEmpty() ? QString() : urls.front().toString());
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    // Lets work that the drop has queued run before the caller looks at the window.
    QApplication::processEvents();
    // True means that the drop was taken, not that a file was opened: the drops refused with a
    // message give true as well.
    return enter.isAccepted() && dropped.isAccepted();
}

TEST_F(OpenFilesTest, AFileDroppedAnywhereOnTheWindowIsOpened)
{
    const QString narc = writeArchive();
    QLineEdit* box = window->picMain->txtBASE[0]; // takes dropped text of its own
    const QString text = box->text();
    EXPECT_TRUE(drop(box, {QUrl::fromLocalFile(narc)}));
    EXPECT_EQ(window->NarcPath(), narc);
    // The box keeps its text, which shows that the window took the drop and the address was not
    // inserted here.
    EXPECT_EQ(box->text(), text);
    EXPECT_TRUE(window->lstPKMN->isEnabled());

    const QString other = writeArchive({}, "other/personal.narc");
    EXPECT_TRUE(drop(window.get(), {QUrl::fromLocalFile(other)}));
    EXPECT_EQ(window->NarcPath(), other);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(OpenFilesTest, DropsThatAreNotOneFileAreRefusedWithAWord)
{
    const QString narc = writeArchive();
    const QString other = writeArchive({}, "other/personal.narc");
    window->openPath(narc);
    const struct
    {
        const char* what;
        QList<QUrl> urls;
        QString said;
    } cases[] = {
        {"two files",
         {QUrl::fromLocalFile(narc), QUrl::fromLocalFile(other)},
         QStringLiteral("one personal.narc file at a time")},
        {"a folder", {QUrl::fromLocalFile(path(file("other")))}, QStringLiteral("folder")},
        {"a web address",
         {QUrl(QStringLiteral("https://example.org/personal.narc"))},
         QStringLiteral("on this computer")},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        messages.entries.clear();
        // The drop itself is accepted although its content is refused; the user gets the reason as
        // a message, and the file opened before stays.
        EXPECT_TRUE(drop(window->lstPKMN, bad.urls));
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_FALSE(messages.entries[0].question);
        EXPECT_TRUE(messages.entries[0].text.contains(bad.said))
            << messages.entries[0].text.toStdString();
        EXPECT_EQ(window->NarcPath(), narc);
    }
}

} // namespace
} // namespace morvane::test
