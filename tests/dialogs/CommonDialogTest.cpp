// The dialog wrappers, run against a real QFileDialog that a test runner answers instead of
// the user: what the dialog is set up with, and what the wrappers make of the answer.
#include "dialogs/clsCommonDialog.h"
#include "dialogs/mCommonDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// What the runner saw of the dialog when it was shown.
struct Seen
{
    QString title;
    QStringList nameFilters;
    QString selectedNameFilter;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QString directory;
    QString defaultSuffix;
    // Starts as true so that a check for "does not confirm" can pass only after a runner has
    // recorded the dialog.
    bool confirmsOverwrite = true;
    bool hasParent = false;
    int runs = 0;
};

// A runner that records the dialog and then chooses `answer` (cancels when it is empty),
// picking the name filter `filter` (1-based, 0 leaves the dialog's own choice).
DialogRunner answering(Seen& seen, const QString& answer, int filter = 0)
{
    // The record is held by reference and must outlive the runner; the answer and filter are
    // copied, so temporaries may be passed. The returned bool stands for the user's accept or
    // cancel.
    return [&seen, answer, filter](QFileDialog& dialog) {
        // Everything is recorded before the answer touches the dialog, so the values are those the
        // wrapper set up.
        seen.title = dialog.windowTitle();
        seen.nameFilters = dialog.nameFilters();
        seen.selectedNameFilter = dialog.selectedNameFilter();
        seen.fileMode = dialog.fileMode();
        seen.acceptMode = dialog.acceptMode();
        seen.directory = dialog.directory().absolutePath();
        seen.defaultSuffix = dialog.defaultSuffix();
        seen.confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        seen.hasParent = dialog.parentWidget() != nullptr;
        ++seen.runs;
        // A cancel leaves before any filter is picked, so a filter number given with an empty
        // answer has no effect.
        if (answer.isEmpty())
            return false;
        if (filter > 0)
            dialog.selectNameFilter(dialog.nameFilters().at(filter - 1));
        dialog.selectFile(answer);
        return true;
    };
}

class CommonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        narc = dir.filePath(QStringLiteral("personal.narc"));
        // The file stays empty. It only has to exist, because a dialog in ExistingFile mode
        // accepts nothing else.
        QFile file(narc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
    }

    // Deletes the folder and its files when the fixture is destroyed after each test.
    QTemporaryDir dir;
    QString narc;
    // A QWidget can be built only while a QApplication exists.
    QWidget owner;
};

TEST_F(CommonDialogTest, ShowOpenSetsUpTheNarcDialogAndReturnsTheFullPath)
{
    Seen seen;
    clsCommonDialog dialog(answering(seen, narc));
    const QString path =
        dialog.ShowOpen(&owner, QStringLiteral("Select the personal.narc file..."), QString(),
                        QStringLiteral("personal.narc|personal.narc"), DialogFlags::kFileMustExist);

    EXPECT_EQ(path, narc);
    EXPECT_EQ(seen.title, QStringLiteral("Select the personal.narc file..."));
    // A caption and its pattern, parted by a bar, become one Qt filter with the pattern in
    // parentheses.
    EXPECT_EQ(seen.nameFilters, QStringList{QStringLiteral("personal.narc (personal.narc)")});
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(seen.hasParent);
    // The runner picked no filter, so the index stands on the first entry, counted from 1.
    EXPECT_EQ(dialog.FilterIndex(), 1);
}

TEST_F(CommonDialogTest, ShowOpenWithoutMustExistAcceptsAnyName)
{
    Seen seen;
    // The cancelling runner is enough here, since it records the dialog before it answers.
    clsCommonDialog dialog(answering(seen, QString()));
    dialog.ShowOpen(&owner, QStringLiteral("t"), QString(), QStringLiteral("A|*.a"), 0);
    EXPECT_EQ(seen.fileMode, QFileDialog::AnyFile);
}

// Answers one dialog after the other from a list: a path chooses it, an empty text cancels.
DialogRunner scripted(Seen& seen, std::vector<std::pair<QString, int>> answers)
{
    // The position in the list lives inside the lambda, which is why it is mutable. A copy of the
    // runner counts on from its own position. One dialog more than there are answers makes at()
    // throw.
    return [&seen, answers = std::move(answers), next = std::size_t(0)](QFileDialog& d) mutable {
        const auto& [path, filter] = answers.at(next++);
        // The shared record is overwritten by each dialog, except for runs, which adds up.
        return answering(seen, path, filter)(d);
    };
}

