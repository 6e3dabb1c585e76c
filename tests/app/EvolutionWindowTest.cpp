// The main window's third tab: the loaded species' evolutions from the image's evolution file,
// its family, and a family name that shows its species.
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "LevelUpFixture.h"
#include "WindowFixture.h"
#include "app/EvolutionPage.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "data/LevelUpSave.h"
#include "tabstrip/xpBrennTab.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>

namespace morvane::test {
namespace {

// Bulbasaur's first entry levels up at 16; the page's level box changes it.
struct EditedImage
{
    // This reference is bound when the struct is made. It allows copying but not assignment, so a
    // test takes the result of the writer once, as a constant or a fresh local.
    const Game& game = morvane::game(GameId::Platinum);
    // The whole image as it was before the program opened it. Tests compare the saved file with
    // this, so a stray write anywhere in the image shows up.
    std::vector<std::uint8_t> original;
    // Counted from the start of the image file, not from the start of the evolution file inside
    // it, so it indexes directly into what readAll returns.
    std::int64_t bulbasaurLevel = 0; // the byte of Bulbasaur's first entry's level
};

// Builds a Platinum image that holds both files an import can change, writes it to the path, and
// returns its bytes with the place of the one byte the tests expect to change.
EditedImage writeEvolutionImage(const std::filesystem::path& path)
{
    EditedImage image;
    const Game& g = image.game;
    NdsImageBuilder builder =
        gameImage(g)
            .file(std::string(g.evolutionPath), evolutionArchive(g))
            .file(std::string(companionGamePath(g, CompanionKind::LevelUpMoves)),
                  levelUpFixtureArchive(g));
    // The bytes are taken once and then written, so the copy in memory and the file on disk start
    // out equal.
    image.original = builder.bytes();
    writeBytes(path, image.original);
    // Found as the program finds it: the first member of 44 bytes holding Bulbasaur's record.
    const RecordBytes bulbasaur = recordFromHex(kBulbasaurEvolutions);
    // This relies on the record being in the image, with no earlier match of the same 44 bytes,
    // since the first hit is taken.
    const auto at = std::search(image.original.begin(), image.original.end(), bulbasaur.begin(),
                                bulbasaur.end());
    // An entry starts with its method in two bytes, and the parameter follows with its low byte
    // first. A level-up at 16 therefore begins 04 00 10 00, and offset 2 is the 10. Levels stay
    // below 256, so an edit changes this byte alone.
    image.bulbasaurLevel = (at - image.original.begin()) + 2;
    return image;
}

class EvolutionWindowTest : public WindowTest
{
protected:
    // Opens a Platinum image with the test support's evolution and level-up files and shows
    // Bulbasaur.
    EditedImage openOnBulbasaur()
    {
        // The image has to be on disk before it is opened. The tab is left as it is, so a test
        // that needs the page visible selects it itself.
        EditedImage image = writeEvolutionImage(file("pt.nds"));
        openNarc(QString::fromStdString(file("pt.nds").string()));
        clickSpecies(QStringLiteral("Bulbasaur"));
        return image;
    }
};

// The image here has no level-up file: the evolutions page has to work from the evolution file
// alone.
TEST_F(EvolutionWindowTest, ShowsTheLoadedSpeciesAndFollowsAFamilyName)
{
    const Game& g = game(GameId::Platinum);
    gameImage(g).file(std::string(g.evolutionPath), evolutionArchive(g)).write(file("pt.nds"));
    openNarc(QString::fromStdString(file("pt.nds").string()));
    clickSpecies(QStringLiteral("Eevee"));
    // The strip counts its tabs from 1, so 3 is the third tab. The other two pages must be hidden
    // once it is chosen.
    window->xpTabs->setSelectedTab(3);
    EvolutionPage* page = window->picEVO;
    ASSERT_TRUE(page->isVisible());
    EXPECT_FALSE(window->picMain->isVisible());
    EXPECT_FALSE(window->picTMHM->isVisible());
    EXPECT_EQ(page->rows[3].target->currentText(), QStringLiteral("Vaporeon"));
    EXPECT_EQ(page->shownSpecies(), 133);
    // A writable file's entries can be changed.
    EXPECT_FALSE(page->isReadOnly());
    EXPECT_TRUE(page->rows[0].method->isEnabled());
    EXPECT_TRUE(page->lblNote->isEnabled());
    EXPECT_TRUE(page->treeFamily->isEnabled());

    QTreeWidget* tree = page->treeFamily;
    QTreeWidgetItem* vaporeon = nullptr;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) {
        if (tree->topLevelItem(0)->child(i)->text(0) == QStringLiteral("Vaporeon"))
            vaporeon = tree->topLevelItem(0)->child(i);
    }
    ASSERT_NE(vaporeon, nullptr);
    // The item's rectangle is given in viewport coordinates. Without the scroll it could lie
    // outside the visible part, and the click at its centre would miss the row.
    tree->scrollToItem(vaporeon);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(vaporeon).center());
    // The click has to travel from the page to the window's species list and back again: the list
    // moves to Vaporeon, and the page then shows record 134.
    EXPECT_EQ(window->lstPKMN->currentItem()->text(), QStringLiteral("Vaporeon"));
    EXPECT_EQ(page->shownSpecies(), 134);
    EXPECT_NE(page->lblFrom->text().indexOf(QStringLiteral("Eevee")), -1);
}

