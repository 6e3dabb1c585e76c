// The main window's fourth tab: the loaded species' level-up list from the image's level-up
// file, following the species shown; its edits are steps of the document, saved with Save All.
#include "GameImages.h"
#include "LevelUpFixture.h"
#include "NarcFixture.h"
#include "WindowFixture.h"
#include "app/LevelUpPage.h"
#include "data/CompanionFiles.h"
#include "data/LevelUpSave.h"
#include "tabstrip/xpBrennTab.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

namespace morvane::test {
namespace {

class LevelUpWindowTest : public WindowTest
{
protected:
    // Opens a Platinum image with the test support's level-up file, shows the species and
    // the page.
    LevelUpPage* openOnThePage(const QString& species)
    {
        return openOnThePage(species, levelUpMembers(g));
    }
    // The same with these members in the level-up file.
    LevelUpPage* openOnThePage(const QString& species,
                               const std::vector<std::vector<std::uint8_t>>& members)
    {
        gameImage(g)
            .file(std::string(companionGamePath(g, CompanionKind::LevelUpMoves)),
                  levelUpFixtureArchive(members))
            .write(file("pt.nds"));
        openNarc(QString::fromStdString(file("pt.nds").string()));
        clickSpecies(species);
        window->xpTabs->setSelectedTab(4);
        return window->picLVL;
    }

    const Game& g = game(GameId::Platinum);
};

TEST_F(LevelUpWindowTest, ShowsTheLoadedSpeciesList)
{
    LevelUpPage* page = openOnThePage(QStringLiteral("Bulbasaur"));
    ASSERT_TRUE(page->isVisible());
    ASSERT_TRUE(page->shownList().has_value()) << page->lblWarnings->text().toStdString();
    EXPECT_FALSE(page->isReadOnly());
    EXPECT_EQ(page->shownList()->entries, levelUpEntries(g, 1));
    EXPECT_EQ(page->lstMoves->topLevelItem(0)->text(2), QStringLiteral("Tackle"));
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("14 of 20"));

    // Another species shows its own list, the page staying in front.
    clickSpecies(QStringLiteral("Squirtle"));
    EXPECT_EQ(page->shownRecord(), kOutOfOrderRecord);
    EXPECT_EQ(page->shownList()->entries, levelUpEntries(g, kOutOfOrderRecord));
    EXPECT_NE(page->lblWarnings->text().indexOf(QStringLiteral("out of level order")), -1);
}

// A change of the document made elsewhere (the species table, an import) shows on the page.
TEST_F(LevelUpWindowTest, ThePageFollowsTheDocument)
{
    LevelUpPage* page = openOnThePage(QStringLiteral("Bulbasaur"));
    const std::vector<LevelUpEntry> other{{1, 33}, {5, 89}};
    window->pendingRecords().setLevelUpList(1, other, "Level-up moves of Bulbasaur");
    EXPECT_EQ(page->shownList()->entries, other);
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("2 of 20"));
    EXPECT_TRUE(window->isWindowModified());
    window->undoStep();
    EXPECT_EQ(page->shownList()->entries, levelUpEntries(g, 1));

    // Another species' list changing leaves the page as it is.
    window->pendingRecords().setLevelUpList(2, other, "Level-up moves of Ivysaur");
    EXPECT_EQ(page->shownList()->entries, levelUpEntries(g, 1));
}

// Adds a move the way the user does: a level, a move typed, Add.
void addMove(LevelUpPage& page, int level, const QString& move)
{
    page.spnLevel->setValue(level);
    page.cboMove->setEditText(move);
    page.cmdAdd->click();
}

