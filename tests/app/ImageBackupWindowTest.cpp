// The copy of a cartridge image the window offers to keep before its first write into it,
// and saves through an image that change only the saved record's bytes.
#include "GameImages.h"
#include "ImageWindowFixture.h"
#include "data/DataFile.h"
#include "data/SpeciesSource.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <filesystem>

namespace morvane::test {
namespace {

namespace fs = std::filesystem;

// Follows an edited HP value from the window into a cartridge image and checks what the image then
// holds and what became of the copy beside it. Tests load Bulbasaur, type a value and trigger
// mnuSave; messages supplies the answers and logs the questions, so its entries show what was
// asked. Expected images are the original bytes with one byte changed at bulbasaurAt, which SetUp
// finds. An answer can outlast the window, so cases that need the first question again delete
// settings.ini and then create a new window.
class ImageBackupWindowTest : public ImageWindowTest
{
protected:
    void SetUp() override
    {
        ImageWindowTest::SetUp();
        // The base SetUp has to run first, as it provides the image resolved here. The position is
        // asked of the source and not written down as a number, so it follows the layout of the
        // generated image.
        const SourceResolution found = resolveSource(image.toStdString());
        ASSERT_TRUE(found.source);
        bulbasaurAt = found.source->recordPosition(1);
    }

    // Opens the image (or, after createWindow, again), loads Bulbasaur and types an HP.
    void loadAndEdit(const char* hp)
    {
        openAndTypeHp(QString::fromLatin1(hp));
        // Reading the field back makes sure the value arrived as typed, before a save is judged by
        // it.
        ASSERT_EQ(window->picMain->txtBASE[0]->text(), QString::fromLatin1(hp));
    }

    int backupQuestions() const
    {
        // A question is recognised by its exact button text, so the follow-up question with "Keep
        // the Copy Elsewhere" is not counted.
        int count = 0;
        for (const AskLog::Entry& entry : messages.entries)
            count += entry.choices.contains(QStringLiteral("&Keep a Copy")) ? 1 : 0;
        return count;
    }

    // The image as it was, with Bulbasaur's HP byte changed.
    std::vector<std::uint8_t> originalWithHp(std::uint8_t hp) const
    {
        // HP is the first byte of a record, so the record's position needs no further offset.
        // Comparing whole files with this result also catches a stray write elsewhere or a changed
        // size.
        std::vector<std::uint8_t> expected = original;
        expected[std::size_t(bulbasaurAt)] = hp;
        return expected;
    }

    // Offset of Bulbasaur's record from the start of the image file, used as an index into
    // original.
    std::int64_t bulbasaurAt = 0;
};

TEST_F(ImageBackupWindowTest, KeepingACopyAsksOnceAndCopiesTheImageAsItWas)
{
    messages.choiceAnswer = 0; // Keep a Copy
    loadAndEdit("99");
    window->mnuSave->trigger();
    ASSERT_EQ(backupQuestions(), 1);
    const AskLog::Entry& asked = messages.entries.back();
    EXPECT_TRUE(asked.text.contains(image));
    EXPECT_TRUE(asked.text.contains(QStringLiteral("game.nds.bak")));
    EXPECT_EQ(asked.defaultChoice, 0);
    ASSERT_TRUE(fs::exists(backup()));
    EXPECT_EQ(readAll(backup()), original);
    // Only the record's own byte changed, the image kept its size.
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(99));
    EXPECT_FALSE(window->isWindowModified());

    // The next save neither asks nor touches the copy; nor does another window's.
    clearByKeyboard(window->picMain->txtBASE[0]);
    QTest::keyClicks(window->picMain->txtBASE[0], QStringLiteral("77"));
    window->mnuSave->trigger();
    createWindow();
    loadAndEdit("66");
    window->mnuSave->trigger();
    EXPECT_EQ(backupQuestions(), 1);
    // 99, 77 and 66 have been saved by now. A copy renewed by a later save would hold 99 or 77 in
    // the HP byte instead of the original value.
    EXPECT_EQ(readAll(backup()), original);
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(66));
    EXPECT_EQ(messages.entries.size(), 1u);
}