TEST_F(CommonDialogTest, CancelReturnsEmptyAndKeepsWhatTheObjectRemembers)
{
    Seen seen;
    const QString filter = QStringLiteral("Text|*.txt|Narc|*.narc");
    // The first dialog moves the index to entry 2. The second is cancelled and must leave it
    // there.
    clsCommonDialog dialog(scripted(seen, {{narc, 2}, {QString(), 1}}));
    ASSERT_EQ(dialog.ShowOpen(&owner, QStringLiteral("t"), dir.path(), filter, 0), narc);
    EXPECT_EQ(dialog.FilterIndex(), 2);

    EXPECT_EQ(dialog.ShowOpen(&owner, QStringLiteral("t"), QString(), filter, 0), QString());
    EXPECT_EQ(dialog.FilterIndex(), 2);
    // Proves that the second call showed a dialog and did not return empty without one.
    EXPECT_EQ(seen.runs, 2);
}

TEST_F(CommonDialogTest, ShowOpenStartsInTheGivenFolderElseBesideTheLastFile)
{
    const QString sub = dir.filePath(QStringLiteral("sub"));
    Seen seen;
    // The first call starts in sub but answers with a file one level up. The later calls can
    // therefore tell the folder of the chosen file from the folder that was passed in.
    clsCommonDialog dialog(scripted(seen, {{narc, 0}, {QString(), 0}, {QString(), 0}}));

    dialog.ShowOpen(&owner, QStringLiteral("t"), sub, QString(), 0);
    EXPECT_EQ(seen.directory, QDir(sub).absolutePath());

    // No folder given: the folder of the file the object opened last.
    dialog.ShowOpen(&owner, QStringLiteral("t"), QString(), QString(), 0);
    EXPECT_EQ(seen.directory, QDir(dir.path()).absolutePath());

    // The cancelled call above did not forget it.
    dialog.ShowOpen(&owner, QStringLiteral("t"), QString(), QString(), 0);
    EXPECT_EQ(seen.directory, QDir(dir.path()).absolutePath());
}

TEST_F(CommonDialogTest, ShowSaveAddsTheDefaultSuffixAndAsksOnlyWhenFlagged)
{
    Seen seen;
    const QString target = dir.filePath(QStringLiteral("palette.gpl"));
    clsCommonDialog dialog(answering(seen, target));
    EXPECT_EQ(dialog.ShowSave(&owner, QStringLiteral("Save"), QStringLiteral("palette"), dir.path(),
                              QStringLiteral("Palettes|*.gpl"), 0),
              target);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    // No argument names an extension, so gpl has to come from the filter's pattern.
    EXPECT_EQ(seen.defaultSuffix, QStringLiteral("gpl"));
    EXPECT_FALSE(seen.confirmsOverwrite);
    EXPECT_EQ(dialog.FilterIndex(), 1);

    // The same object and record are used again: the value was false after the first save, so true
    // can come only from the flag.
    dialog.ShowSave(&owner, QStringLiteral("Save"), QString(), dir.path(),
                    QStringLiteral("Palettes|*.gpl"), DialogFlags::kOverwritePrompt);
    EXPECT_TRUE(seen.confirmsOverwrite);
}

TEST_F(CommonDialogTest, ModuleDialogsShareTheirRecordAcrossCalls)
{
    // The caller owns this record and passes it to each call; it carries the chosen filter entry
    // from one dialog to the next.
    mCommonDialog::DialogRecord record;
    const QString filter = QStringLiteral("Bitmaps|*.bmp|Icons|*.ico");
    const QString picture = dir.filePath(QStringLiteral("tab.ico"));

    Seen first;
    EXPECT_EQ(mCommonDialog::ShowOpenDialog(record, QStringLiteral("Load Picture"), filter,
                                            QStringLiteral("*.*"), answering(first, picture, 2)),
              picture);
    EXPECT_EQ(first.title, QStringLiteral("Load Picture"));
    EXPECT_FALSE(first.hasParent);
    // The extension "*.*" names no particular type and leaves the dialog without a default suffix.
    EXPECT_EQ(first.defaultSuffix, QString());
    EXPECT_EQ(record.filterIndex, 2);

    // The next dialog starts on the entry chosen last; a cancel returns empty and keeps it.
    Seen second;
    EXPECT_EQ(mCommonDialog::ShowOpenDialog(record, QStringLiteral("Load Picture"), filter,
                                            QStringLiteral("*.*"), answering(second, QString())),
              QString());
    EXPECT_EQ(second.selectedNameFilter, QStringLiteral("Icons (*.ico)"));
    EXPECT_EQ(record.filterIndex, 2);

    Seen save;
    const QString target = dir.filePath(QStringLiteral("out.bmp"));
    // The title comes after the filter and the extension here, but before them in ShowOpenDialog.
    // All three are strings, so a mix-up would compile.
    EXPECT_EQ(mCommonDialog::ShowSaveDialog(record, filter, QStringLiteral("bmp"),
                                            QStringLiteral("Save Picture"),
                                            answering(save, target)),
              target);
    EXPECT_EQ(save.acceptMode, QFileDialog::AcceptSave);
    EXPECT_FALSE(save.confirmsOverwrite);
    // The suffix follows the argument, although the record came into this call on the Icons entry.
    EXPECT_EQ(save.defaultSuffix, QStringLiteral("bmp"));
}

} // namespace
} // namespace morvane