TEST_F(LevelUpWindowTest, AnEditIsOneStepAndSaveAllWritesOnlyThatList)
{
    LevelUpPage* page = openOnThePage(QStringLiteral("Bulbasaur"));
    const std::vector<std::uint8_t> original = readAll(file("pt.nds"));
    EXPECT_FALSE(window->isWindowModified());

    addMove(*page, 40, QStringLiteral("Earthquake"));
    std::vector<LevelUpEntry> want = levelUpEntries(g, 1);
    want.push_back({40, 89});
    ASSERT_TRUE(page->shownList().has_value());
    EXPECT_EQ(page->shownList()->entries, want);
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("15 of 20"));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_NE(window->mnuUndo->text().indexOf(QStringLiteral("Level-up moves of Bulbasaur")), -1)
        << window->mnuUndo->text().toStdString();

    window->mnuUndo->trigger();
    EXPECT_EQ(page->shownList()->entries, levelUpEntries(g, 1));
    EXPECT_FALSE(window->isWindowModified());
    window->mnuRedo->trigger();
    EXPECT_EQ(page->shownList()->entries, want);

    messages.choiceAnswer = 1; // no copy of the image
    window->mnuSaveAll->trigger();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_NE(window->statusBar()->currentMessage().indexOf(QStringLiteral("Saved 1 species")), -1)
        << window->statusBar()->currentMessage().toStdString();
    // The 15 moves still fit the member's 32 bytes: only they changed, written as the games
    // write a list (the new word, the end marker).
    const std::vector<std::uint8_t> bulbasaur = bytesFromHex(kBulbasaurLevelUp);
    const auto at =
        std::search(original.begin(), original.end(), bulbasaur.begin(), bulbasaur.end());
    ASSERT_NE(at, original.end());
    std::vector<std::uint8_t> expected = original;
    const std::size_t words = std::size_t(at - original.begin()) + 28;
    expected[words] = 0x59;
    expected[words + 1] = 0x50; // Earthquake (89) at level 40
    expected[words + 2] = 0xFF;
    expected[words + 3] = 0xFF;
    EXPECT_EQ(readAll(file("pt.nds")), expected);
    EXPECT_EQ(page->shownList()->entries, want);
}

TEST_F(LevelUpWindowTest, AListThatGrowsIsSavedByMovingTheFileAndSaysSo)
{
    LevelUpPage* page = openOnThePage(QStringLiteral("Bulbasaur"));
    addMove(*page, 40, QStringLiteral("Earthquake"));
    addMove(*page, 45, QStringLiteral("SolarBeam"));
    std::vector<LevelUpEntry> want = levelUpEntries(g, 1);
    want.push_back({40, 89});
    want.push_back({45, 76});
    ASSERT_EQ(page->shownList()->entries, want);

    messages.choiceAnswer = 1;
    window->mnuSaveAll->trigger();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_NE(window->statusBar()->currentMessage().indexOf(QStringLiteral("moved")), -1)
        << window->statusBar()->currentMessage().toStdString();
    // Read back from the file as it is now, every other list as it was.
    const Checked<LevelUpFile> read = readLevelUpFile(window->pendingRecords().source());
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->list(1).entries, want);
    for (const int record : {0, 2, kOutOfOrderRecord, kFullRecord, kRotomRecord})
        EXPECT_EQ(read->list(record).entries, levelUpEntries(g, record)) << record;

    // The page goes on editing the moved file.
    page->selectEntry(0);
    page->cmdRemove->click();
    window->mnuSaveAll->trigger();
    const Checked<LevelUpFile> again = readLevelUpFile(window->pendingRecords().source());
    ASSERT_TRUE(again) << again.reason();
    want.erase(want.begin());
    EXPECT_EQ(again->list(1).entries, want);
}

TEST_F(LevelUpWindowTest, AnotherSpeciesAsksAboutTheListAndSaveWritesIt)
{
    LevelUpPage* page = openOnThePage(QStringLiteral("Bulbasaur"));
    page->selectEntry(1);
    page->cmdRemove->click(); // Growl
    std::vector<LevelUpEntry> want = levelUpEntries(g, 1);
    want.erase(want.begin() + 1);

    messages.saveAnswer = AskUser::SaveAnswer::Cancel;
    clickSpecies(QStringLiteral("Ivysaur"));
    EXPECT_EQ(messages.saveQuestions, 1);
    EXPECT_EQ(window->lstPKMN->currentItem()->text(), QStringLiteral("Bulbasaur"));
    EXPECT_EQ(page->shownList()->entries, want);

    messages.choiceAnswer = 1; // no copy of the image
    ASSERT_TRUE(window->mnuSave->isEnabled());
    window->mnuSave->trigger();
    EXPECT_FALSE(window->isWindowModified());
    const Checked<LevelUpFile> read = readLevelUpFile(window->pendingRecords().source());
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->list(1).entries, want);
    EXPECT_EQ(read->member(1).size(), std::size_t(32)) << "written in place, padded";
    clickSpecies(QStringLiteral("Ivysaur"));
    EXPECT_EQ(messages.saveQuestions, 1) << "nothing left to ask about";
    EXPECT_EQ(page->shownRecord(), 2);
}