TEST_F(ImageBackupWindowTest, NoCopyIsAlsoRemembered)
{
    messages.choiceAnswer = 1; // Don't Keep a Copy
    loadAndEdit("99");
    window->mnuSave->trigger();
    // The refusal has to hold in a second window too, which saves 98 without a question.
    createWindow();
    loadAndEdit("98");
    window->mnuSave->trigger();
    EXPECT_EQ(backupQuestions(), 1);
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(98));
}

TEST_F(ImageBackupWindowTest, CancelWritesNothingAndAsksAgain)
{
    // No value stands for a dismissed question. Unlike "Don't Keep a Copy" it is not remembered,
    // so the second save below asks again and the count reaches 2.
    messages.choiceAnswer = std::nullopt;
    loadAndEdit("99");
    window->mnuSave->trigger();
    EXPECT_EQ(readAll(file("game.nds")), original);
    EXPECT_FALSE(fs::exists(backup()));
    // The edit stays pending, which lets the same window save 99 later without typing it again.
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("not saved")));

    messages.choiceAnswer = 0;
    window->mnuSave->trigger();
    EXPECT_EQ(backupQuestions(), 2);
    EXPECT_EQ(readAll(backup()), original);
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(99));
}

TEST_F(ImageBackupWindowTest, AFileInTheCopysPlaceIsNeverReplacedAndTheUserHasAWayOut)
{
    // Four bytes that cannot pass for a cartridge image, so the file in the copy's place is
    // neither accepted as a copy nor overwritten.
    const std::vector<std::uint8_t> theirs = {1, 2, 3, 4};
    const fs::path copies = file("copies");
    fs::create_directory(copies);
    // The first question is answered with 0 in each case; the cases differ in what follows. wayOut
    // picks from the second question's two choices, 0 for another folder and 1 for no copy, and no
    // value dismisses it.
    const struct
    {
        const char* what;
        std::optional<int> wayOut; // the second question's answer
        // Left empty when the chooser is not reached or is to be cancelled; no answer is queued
        // for it then.
        QString folder;            // the folder chooser's
        bool written;
        const char* copyIn; // where the copy is then, or nullptr
    } cases[] = {
        {"cancelled", std::nullopt, {}, false, nullptr},
        {"another folder, cancelled there", 0, {}, false, nullptr},
        {"without a copy", 1, {}, true, nullptr},
        {"in another folder", 0, QString::fromStdString(copies.string()), true, "copies"},
    };
    for (const auto& c : cases) {
        // Each case starts from the same state: original image, foreign file in place, no copy in
        // the other folder and no remembered answer. The settings go before the window is created,
        // so that it starts without them.
        writeBytes(file("game.nds"), original);
        writeBytes(backup(), theirs);
        fs::remove_all(copies / "game.nds.bak");
        fs::remove(file("settings.ini"));
        createWindow();
        messages.entries.clear();
        // One answer for each question, in the order they are asked.
        messages.choiceAnswers = {0, c.wayOut};
        if (!c.folder.isEmpty())
            folderAnswers.push_back(c.folder);
        loadAndEdit("99");
        window->mnuSave->trigger();
        ASSERT_EQ(messages.entries.size(), 2u) << c.what;
        const AskLog::Entry& asked = messages.entries[1];
        EXPECT_TRUE(asked.text.contains(QStringLiteral("is not a cartridge image")))
            << asked.text.toStdString();
        EXPECT_EQ(asked.choices, (QStringList{QStringLiteral("Keep the Copy &Elsewhere\u2026"),
                                              QStringLiteral("&Save Without a Copy")}));
        EXPECT_EQ(readAll(backup()), theirs) << c.what;
        EXPECT_EQ(readAll(file("game.nds")), c.written ? originalWithHp(99) : original) << c.what;
        EXPECT_EQ(window->isWindowModified(), !c.written) << c.what;
        if (c.copyIn != nullptr)
            EXPECT_EQ(readAll(file(c.copyIn) / "game.nds.bak"), original) << c.what;
        else
            EXPECT_FALSE(fs::exists(copies / "game.nds.bak")) << c.what;
        // Only names with a leading dot are looked for, so game.nds and game.nds.bak in the same
        // folder do not count.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".game.nds"))
                << c.what << ": a temporary copy was left";
        // The next save asks nothing more: the answer holds (for the session when no copy).
        if (c.written) {
            clearByKeyboard(window->picMain->txtBASE[0]);
            QTest::keyClicks(window->picMain->txtBASE[0], QStringLiteral("77"));
            window->mnuSave->trigger();
            EXPECT_EQ(messages.entries.size(), 2u) << c.what;
            EXPECT_EQ(readAll(file("game.nds")), originalWithHp(77)) << c.what;
        }
    }
}

