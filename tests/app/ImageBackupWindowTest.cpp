// The copy of a cartridge image the window offers to keep before its first write into it,
// and saves through an image that change only the saved record's bytes.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "data/SpeciesSource.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <filesystem>

namespace morvane::test {
namespace {

namespace fs = std::filesystem;

class ImageBackupWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        image = writeImage(game(GameId::Platinum));
        original = readAll(file("game.nds"));
        const SourceResolution found = resolveSource(image.toStdString());
        ASSERT_TRUE(found.source);
        bulbasaurAt = found.source->recordPosition(1);
    }

    // Opens the image (or, after createWindow, again), loads Bulbasaur and types an HP.
    void loadAndEdit(const char* hp)
    {
        openNarc(image);
        clickSpecies(0);
        QLineEdit* box = window->picMain->txtBASE[0];
        clearByKeyboard(box);
        QTest::keyClicks(box, QString::fromLatin1(hp));
        ASSERT_EQ(box->text(), QString::fromLatin1(hp));
    }

    int backupQuestions() const
    {
        int count = 0;
        for (const MessageLog::Entry& entry : messages.entries)
            count += entry.choices.contains(QStringLiteral("&Keep a Copy")) ? 1 : 0;
        return count;
    }

    // The image as it was, with Bulbasaur's HP byte changed.
    std::vector<std::uint8_t> originalWithHp(std::uint8_t hp) const
    {
        std::vector<std::uint8_t> expected = original;
        expected[std::size_t(bulbasaurAt)] = hp;
        return expected;
    }

    fs::path backup() const { return file("game.nds.bak"); }

    QString image;
    std::vector<std::uint8_t> original;
    std::int64_t bulbasaurAt = 0;
};

TEST_F(ImageBackupWindowTest, KeepingACopyAsksOnceAndCopiesTheImageAsItWas)
{
    messages.choiceAnswer = 0; // Keep a Copy
    loadAndEdit("99");
    window->mnuSave->trigger();
    ASSERT_EQ(backupQuestions(), 1);
    const MessageLog::Entry& asked = messages.entries.back();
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
    EXPECT_EQ(readAll(backup()), original);
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(66));
    EXPECT_EQ(messages.entries.size(), 1u);
}

TEST_F(ImageBackupWindowTest, NoCopyIsAlsoRemembered)
{
    messages.choiceAnswer = 1; // Don't Keep a Copy
    loadAndEdit("99");
    window->mnuSave->trigger();
    createWindow();
    loadAndEdit("98");
    window->mnuSave->trigger();
    EXPECT_EQ(backupQuestions(), 1);
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(98));
}

TEST_F(ImageBackupWindowTest, CancelWritesNothingAndAsksAgain)
{
    messages.choiceAnswer = std::nullopt;
    loadAndEdit("99");
    window->mnuSave->trigger();
    EXPECT_EQ(readAll(file("game.nds")), original);
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("not saved")));

    messages.choiceAnswer = 0;
    window->mnuSave->trigger();
    EXPECT_EQ(backupQuestions(), 2);
    EXPECT_EQ(readAll(backup()), original);
    EXPECT_EQ(readAll(file("game.nds")), originalWithHp(99));
}

TEST_F(ImageBackupWindowTest, AnotherFileOfTheCopysNameIsNeverReplaced)
{
    const std::vector<std::uint8_t> theirs = {1, 2, 3, 4};
    writeBytes(backup(), theirs);
    messages.choiceAnswer = 0;
    loadAndEdit("99");
    window->mnuSave->trigger();
    ASSERT_EQ(messages.entries.size(), 2u);
    const MessageLog::Entry& said = messages.entries[1];
    EXPECT_EQ(said.icon, Messenger::Icon::Error);
    EXPECT_TRUE(said.text.contains(QString::fromStdString(backup().string())));
    EXPECT_TRUE(said.text.contains(QStringLiteral("Nothing was written")));
    EXPECT_EQ(readAll(backup()), theirs);
    EXPECT_EQ(readAll(file("game.nds")), original);
    EXPECT_TRUE(window->isWindowModified());
    // No temporary copy is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 3) << "the image, the other file and the settings";
}

TEST_F(ImageBackupWindowTest, ALinkInTheCopysPlaceIsNeitherFollowedNorTakenForACopy)
{
    struct Case
    {
        const char* target; // what the link in the copy's place points to
        QString says;
    };
    // A link to nowhere is not followed; one to the image itself holds its bytes, but no copy.
    for (const Case& c : {Case{"elsewhere.nds", QStringLiteral("Nothing was written")},
                          Case{"game.nds", QStringLiteral("the image itself")}}) {
        fs::create_symlink(file(c.target), backup());
        messages.entries.clear();
        messages.choiceAnswer = 0;
        loadAndEdit("99");
        window->mnuSave->trigger();
        ASSERT_EQ(messages.entries.size(), 2u) << c.target;
        EXPECT_EQ(messages.entries[1].icon, Messenger::Icon::Error);
        EXPECT_TRUE(messages.entries[1].text.contains(c.says))
            << messages.entries[1].text.toStdString();
        EXPECT_TRUE(messages.entries[1].text.contains(QStringLiteral("Nothing was written")));
        EXPECT_TRUE(fs::is_symlink(backup()));
        EXPECT_FALSE(fs::exists(file("elsewhere.nds")));
        EXPECT_EQ(readAll(file("game.nds")), original);
        fs::remove(backup());
    }
}

TEST_F(ImageBackupWindowTest, ACopyThatIsThereAlreadyServes)
{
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
    openNarc(writeArchive({{1, sampleRecord()}}));
    clickSpecies(0);
    clearByKeyboard(window->picMain->txtBASE[0]);
    QTest::keyClicks(window->picMain->txtBASE[0], QStringLiteral("99"));
    window->mnuSave->trigger();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(readRecord(file("personal.narc"), 1)[0], 99);
    EXPECT_FALSE(fs::exists(file("personal.narc.bak")));
}

} // namespace
} // namespace morvane::test
