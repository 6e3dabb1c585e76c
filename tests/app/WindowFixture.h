// A main window on the offscreen platform whose file chooser and message boxes are answered
// by the test, with a scratch folder for personal.narc files.
#pragma once

#include "NarcFixture.h"
#include "app/frmMain.h"

#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

class QLineEdit;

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
    };
    std::vector<Entry> entries;
    bool answerYes = false; // the answer to every yes/no question
    // The answer to every "Save changes to …?"; such questions are entries with the icon
    // Warning and question set, like the yes/no ones.
    Messenger::SaveAnswer saveAnswer = Messenger::SaveAnswer::Cancel;
    int saveQuestions = 0;
    // Runs while each message is "shown", before it is answered.
    std::function<void()> whileShown;
};

class RecordingMessenger : public Messenger
{
public:
    explicit RecordingMessenger(MessageLog& log) : m_log(log) {}
    void inform(QWidget*, const QString& title, const QString& text, Icon icon) override
    {
        m_log.entries.push_back({false, title, text, icon});
        shown();
    }
    bool confirm(QWidget*, const QString& title, const QString& text) override
    {
        m_log.entries.push_back({true, title, text, Icon::Warning});
        shown();
        return m_log.answerYes;
    }
    SaveAnswer askSaveChanges(QWidget*, const QString& title, const QString& text) override
    {
        m_log.entries.push_back({true, title, text, Icon::Warning});
        ++m_log.saveQuestions;
        shown();
        return m_log.saveAnswer;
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

    // Clicks the list entry at `position` with the mouse, as the user does.
    void clickSpecies(int position);

    std::filesystem::path file(const char* name) const { return dir.path() / name; }

    TempDir dir;
    MessageLog messages;
    std::deque<QString> answers;       // what the file chooser returns, one per request
    std::vector<OpenFileRequest> asks; // what it was asked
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
