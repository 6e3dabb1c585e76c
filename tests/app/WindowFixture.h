// A main window on the offscreen platform whose file chooser and message boxes are answered
// by the test, with a scratch folder for personal.narc files.
#pragma once

#include "GameImages.h"
#include "NarcFixture.h"
#include "RecordingAskUser.h"
#include "app/frmMain.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class QLineEdit;

// Failed expectations show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace morvane::test {

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window; the locale's decimal separator is read at this point.
    void createWindow();

    // The path the next "Open NARC" returns (empty: the user cancels), and the command run.
    void openNarc(const QString& answer);
    // Writes personal.narc (records not given are zeros) into the scratch folder.
    QString writeArchive(const std::map<int, RecordBytes>& records = {},
                         const char* name = "personal.narc");

    // Writes a cartridge image of the game (tests/support's gameImage) into the scratch folder.
    QString writeImage(const Game& game, const char* name = "game.nds", int members = 0);

    // Clicks the list entry at `position` with the mouse, as the user does.
    void clickSpecies(int position);
    // The same for the entry with this text; fails the test when there is none.
    void clickSpecies(const QString& name);
    // Shows every page of the tab strip once, the first last: a page is made when it is first
    // shown, and then its controls are there to be looked at.
    void showEveryPage();

    std::filesystem::path file(const char* name) const { return dir.path() / name; }

    TempDir dir;
    // Every question the window put, and the answers it gets.
    AskLog messages;
    std::deque<QString>& answers = messages.fileAnswers; // the file choosers', one per request
    std::vector<FileRequest>& asks = messages.fileAsks;  // what they were asked
    std::deque<QString>& folderAnswers = messages.folderAnswers; // none left: cancel
    int& folderAsks = messages.folderAsks;
    // The lists of File → Import… and View → Compare with…, and the answer to each (true: OK).
    std::vector<AskLog::Review>& previews = messages.reviews;
    bool& previewAnswer = messages.reviewAnswer;
    std::unique_ptr<frmMain> window;
    PointerService* pointer = nullptr; // set before createWindow() to hand the strip a fake
};

// A record whose every field is set, for a species with a gender.
RecordBytes sampleRecord();

// The window's title as its title bar shows it: Qt's [*] marker as "*" while it is modified.
QString shownTitle(const QWidget& window);

// A file that cannot be read or written: a directory now stands where it was.
void replaceByFolder(const std::filesystem::path& path);

// Gives the box the focus and deletes its text with Backspace, as the user does.
void clearByKeyboard(QLineEdit* box);

} // namespace morvane::test
