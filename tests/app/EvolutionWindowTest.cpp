// The main window's third tab: the loaded species' evolutions from the image's evolution file,
// its family, and a family name that shows its species.
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "WindowFixture.h"
#include "app/EvolutionPage.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "tabstrip/xpBrennTab.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

namespace morvane::test {
namespace {

using EvolutionWindowTest = WindowTest;

TEST_F(EvolutionWindowTest, ShowsTheLoadedSpeciesAndFollowsAFamilyName)
{
    const Game& g = game(GameId::Platinum);
    gameImage(g).file(std::string(g.evolutionPath), evolutionArchive(g)).write(file("pt.nds"));
    openNarc(QString::fromStdString(file("pt.nds").string()));
    clickSpecies(QStringLiteral("Eevee"));
    window->xpTabs->setSelectedTab(3);
    EvolutionPage* page = window->picEVO;
    ASSERT_TRUE(page->isVisible());
    EXPECT_FALSE(window->picMain->isVisible());
    EXPECT_FALSE(window->picTMHM->isVisible());
    EXPECT_EQ(page->rows[3].target->currentText(), QStringLiteral("Vaporeon"));
    EXPECT_EQ(page->shownSpecies(), 133);
    // The window shows the entries but does not change them.
    EXPECT_TRUE(page->isReadOnly());
    EXPECT_FALSE(page->rows[0].method->isEnabled());
    EXPECT_TRUE(page->lblNote->isEnabled());
    EXPECT_TRUE(page->treeFamily->isEnabled());

    QTreeWidget* tree = page->treeFamily;
    QTreeWidgetItem* vaporeon = nullptr;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) {
        if (tree->topLevelItem(0)->child(i)->text(0) == QStringLiteral("Vaporeon"))
            vaporeon = tree->topLevelItem(0)->child(i);
    }
    ASSERT_NE(vaporeon, nullptr);
    tree->scrollToItem(vaporeon);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(vaporeon).center());
    EXPECT_EQ(window->lstPKMN->currentItem()->text(), QStringLiteral("Vaporeon"));
    EXPECT_EQ(page->shownSpecies(), 134);
    EXPECT_NE(page->lblFrom->text().indexOf(QStringLiteral("Eevee")), -1);
}

TEST_F(EvolutionWindowTest, AnImageWithoutTheFileSaysSo)
{
    openNarc(writeImage(game(GameId::Diamond)));
    clickSpecies(1);
    window->xpTabs->setSelectedTab(3);
    EvolutionPage* page = window->picEVO;
    EXPECT_FALSE(page->shownRecord().has_value());
    EXPECT_TRUE(page->lblWarnings->text().startsWith(QStringLiteral("No evolutions to show: ")))
        << page->lblWarnings->text().toStdString();
}

} // namespace
} // namespace morvane::test
