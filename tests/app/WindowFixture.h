// A main window on the offscreen platform whose file chooser and message boxes are answered
// by the test, with a scratch folder for personal.narc files.
#pragma once

#include "GameImages.h"
#include "NarcFixture.h"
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

// Every message box the window asked for, answered without showing anything.
struct MessageLog
{
    struct Entry
    {
        bool question;
        QString title;
        QString text;
        Messenger::Icon icon;
        QStringList choices; // a choice question's choices, else empty
        int defaultChoice;   // its default, else -1
    };
    std::vector<Entry> entries;
    bool answerYes = false; // the answer to every yes/no question
    // The answer to every "Save changes to …?"; such questions are entries with the icon
    // Warning and question set, like the yes/no ones.
    Messenger::SaveAnswer saveAnswer = Messenger::SaveAnswer::Cancel;
    int saveQuestions = 0;
    // The answer to every choice question (nullopt: Cancel); such questions are entries with
    // the icon None, question set and their choices.
    std::optional<int> choiceAnswer;
    // Answers for the next choice questions, one each, before choiceAnswer serves.
    std::deque<std::optional<int>> choiceAnswers;
    // Runs while each message is "shown", before it is answered.
    std::function<void()> whileShown;
};

class RecordingMessenger : public Messenger
{
public:
    explicit RecordingMessenger(MessageLog& log) : m_log(log) {}
    void inform(QWidget*, const QString& title, const QString& text, Icon icon) override
    {
        m_log.entries.push_back({false, title, text, icon, {}, -1});
        shown();
    }
    bool confirm(QWidget*, const QString& title, const QString& text) override
    {
        m_log.entries.push_back({true, title, text, Icon::Warning, {}, -1});
        shown();
        return m_log.answerYes;
    }
    SaveAnswer askSaveChanges(QWidget*, const QString& title, const QString& text) override
    {
        m_log.entries.push_back({true, title, text, Icon::Warning, {}, -1});
        ++m_log.saveQuestions;
        shown();
        return m_log.saveAnswer;
    }
    std::optional<int> choose(QWidget*, const QString& title, const QString& text,
                              const QStringList& choices, int defaultChoice) override
    {
        m_log.entries.push_back({true, title, text, Icon::None, choices, defaultChoice});
        shown();
        if (!m_log.choiceAnswers.empty()) {
            const std::optional<int> answer = m_log.choiceAnswers.front();
            m_log.choiceAnswers.pop_front();
            return answer;
        }
        return m_log.choiceAnswer;
    }

private:
    void shown()
    {
        if (m_log.whileShown)
            m_log.whileShown();
    }

    MessageLog& m_log;
};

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

    std::filesystem::path file(const char* name) const { return dir.path() / name; }

    TempDir dir;
    MessageLog messages;
    std::deque<QString> answers;       // what the file chooser returns, one per request
    std::vector<OpenFileRequest> asks; // what it was asked
    std::deque<QString> folderAnswers; // what the folder chooser returns (none left: cancel)
    int folderAsks = 0;
    // The lists of File → Import… and View → Compare with…, and the answer to each (true: OK).
    struct Preview
    {
        QString title;
        QString summary;
        QStringList lines;
        QString acceptText; // empty: a list only shown
    };
    std::vector<Preview> previews;
    bool previewAnswer = true;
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
