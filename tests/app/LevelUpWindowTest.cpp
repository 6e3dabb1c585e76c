// The main window's fourth tab: the loaded species' level-up list from the image's level-up
// file, following the species shown.
#include "GameImages.h"
#include "LevelUpFixture.h"
#include "WindowFixture.h"
#include "app/LevelUpPage.h"
#include "data/CompanionFiles.h"
#include "tabstrip/xpBrennTab.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace morvane::test {
namespace {

using LevelUpWindowTest = WindowTest;

QString writeLevelUpImage(const std::filesystem::path& path, const Game& g)
{
    gameImage(g)
        .file(std::string(companionGamePath(g, CompanionKind::LevelUpMoves)),
              levelUpFixtureArchive(g))
        .write(path);
    return QString::fromStdString(path.string());
}

TEST_F(LevelUpWindowTest, ShowsTheLoadedSpeciesList)
{
    const Game& g = game(GameId::Platinum);
    openNarc(writeLevelUpImage(file("pt.nds"), g));
    clickSpecies(QStringLiteral("Bulbasaur"));
    window->xpTabs->setSelectedTab(4);
    LevelUpPage* page = window->picLVL;
    ASSERT_TRUE(page->isVisible());
    ASSERT_TRUE(page->shownList().has_value()) << page->lblWarnings->text().toStdString();
    EXPECT_EQ(page->shownList()->entries, levelUpEntries(g, 1));
    EXPECT_EQ(page->lstMoves->topLevelItem(0)->text(2), QStringLiteral("Tackle"));
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("14 of 20"));

    // Another species shows its own list, the page staying in front.
    clickSpecies(QStringLiteral("Squirtle"));
    EXPECT_EQ(page->shownRecord(), kOutOfOrderRecord);
    EXPECT_EQ(page->shownList()->entries, levelUpEntries(g, kOutOfOrderRecord));
    EXPECT_NE(page->lblWarnings->text().indexOf(QStringLiteral("out of level order")), -1);
}

TEST_F(LevelUpWindowTest, AnImageWithoutTheFileSaysSo)
{
    openNarc(writeImage(game(GameId::Diamond)));
    clickSpecies(1);
    window->xpTabs->setSelectedTab(4);
    LevelUpPage* page = window->picLVL;
    EXPECT_FALSE(page->shownList().has_value());
    EXPECT_FALSE(page->cmdAdd->isEnabled());
    EXPECT_TRUE(page->lblWarnings->text().startsWith(QStringLiteral("No level-up moves to show: ")))
        << page->lblWarnings->text().toStdString();
}

} // namespace
} // namespace morvane::test
