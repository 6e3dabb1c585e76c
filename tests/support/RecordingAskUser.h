// The recording fake of AskUser: every question is answered from an AskLog, without showing
// anything, and remembered there for the test to look at. Windows, the species table, the tab
// strip designer, the benchmarks and the screenshot tool all take it in place of a person.
#pragma once

#include "dialogs/AskUser.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morvane::test {

struct AskLog
{
    // A message or a question, in the order they were put.
    struct Entry
    {
        bool question;
        QString title;
        QString text;
        AskUser::Icon icon;
        QStringList choices; // a choice question's choices, else empty
        int defaultChoice;   // its default, else -1
    };
    std::vector<Entry> entries;
    bool answerYes = false; // the answer to every yes/no question
    // The answer to every "Save changes to …?"; such questions are entries with the icon
    // Warning and question set, like the yes/no ones.
    AskUser::SaveAnswer saveAnswer = AskUser::SaveAnswer::Cancel;
    int saveQuestions = 0;
    // The answer to every choice question (nullopt: Cancel); such questions are entries with
    // the icon None, question set and their choices.
    std::optional<int> choiceAnswer;
    // Answers for the next choice questions, one each, before choiceAnswer serves.
    std::deque<std::optional<int>> choiceAnswers;
    bool chooseDefault = false; // every choice question takes its default instead
    // Runs while each message or question is "shown", before it is answered.
    std::function<void()> whileShown;

    // The file choosers, open and save alike: what they were asked, and their next answers
    // (none left: the user cancels).
    std::vector<FileRequest> fileAsks;
    std::vector<bool> fileAskedToSave; // beside fileAsks: true for a save chooser
    std::deque<QString> fileAnswers;
    // Answers every file request instead of fileAnswers, when set.
    std::function<QString(const FileRequest&, bool save)> answerFile;

    int folderAsks = 0;
    std::deque<QString> folderAnswers; // none left: cancel

    int colourQuestions = 0;
    std::optional<QColor> colour; // the colour chooser's answer; nullopt: cancel

    // The lists of changes shown, and the answer to each (true: accepted).
    struct Review
    {
        QString title;
        QString summary;
        QStringList lines;
        QString acceptText; // empty: a list only shown
    };
    std::vector<Review> reviews;
    bool reviewAnswer = true;

    // The texts of the messages that were only told (no questions), in order.
    std::vector<QString> toldTexts() const
    {
        std::vector<QString> texts;
        for (const Entry& entry : entries) {
            if (!entry.question)
                texts.push_back(entry.text);
        }
        return texts;
    }
};

class RecordingAskUser : public AskUser
{
public:
    // The log must outlive the fake.
    explicit RecordingAskUser(AskLog& log) : m_log(log) {}
    // With a log of its own, for a caller that only sets the answers.
    RecordingAskUser() : m_own(std::make_unique<AskLog>()), m_log(*m_own) {}

    AskLog& log() { return m_log; }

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
        if (m_log.chooseDefault)
            return defaultChoice;
        if (!m_log.choiceAnswers.empty()) {
            const std::optional<int> answer = m_log.choiceAnswers.front();
            m_log.choiceAnswers.pop_front();
            return answer;
        }
        return m_log.choiceAnswer;
    }
    QString chooseOpenFile(QWidget*, const FileRequest& request) override
    {
        return chooseFile(request, false);
    }
    QString chooseSaveFile(QWidget*, const FileRequest& request) override
    {
        return chooseFile(request, true);
    }
    QString chooseFolder(QWidget*, const QString&, const QString&) override
    {
        ++m_log.folderAsks;
        return next(m_log.folderAnswers);
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor&, const QString&) override
    {
        ++m_log.colourQuestions;
        return m_log.colour;
    }
    bool reviewChanges(QWidget*, const QString& title, const QString& summary,
                       const QStringList& lines, const QString& acceptText) override
    {
        m_log.reviews.push_back({title, summary, lines, acceptText});
        return m_log.reviewAnswer;
    }

private:
    void shown()
    {
        if (m_log.whileShown)
            m_log.whileShown();
    }
    QString chooseFile(const FileRequest& request, bool save)
    {
        m_log.fileAsks.push_back(request);
        m_log.fileAskedToSave.push_back(save);
        if (m_log.answerFile)
            return m_log.answerFile(request, save);
        return next(m_log.fileAnswers);
    }
    static QString next(std::deque<QString>& answers)
    {
        if (answers.empty())
            return QString();
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::unique_ptr<AskLog> m_own;
    AskLog& m_log;
};

// A fake that goes along with everything (Yes, Discard, each choice's default), for programs
// that expect no question at all: the benchmarks and the screenshot tool.
inline std::unique_ptr<RecordingAskUser> agreeingUser()
{
    auto ask = std::make_unique<RecordingAskUser>();
    ask->log().answerYes = true;
    ask->log().saveAnswer = AskUser::SaveAnswer::Discard;
    ask->log().chooseDefault = true;
    return ask;
}

} // namespace morvane::test