TEST_F(EvolutionWindowTest, AnEditIsMarkedUndoneAndSavedWithNothingElse)
{
    const EditedImage image = openOnBulbasaur();
    window->xpTabs->setSelectedTab(3);
    EvolutionPage* page = window->picEVO;
    ASSERT_EQ(page->rows[0].level->value(), 16);
    EXPECT_FALSE(window->isWindowModified());

    // Setting a spin box to a different value emits its change signal, so this goes the way of a
    // user's edit. Setting 16 again would emit nothing.
    page->rows[0].level->setValue(18);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(page->rows[0].level->value(), 18);
    EXPECT_TRUE(window->mnuUndo->isEnabled());
    EXPECT_NE(window->mnuUndo->text().indexOf(QStringLiteral("Evolutions of Bulbasaur")), -1)
        << window->mnuUndo->text().toStdString();

    // The modified mark follows the state and not the number of steps: undoing back to the saved
    // level clears it, and redoing sets it again.
    window->mnuUndo->trigger();
    EXPECT_EQ(page->rows[0].level->value(), 16);
    EXPECT_FALSE(window->isWindowModified());
    window->mnuRedo->trigger();
    EXPECT_EQ(page->rows[0].level->value(), 18);
    EXPECT_TRUE(window->isWindowModified());

    messages.choiceAnswer = 1; // no copy of the image
    window->mnuSaveAll->trigger();
    EXPECT_FALSE(window->isWindowModified());
    // The expected file is the original with one byte changed from 16 to 18. Comparing whole
    // images also proves that the species file and everything else in the image stayed as they
    // were.
    std::vector<std::uint8_t> expected = image.original;
    expected[std::size_t(image.bulbasaurLevel)] = 18;
    EXPECT_EQ(readAll(file("pt.nds")), expected);
    EXPECT_NE(window->statusBar()->currentMessage().indexOf(QStringLiteral("Saved 1 species")), -1)
        << window->statusBar()->currentMessage().toStdString();
}

// Save, unlike Save All, is about the species shown. Its pending evolutions have to go with it, or
// the window would still be marked as modified afterwards.
TEST_F(EvolutionWindowTest, SaveWritesTheShownSpeciesAndItsEvolutionsTogether)
{
    const EditedImage image = openOnBulbasaur();
    window->xpTabs->setSelectedTab(3);
    window->picEVO->rows[0].level->setValue(20);
    messages.choiceAnswer = 1;
    window->mnuSave->trigger();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(readAll(file("pt.nds"))[std::size_t(image.bulbasaurLevel)], 20);
}

TEST_F(EvolutionWindowTest, ChoosingAnotherSpeciesAsksAboutTheEvolutions)
{
    const EditedImage image = openOnBulbasaur();
    window->xpTabs->setSelectedTab(3);
    window->picEVO->rows[0].level->setValue(20);

    // The answer is set before the click because the question is asked while the click is being
    // handled. Cancel must put the list's selection back on Bulbasaur.
    messages.saveAnswer = AskUser::SaveAnswer::Cancel;
    clickSpecies(QStringLiteral("Ivysaur"));
    EXPECT_EQ(messages.saveQuestions, 1);
    EXPECT_EQ(window->lstPKMN->currentItem()->text(), QStringLiteral("Bulbasaur"));

    messages.saveAnswer = AskUser::SaveAnswer::Discard;
    clickSpecies(QStringLiteral("Ivysaur"));
    EXPECT_EQ(window->lstPKMN->currentItem()->text(), QStringLiteral("Ivysaur"));
    // Coming back shows 16 again, so the discarded 20 is gone from memory, and the comparison
    // below shows that it never reached the disk.
    clickSpecies(QStringLiteral("Bulbasaur"));
    EXPECT_EQ(window->picEVO->rows[0].level->value(), 16);
    EXPECT_EQ(readAll(file("pt.nds")), image.original);
}