TEST_F(ImageBackupWindowTest, ABackupOfTheSameGameIsKeptAndOneOfAnotherIsRefused)
{
    struct Case
    {
        const char* what;
        GameId game;
        int members;
        bool kept;
        QString said;
    };
    // A backup need not equal the image: the Platinum one with 500 members is kept and named in
    // the status bar. The HeartGold one leads to a second question, dismissed here, so nothing is
    // written.
    for (const Case& c : {Case{"an earlier stage of this game", GameId::Platinum, 500, true,
                               QStringLiteral("keeping the existing backup game.nds.bak (from ")},
                          Case{"another game", GameId::HeartGold, 0, false,
                               QStringLiteral("is an image of another game")}}) {
        writeBytes(file("game.nds"), original);
        fs::remove(file("settings.ini"));
        gameImage(game(c.game), c.members).write(backup());
        const std::vector<std::uint8_t> theirs = readAll(backup());
        createWindow();
        messages.entries.clear();
        // The second answer is used only in the refused case; a backup that is kept ends with the
        // first question.
        messages.choiceAnswers = {0, std::nullopt};
        loadAndEdit("99");
        window->mnuSave->trigger();
        EXPECT_EQ(readAll(backup()), theirs) << c.what;
        if (c.kept) {
            EXPECT_EQ(messages.entries.size(), 1u) << c.what;
            EXPECT_EQ(readAll(file("game.nds")), originalWithHp(99)) << c.what;
            EXPECT_TRUE(window->statusBar()->currentMessage().contains(c.said))
                << window->statusBar()->currentMessage().toStdString();
            // Said once: the next save is told as any other.
            clearByKeyboard(window->picMain->txtBASE[0]);
            QTest::keyClicks(window->picMain->txtBASE[0], QStringLiteral("77"));
            window->mnuSave->trigger();
            EXPECT_FALSE(window->statusBar()->currentMessage().contains(c.said));
        } else {
            ASSERT_EQ(messages.entries.size(), 2u) << c.what;
            EXPECT_TRUE(messages.entries[1].text.contains(c.said))
                << messages.entries[1].text.toStdString();
            EXPECT_EQ(readAll(file("game.nds")), original) << c.what;
        }
        fs::remove(backup());
    }
}

