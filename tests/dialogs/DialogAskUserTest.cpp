// The program's AskUser opening files through a real QFileDialog that a test runner answers:
// what each dialog starts with, and which requests remember the filter entry left on last.
#include "dialogs/DialogAskUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace morvane {
namespace {

// What a dialog looked like when it opened, before the answer changed anything.
struct Shown
{
    QString title;
    QString startFilter;
    QString directory;
    QString defaultSuffix;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

// One answer: the file chosen (empty: Cancel) and the 1-based filter entry picked.
struct Answer
{
    QString file;
    int filter = 0;
};

class DialogAskUserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Requests demand an existing file, so the answers need real files, even if empty.
        for (const char* name : {"a.bmp", "b.gif"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    DialogRunner runner()
    {
        // Captures the fixture itself, so the runner may be used only while the test object lives.
        return [this](QFileDialog& dialog) {
            // The values must follow the field order of Shown. The first four are all strings, so
            // a swap would compile and fail only in the checks.
            shown.push_back({dialog.windowTitle(), dialog.selectedNameFilter(),
                             dialog.directory().absolutePath(), dialog.defaultSuffix(),
                             dialog.fileMode()});
            // Copied before pop_front destroys the original. Each dialog uses up one answer, and
            // front() on an empty queue is undefined, so a test has to queue an answer before
            // every request.
            const Answer answer = answers.front();
            answers.pop_front();
            if (answer.file.isEmpty())
                return false;
            if (answer.filter > 0)
                dialog.selectNameFilter(dialog.nameFilters().at(answer.filter - 1));
            dialog.selectFile(dir.filePath(answer.file));
            return true;
        };
    }

    FileRequest request(bool remember) const
    {
        FileRequest r;
        r.title = QStringLiteral("Load Picture");
        r.initialDir = dir.path();
        // Entries count from 1: Bitmaps, Animations, All files.
        r.filter = QStringLiteral("Bitmaps|*.bmp|Animations|*.gif|All files|*");
        r.flags = DialogFlags::kFileMustExist;
        // Given with its dot, while the dialog is expected to report the suffix as bmp.
        r.defaultExtension = QStringLiteral(".bmp");
        r.rememberFilter = remember;
        return r;
    }

    QTemporaryDir dir;
    std::deque<Answer> answers;
    std::vector<Shown> shown;
};

TEST_F(DialogAskUserTest, AnOpenRequestReachesTheDialogAndItsChoiceComesBack)
{
    DialogAskUser ask(runner());
    // No filter number, so the dialog's own choice of entry stays.
    answers.push_back({QStringLiteral("a.bmp")});
    EXPECT_EQ(ask.chooseOpenFile(nullptr, request(false)),
              QDir(dir.path()).filePath(QStringLiteral("a.bmp")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Load Picture"));
    EXPECT_EQ(shown[0].directory, QDir(dir.path()).absolutePath());
    EXPECT_EQ(shown[0].defaultSuffix, QStringLiteral("bmp"));
    EXPECT_EQ(shown[0].fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(shown[0].startFilter, QStringLiteral("Bitmaps (*.bmp)"));

    // An empty answer has no file name, which the runner treats as Cancel.
    answers.push_back({});
    EXPECT_EQ(ask.chooseOpenFile(nullptr, request(false)), QString()) << "cancelled";
}

TEST_F(DialogAskUserTest, OnlyRememberingRequestsStartOnTheFilterLeftOnLast)
{
    struct Case
    {
        const char* name;
        bool remember;
        std::vector<Answer> before; // the requests answered first
        const char* startFilter;    // where the next request's dialog starts
    };
    // In the last case the second answer cancels. The runner returns before it picks entry 2, and
    // the next dialog must still open on entry 3 from the first answer.
    const Case cases[] = {
        {"remembers the entry picked", true, {{QStringLiteral("b.gif"), 2}}, "Animations (*.gif)"},
        {"a fresh request starts on the first",
         false,
         {{QStringLiteral("b.gif"), 2}},
         "Bitmaps (*.bmp)"},
        {"a cancel keeps the entry before it",
         true,
         {{QStringLiteral("b.gif"), 3}, {QString(), 2}},
         "All files (*)"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no remembered entry leaks into the next one. The list of
        // shown dialogs belongs to the fixture and has to be cleared by hand.
        DialogAskUser ask(runner());
        shown.clear();
        for (const Answer& answer : c.before) {
            answers.push_back(answer);
            ask.chooseOpenFile(nullptr, request(c.remember));
        }
        // This last dialog is cancelled because only the filter it starts on matters.
        answers.push_back({});
        ask.chooseOpenFile(nullptr, request(c.remember));
        // Fatal on a mismatch, since back() needs at least one recorded dialog and has to be the
        // last request's.
        ASSERT_EQ(shown.size(), c.before.size() + 1) << c.name;
        EXPECT_EQ(shown.back().startFilter, QString::fromLatin1(c.startFilter)) << c.name;
    }
}

} // namespace
} // namespace morvane