// A list read flawed is shown flagged and written only when the user changes it.
TEST_F(LevelUpWindowTest, AFlawedListIsKeptUntilItIsChanged)
{
    std::vector<std::vector<std::uint8_t>> members = levelUpMembers(g);
    members[1] = bytesFromHex("2100f40b"); // Tackle at level 0, move 500 at 5, no end marker
    LevelUpPage* page = openOnThePage(QStringLiteral("Bulbasaur"), members);
    const std::vector<std::uint8_t> original = readAll(file("pt.nds"));
    const std::vector<LevelUpEntry> read{{0, 33}, {5, 500}};
    ASSERT_TRUE(page->shownList().has_value());
    EXPECT_EQ(page->shownList()->entries, read);
    EXPECT_FALSE(page->shownList()->ended);
    EXPECT_FALSE(page->lstMoves->topLevelItem(0)->text(3).isEmpty());
    EXPECT_FALSE(page->lstMoves->topLevelItem(1)->text(3).isEmpty());
    EXPECT_NE(page->lblWarnings->toolTip().indexOf(QStringLiteral("end marker")), -1);
    EXPECT_FALSE(window->isWindowModified());

    messages.choiceAnswer = 1; // no copy of the image
    window->mnuSaveAll->trigger();
    EXPECT_EQ(readAll(file("pt.nds")), original) << "shown, not repaired";

    // The user's change writes the list, as the games end one; the rest stays as it was read.
    addMove(*page, 7, QStringLiteral("Growl"));
    window->mnuSaveAll->trigger();
    EXPECT_FALSE(window->isWindowModified());
    const Checked<LevelUpFile> saved = readLevelUpFile(window->pendingRecords().source());
    ASSERT_TRUE(saved) << saved.reason();
    EXPECT_EQ(saved->list(1).entries, (std::vector<LevelUpEntry>{{0, 33}, {5, 500}, {7, 45}}));
    EXPECT_TRUE(saved->list(1).ended);
    EXPECT_EQ(saved->list(2).entries, levelUpEntries(g, 2));
}

TEST_F(LevelUpWindowTest, A21stMoveIsRefusedWithAMessage)
{
    LevelUpPage* page = openOnThePage(QStringLiteral("Charizard")); // the list of 20
    ASSERT_EQ(page->shownRecord(), kFullRecord);
    EXPECT_FALSE(page->cmdAdd->isEnabled());
    page->addEntry(); // asked anyway (Enter in the move box)
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].text, levelUpLimitReason());
    EXPECT_FALSE(window->isWindowModified());
}

// Without a sound level-up file the page says why and offers nothing; the rest of the window
// works on.
TEST_F(LevelUpWindowTest, AnImageWithoutASoundFileSaysWhy)
{
    struct Case
    {
        const char* what;
        std::optional<std::vector<std::uint8_t>> levelUpFile; // none: the image has no file
    };
    const std::vector<std::uint8_t> notAnArchive(64, 0x41);
    std::vector<std::uint8_t> tooFew =
        levelUpFixtureArchive(std::vector<std::vector<std::uint8_t>>(3, bytesFromHex("2102ffff")));
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"not an archive", notAnArchive},
                          Case{"too few members", tooFew}}) {
        NdsImageBuilder image = gameImage(g);
        if (c.levelUpFile)
            image.file(std::string(companionGamePath(g, CompanionKind::LevelUpMoves)),
                       *c.levelUpFile);
        const std::filesystem::path path = file((std::string(c.what) + ".nds").c_str());
        image.write(path);
        openNarc(QString::fromStdString(path.string()));
        clickSpecies(QStringLiteral("Bulbasaur"));
        window->xpTabs->setSelectedTab(4);
        LevelUpPage* page = window->picLVL;
        EXPECT_FALSE(page->shownList().has_value()) << c.what;
        EXPECT_FALSE(page->cmdAdd->isEnabled()) << c.what;
        EXPECT_FALSE(page->lstMoves->isEnabled()) << c.what;
        const QString why = page->lblWarnings->text();
        // The reason as one or two sentences, ended once.
        EXPECT_TRUE(why.startsWith(QStringLiteral("No level-up moves to show. ")) &&
                    why.size() > 30 && why.endsWith(QLatin1Char('.')) &&
                    !why.endsWith(QStringLiteral("..")))
            << c.what << ": " << why.toStdString();
        EXPECT_EQ(window->lstPKMN->currentItem()->text(), QStringLiteral("Bulbasaur")) << c.what;
        window->xpTabs->setSelectedTab(1);
    }
}

} // namespace
} // namespace morvane::test