TEST_F(ImageBackupWindowTest, ACopyThatCannotBeMadeTellsTheSystemsReason)
{
    messages.choiceAnswers = {0, std::nullopt};
    loadAndEdit("99");
    // The disk fills up while the copy is written.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Write, 1, 10, ENOSPC});
    window->mnuSave->trigger();
    // Lifted before the checks, as the plan is not tied to the window and would otherwise stay in
    // force after the save.
    detail::setFaultPlan(std::nullopt);
    ASSERT_EQ(messages.entries.size(), 2u);
    EXPECT_TRUE(messages.entries[1].text.contains(QStringLiteral("No space left on device")))
        << messages.entries[1].text.toStdString();
    EXPECT_FALSE(messages.entries[1].text.contains(QStringLiteral("Unknown error")));
    // The part written before the disk was full must not stay behind under the backup's name,
    // where it could pass for a whole copy.
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_EQ(readAll(file("game.nds")), original);
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(ImageBackupWindowTest, TheCopyKeepsTheImagesModeAndIsMadeOnlyOfTheFileOpened)
{
    // The mode is set explicitly, to 0644, so the comparison does not depend on the umask the
    // tests run under.
    fs::permissions(file("game.nds"), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_read);
    messages.choiceAnswer = 0;
    loadAndEdit("99");
    window->mnuSave->trigger();
    EXPECT_EQ(fs::status(backup()).permissions(), fs::status(file("game.nds")).permissions());

    // An image cut short after it was opened: no copy of it, and nothing written.
    fs::remove(backup());
    fs::remove(file("settings.ini"));
    writeBytes(file("game.nds"), original);
    createWindow();
    messages.entries.clear();
    loadAndEdit("98");
    // Halved after loading, so the window holds an edit for a file that has changed beneath it.
    // The standing answer is still to keep a copy, yet neither a copy nor a write may follow.
    fs::resize_file(file("game.nds"), original.size() / 2);
    window->mnuSave->trigger();
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_EQ(fs::file_size(file("game.nds")), original.size() / 2);
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(ImageBackupWindowTest, BackUpNowKeepsAFurtherCopyUnderANewNameEachTime)
{
    EXPECT_FALSE(window->mnuBackUpNow->isEnabled());
    openNarc(image);
    ASSERT_TRUE(window->mnuBackUpNow->isEnabled());
    // Two copies in direct succession: the second needs a name of its own even if hardly any time
    // has passed.
    window->mnuBackUpNow->trigger();
    window->mnuBackUpNow->trigger();
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // The name game.nds.bak would match this pattern as well, since its last dot serves both
        // ends; the separate check below rules out that it is one of the two.
        if (name.starts_with("game.nds.") && name.ends_with(".bak")) {
            copies.push_back(name);
            EXPECT_EQ(readAll(entry.path()), original) << name;
        }
    }
    EXPECT_EQ(copies.size(), 2u);
    EXPECT_FALSE(fs::exists(backup())) << "the backup before the first save is another copy";
    EXPECT_TRUE(
        window->statusBar()->currentMessage().startsWith(QStringLiteral("Copied game.nds to ")))
        << window->statusBar()->currentMessage().toStdString();
    // Copies made by hand come without a question.
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ImageBackupWindowTest, ALinkInTheCopysPlaceIsNeitherFollowedNorTakenForACopy)
{
    struct Case
    {
        const char* target; // what the link in the copy's place points to
        QString says;
    };
    // A link to nowhere is not followed; one to the image itself holds its bytes, but no copy.
    for (const Case& c : {Case{"elsewhere.nds", QStringLiteral("is a symbolic link")},
                          Case{"game.nds", QStringLiteral("itself (a link to it)")}}) {
        // The first link's target does not exist. fs::exists follows links and would call the
        // place free, so the link itself has to be noticed.
        fs::create_symlink(file(c.target), backup());
        messages.entries.clear();
        messages.choiceAnswers = {0, std::nullopt};
        loadAndEdit("99");
        window->mnuSave->trigger();
        ASSERT_EQ(messages.entries.size(), 2u) << c.target;
        EXPECT_TRUE(messages.entries[1].text.contains(c.says))
            << messages.entries[1].text.toStdString();
        EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("not saved")));
        EXPECT_TRUE(fs::is_symlink(backup()));
        // A copy written through the link would have created this file.
        EXPECT_FALSE(fs::exists(file("elsewhere.nds")));
        EXPECT_EQ(readAll(file("game.nds")), original);
        // Removes the link and not what it points to, so game.nds survives the second case as
        // well.
        fs::remove(backup());
    }
}

TEST_F(ImageBackupWindowTest, ACopyThatIsThereAlreadyServes)
{
    // An identical copy is in place beforehand. The answer to keep one is then met without the
    // second question that a foreign file brings.
    writeBytes(backup(), original);
    messages.choiceAnswer = 0;
    loadAndEdit("99");
    window->mnuSave->trigger();
    EXPECT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(readAll(backup()), original);
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(99));
}

TEST_F(ImageBackupWindowTest, ALoneSpeciesFileIsSavedWithoutTheQuestion)
{
    // A bare archive and no cartridge image: the save goes straight through, with neither a
    // question nor a .bak file.
    openNarc(writeArchive({{1, sampleRecord()}}));
    clickSpecies(0);
    clearByKeyboard(window->picMain->txtBASE[0]);
    QTest::keyClicks(window->picMain->txtBASE[0], QStringLiteral("99"));
    window->mnuSave->trigger();
    EXPECT_TRUE(messages.entries.empty());
    // Read back from the file itself, as byte 0 of record 1, to show that the save did take place.
    EXPECT_EQ(readRecord(file("personal.narc"), 1)[0], 99);
    EXPECT_FALSE(fs::exists(file("personal.narc.bak")));
}

} // namespace
} // namespace morvane::test
