// The window's save into a file that another program changed, its notice of such changes, and
// a file it can only show.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "app/frmSpeciesTable.h"
#include "data/DataFile.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace morvane::test {
namespace {

namespace fs = std::filesystem;

// The sample record with one byte replaced. Byte 0 is the HP, so changed(0, 99) is what a save
// after loadAndEdit() should leave in the file.
RecordBytes changed(int offset, std::uint8_t value)
{
    RecordBytes r = sampleRecord();
    r[static_cast<std::size_t>(offset)] = value;
    return r;
}

class SafeSaveWindowTest : public WindowTest
{
protected:
    // Opens a file holding Bulbasaur, loads it and types a new HP.
    void loadAndEdit()
    {
        path = writeArchive({{1, sampleRecord()}});
        openNarc(path);
        clickSpecies(0);
        QLineEdit* hp = window->picMain->txtBASE[0];
        // Without this the typed digits would join the 45 already in the field.
        clearByKeyboard(hp);
        QTest::keyClicks(hp, QStringLiteral("99"));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(hp->text(), QStringLiteral("99"));
    }

    QString path;
};

TEST_F(SafeSaveWindowTest, AChangedRecordIsOverwrittenOnlyAfterYes)
{
    loadAndEdit();
    // The other program changes byte 1 while the user edited byte 0. The two edits do not overlap,
    // yet the save must ask, because they are in the same record.
    const RecordBytes theirs = changed(1, 7);
    writeNarc(file("personal.narc"), {{1, theirs}});

    window->mnuSave->trigger(); // the question's default answer is No
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.entries[0].question);
    EXPECT_TRUE(
        messages.entries[0].text.endsWith(QStringLiteral("Overwrite the other program's change?")));
    EXPECT_EQ(readRecord(file("personal.narc"), 1), theirs) << "No keeps the other change";

    messages.answerYes = true;
    window->mnuSave->trigger();
    EXPECT_EQ(messages.entries.size(), 2u);
    // The whole record is written, not just the edited byte: byte 1 is back at the sample's value
    // and the other program's 7 is gone.
    EXPECT_EQ(readRecord(file("personal.narc"), 1), changed(0, 99));
}

TEST_F(SafeSaveWindowTest, AReplacedOrCutFileIsRefused)
{
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> changes = {
        {"replaced",
         [](const fs::path& f) {
             // The new file holds the same record as the one loaded, so comparing the record alone
             // would not reveal the change. The rename puts a different file under the old name.
             writeNarc(f.string() + ".new", {{1, sampleRecord()}});
             fs::rename(f.string() + ".new", f);
         }},
        {"cut", [](const fs::path& f) { fs::resize_file(f, 4104 + 30); }},
    };
    for (const auto& [name, change] : changes) {
        // A refused save leaves the edits unsaved, so opening the file again in the second round
        // raises the question about them.
        messages.saveAnswer = AskUser::SaveAnswer::Discard; // the edits of the case before
        loadAndEdit();
        // Drops anything recorded while loading, so that the count below covers the save alone.
        messages.entries.clear();
        change(file("personal.narc"));
        // Taken after the change and before the save, so equal bytes afterwards mean that the
        // refused save wrote nothing.
        const auto before = readAll(file("personal.narc"));
        window->mnuSave->trigger();
        ASSERT_EQ(messages.entries.size(), 1u) << name;
        EXPECT_FALSE(messages.entries[0].question) << name;
        EXPECT_EQ(messages.entries[0].icon, AskUser::Icon::Error) << name;
        EXPECT_TRUE(messages.entries[0].text.contains(QStringLiteral("nothing was written")))
            << messages.entries[0].text.toStdString();
        EXPECT_EQ(readAll(file("personal.narc")), before) << name;
    }
}

TEST_F(SafeSaveWindowTest, AChangeOnDiskIsToldInTheStatusBarButNotItsOwnSave)
{
    loadAndEdit();
    window->mnuSave->trigger();
    // Checking at once could pass merely because the notice had not arrived yet.
    QTest::qWait(200); // the watcher's notice of the window's own save comes and goes
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Saved Bulbasaur to personal.narc"));

    writeNarc(file("personal.narc"), {{1, changed(2, 3)}});
    // The notice comes through the event loop at a time the test cannot know, so the condition is
    // polled for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        window->statusBar()->currentMessage().contains(QStringLiteral("changed on disk")), 5000);
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(path));
}

TEST_F(SafeSaveWindowTest, AFileThatCannotBeWrittenIsOpenedForViewing)
{
    path = writeArchive({{1, sampleRecord()}});
    // The open for writing fails as on a read-only file system (root may write any file).
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Open, 1, 0, EROFS});
    openNarc(path);
    // Lifted straight after opening. The checks below therefore show that the window remembers the
    // file as read-only, not that later opens fail.
    detail::setFaultPlan(std::nullopt);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Read-only: cannot open for writing: Read-only file system. The "
                             "species can be viewed, not saved."));
    clickSpecies(0);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur (read-only)"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("45"));
    EXPECT_FALSE(window->mnuSave->isEnabled());
    // No save of any kind is offered, in either window, and its shortcut asks nothing.
    EXPECT_FALSE(window->mnuSaveAll->isEnabled());
    window->mnuSpeciesTable->trigger();
    // Stops here if there is no table window, since the next lines use the pointer.
    ASSERT_NE(window->speciesTableWindow(), nullptr);
    EXPECT_FALSE(window->speciesTableWindow()->mnuSaveAll->isEnabled());
    // Called directly, because triggering a disabled action does nothing and would leave saveAll()
    // itself untested.
    EXPECT_FALSE(window->saveAll());
    EXPECT_TRUE(messages.entries.empty()) << "no backup question, no failure box";
    EXPECT_TRUE(window->mnuBackUpNow->isEnabled()) << "a copy of it can still be kept";

    // A file that can be written brings the saves back.
    openNarc(writeArchive({{1, sampleRecord()}}, "other.narc"));
    ASSERT_TRUE(window->NarcPath().endsWith(QStringLiteral("other.narc")));
    EXPECT_TRUE(window->mnuSaveAll->isEnabled());
    // The table window opened earlier is still the same one, so its command has to follow the
    // change of file.
    EXPECT_TRUE(window->speciesTableWindow()->mnuSaveAll->isEnabled());
}

// A plain open of a FIFO for reading blocks until some program opens it for writing. Nothing does
// so here, so a window that tried it would hang the test.
TEST_F(SafeSaveWindowTest, AFifoIsRefusedWithoutWaiting)
{
    const fs::path fifo = file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    openNarc(QString::fromStdString(fifo.string()));
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_FALSE(messages.entries[0].question) << "not even asked to open it anyway";
    EXPECT_TRUE(messages.entries[0].text.endsWith(QStringLiteral("it is a FIFO (named pipe)")))
        << messages.entries[0].text.toStdString();
    EXPECT_TRUE(window->NarcPath().isEmpty());
}

} // namespace
} // namespace morvane::test