TEST_F(EvolutionWindowTest, AnImportEntersEvolutionsAndLevelUpListsAsOneStepAndSaveAllWritesThem)
{
    const EditedImage image = openOnBulbasaur();
    {
        // Binary mode keeps the line ends as written on every platform. The braces close the
        // stream, so the text is complete on disk before the import reads it.
        std::ofstream csv(file("in.csv"), std::ios::binary);
        csv << "name,evo1.method,evo1.param,evo1.target,levelUpMoves\n"
               "Bulbasaur,level,18,Ivysaur,\"1 Tackle, 3 Growl\"\n";
    }
    answers.push_back(QString::fromStdString(file("in.csv").string()));
    previewAnswer = true;
    window->mnuImport->trigger();
    ASSERT_EQ(previews.size(), 1u);
    // The method and the target in the CSV equal what the record holds already, so only the
    // parameter's change from 16 to 18 counts as a value. Platinum's list has 505 species; less
    // Bulbasaur, 504 are unchanged.
    EXPECT_EQ(previews[0].summary,
              QStringLiteral("1 value and 1 level-up list changed in 1 species; 504 species "
                             "unchanged."));
    ASSERT_EQ(previews[0].lines.size(), 2)
        << previews[0].lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(previews[0].lines[0].startsWith(QStringLiteral("Bulbasaur: evo1.param: ")))
        << previews[0].lines[0].toStdString();
    EXPECT_TRUE(previews[0].lines[1].endsWith(QStringLiteral("\u2192 1 Tackle, 3 Growl")))
        << previews[0].lines[1].toStdString();

    // One step of the document, shown on the page, undone and made again.
    window->xpTabs->setSelectedTab(3);
    EXPECT_EQ(window->picEVO->rows[0].level->value(), 18);
    EXPECT_TRUE(window->isWindowModified());
    // A single undo has to take back the level and the level-up list together; if they were two
    // steps, one of them would still be pending.
    window->mnuUndo->trigger();
    EXPECT_EQ(window->picEVO->rows[0].level->value(), 16);
    EXPECT_FALSE(window->pendingRecords().anyPending());
    window->mnuRedo->trigger();

    messages.choiceAnswer = 1; // no copy of the image
    ASSERT_TRUE(window->saveAll());
    const std::vector<std::uint8_t> now = readAll(file("pt.nds"));
    EXPECT_EQ(now[std::size_t(image.bulbasaurLevel)], 18);
    // The source is resolved afresh from the file, so the list read below is what was saved and
    // not what the window holds.
    const SpeciesSource saved = *resolveSource(file("pt.nds").string()).source;
    // Each pair is a level and a move number: Tackle is 33 and Growl is 45.
    EXPECT_EQ(readLevelUpFile(saved).take().list(1).entries,
              (std::vector<LevelUpEntry>{{1, 33}, {3, 45}}));
}

TEST_F(EvolutionWindowTest, AnImageWithoutTheFileSaysSo)
{
    // This image is written without an evolution file. The species still loads, and only the page
    // has nothing to show.
    openNarc(writeImage(game(GameId::Diamond)));
    clickSpecies(1);
    window->xpTabs->setSelectedTab(3);
    EvolutionPage* page = window->picEVO;
    EXPECT_FALSE(page->shownRecord().has_value());
    // The reason as a sentence of its own, ended once.
    EXPECT_TRUE(page->lblWarnings->text().startsWith(QStringLiteral("No evolutions to show. The ")))
        << page->lblWarnings->text().toStdString();
    EXPECT_FALSE(page->lblWarnings->text().contains(QStringLiteral("..")))
        << page->lblWarnings->text().toStdString();
}

} // namespace
} // namespace morvane::test
