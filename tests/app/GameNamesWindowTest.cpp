// The window on an image whose own text names species, items, abilities and moves otherwise
// than the built-in lists: the lists, the TM/HM tool tips, the species table and the title
// follow the image, View → Names from the Game switches back to the built-in names, and the
// status bar's tool tip tells which banks were used.
#include "EvolutionFixture.h"
#include "TextBankBuilder.h"
#include "WindowFixture.h"
#include "app/CompanionFilesDialog.h"
#include "app/MainStatsPage.h"
#include "app/SpeciesTableModel.h"
#include "app/TmHmPage.h"
#include "app/frmSpeciesTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <fstream>

namespace morvane::test {
namespace {

// Drives the main window over generated Diamond images and checks whether its lists, tool tips and
// title show the image's names or the built-in ones. Tests fill a GameText, have it written into
// an image in the test's folder, open that with openNarc and then read the widgets directly. Two
// things decide the result: the text of the file that is open, and the View menu's switch, whose
// state outlives the window. The last test reaches the same names by another path, a message
// archive chosen in the companion dialog and handed to useCompanions.
class GameNamesWindowTest : public WindowTest
{
protected:
    // Returns the path in the form openNarc takes. Calls that leave the name out all write
    // game.nds, so a test that needs two images side by side has to name one of them.
    QString writeTextImage(const GameText& text, const char* name = "game.nds")
    {
        gameImageWithText(game(GameId::Diamond), text).write(file(name));
        return QString::fromStdString(file(name).string());
    }
};

// One entry is renamed in each of four banks. The entries left alone serve as the control: a list
// that shows them in the image's spelling follows the whole bank and not just the changed lines.
GameText frenchText()
{
    const Game& g = game(GameId::Diamond);
    GameText text(g);
    // The bank is indexed by species number, while the window's list begins with species 1: entry
    // 1 here is row 0 of lstPKMN.
    text.banks.at(g.textBanks.species)[1] = codesOf("BULBIZARRE");
    text.banks.at(g.textBanks.items)[3] = codesOf("Super Ball");
    text.banks.at(g.textBanks.abilities)[65] = codesOf("Engrais");
    // This is the move's number, not the machine's: the name is looked for in the tool tip of
    // machines[0], which tells the move that machine teaches.
    text.banks.at(g.textBanks.moves)[264] = codesOf("Mitra-Poing"); // TM01
    return text;
}

TEST_F(GameNamesWindowTest, TheListsFollowTheImagesOwnNamesAndTheMenuSwitchesThemBack)
{
    openNarc(writeTextImage(frenchText()));
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("BULBIZARRE"));
    // Not renamed by frenchText, yet in capitals, where the built-in list writes names as
    // "Bulbasaur": the entry comes from the image too.
    EXPECT_EQ(window->lstPKMN->item(1)->text(), QStringLiteral("IVYSAUR"));
    EXPECT_EQ(window->picMain->cboITEM[0]->itemText(3), QStringLiteral("Super Ball"));
    EXPECT_EQ(window->picMain->cboAB[1]->itemText(65), QStringLiteral("Engrais"));
    EXPECT_EQ(window->picMain->cboAB[0]->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(window->picTMHM->machines[0]->toolTip(), QStringLiteral("Mitra-Poing"));
    const QString tip = window->lblSource->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("species names: bank 362 (the image's names)")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("ability names: bank 552 (the image's names)")))
        << tip.toStdString();

    // A loaded record puts its name into the title, so the switching below also has to renew the
    // title without the record being loaded again.
    clickSpecies(0);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - BULBIZARRE"));

    // trigger() flips the state, so the expectations after it hold only if the switch starts out
    // on.
    ASSERT_TRUE(window->mnuNamesFromGame->isChecked());
    window->mnuNamesFromGame->trigger();
    EXPECT_FALSE(window->mnuNamesFromGame->isChecked());
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("Bulbasaur"));
    EXPECT_EQ(window->picMain->cboITEM[0]->itemText(3), QStringLiteral("Great Ball"));
    EXPECT_EQ(window->picMain->cboAB[1]->itemText(65), QStringLiteral("Overgrow"));
    EXPECT_EQ(window->picTMHM->machines[0]->toolTip(), QStringLiteral("Focus Punch"));
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur")); // still loaded
    EXPECT_TRUE(window->lblSource->toolTip().contains(
        QStringLiteral("names: built-in (View \u2192 Names from the Game is off)")));

    // The file is not opened again in between: switching back has to bring the image's names to
    // the lists and the title of the record still loaded.
    window->mnuNamesFromGame->trigger();
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("BULBIZARRE"));
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - BULBIZARRE"));
}

TEST_F(GameNamesWindowTest, TheMenusStateIsKeptForTheNextStart)
{
    window->mnuNamesFromGame->trigger(); // no file open yet: only the setting changes
    EXPECT_FALSE(window->mnuNamesFromGame->isChecked());
    // The old window is destroyed before the new one is made, so the new one can know the state
    // only from what was stored.
    window.reset();
    createWindow();
    EXPECT_FALSE(window->mnuNamesFromGame->isChecked());
    // The image brings names of its own, but the stored state wins when it is opened. Switching on
    // afterwards applies them to the file already open.
    openNarc(writeTextImage(frenchText()));
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("Bulbasaur"));
    window->mnuNamesFromGame->trigger();
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("BULBIZARRE"));
    window.reset();
    createWindow();
    EXPECT_TRUE(window->mnuNamesFromGame->isChecked());
}

TEST_F(GameNamesWindowTest, TheSpeciesTableShowsTheImagesNames)
{
    openNarc(writeTextImage(frenchText()));
    window->mnuSpeciesTable->trigger();
    frmSpeciesTable* table = window->speciesTableWindow();
    ASSERT_NE(table, nullptr);
    SpeciesTableModel* values = table->statsModel;
    // rowOf turns the species index, counted from 0 as in the list, into the table's row, so the
    // check does not rest on the order the rows are shown in.
    EXPECT_EQ(values->index(values->rowOf(0), 0).data().toString(), QStringLiteral("BULBIZARRE"));
}

TEST_F(GameNamesWindowTest, AUsImageAndAnotherFileKeepTheBuiltInNames)
{
    // The unchanged text has the species in capitals, yet the list keeps the built-in spelling and
    // the tool tip still gives the bank. One really different name, as in frenchText, is what
    // makes the image's names count.
    openNarc(writeTextImage(GameText(game(GameId::Diamond)), "us.nds"));
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("Bulbasaur"));
    EXPECT_TRUE(window->lblSource->toolTip().contains(
        QStringLiteral("species names: bank 362 (the built-in spelling)")));

    // From a renamed image to a lone file: the lists are the built-in ones again.
    openNarc(writeTextImage(frenchText()));
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("BULBIZARRE"));
    openNarc(writeArchive());
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("Bulbasaur"));
    EXPECT_EQ(window->picMain->cboAB[1]->itemText(65), QStringLiteral("Overgrow"));
}

TEST_F(GameNamesWindowTest, ADamagedMessageArchiveLeavesTheBuiltInNamesAndSaysWhy)
{
    const Game& g = game(GameId::Diamond);
    // The archive is built whole and only its first byte, part of the signature, is spoiled. The
    // image around it stays readable, so the failure concerns the names alone.
    std::vector<std::uint8_t> archive = frenchText().archive();
    archive[0] = 'X'; // no longer an archive
    gameImage(g).file(std::string(g.textPath), archive).write(file("damaged.nds"));
    openNarc(QString::fromStdString(file("damaged.nds").string()));
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("Bulbasaur"));
    EXPECT_TRUE(window->lblSource->toolTip().contains(
        QStringLiteral("species names: built-in (the message archive msgdata/msg.narc is damaged: "
                       "This is not a NARC archive")))
        << window->lblSource->toolTip().toStdString();
    // Missing names must not keep the species data from loading.
    clickSpecies(0);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur"));
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Opening the stream this way empties an existing file, so no tail of longer contents remains,
    // and binary mode keeps line-end bytes as they are.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// File > Open Companion Files… on a lone species file: a message archive chosen for it names
// the lists as the image's own would; a file of the wrong kind or game is refused in its row.
TEST_F(GameNamesWindowTest, CompanionFilesChosenForALoneFileAreCheckedAndTheirNamesFollow)
{
    // Companions belong to an open file, so the menu entry has to wait for one.
    ASSERT_FALSE(window->mnuOpenCompanions->isEnabled());
    openNarc(writeArchive());
    ASSERT_TRUE(window->mnuOpenCompanions->isEnabled());
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("Bulbasaur"));

    const Game& g = game(GameId::Diamond);
    // Written only after the lone file was opened, so the rows can still be expected to start with
    // "none". The HeartGold archive is of the right kind but for another game, which lets the two
    // refusals be provoked apart.
    writeBytes(file("msg.narc"), frenchText().archive());
    writeBytes(file("evo.narc"), evolutionArchive(g));
    writeBytes(file("hgss-evo.narc"), evolutionArchive(game(GameId::HeartGold)));

    RecordingAskUser ask(messages);
    CompanionFilesDialog dialog(window->editor().source().companions, g, ask,
                                QString::fromStdString(dir.path().string()), window.get());
    // Every kind has a row and a named button to choose its file.
    for (const CompanionKind kind : kCompanionKinds) {
        ASSERT_NE(dialog.chooseButton(kind), nullptr);
        EXPECT_FALSE(dialog.chooseButton(kind)->accessibleName().isEmpty());
        EXPECT_TRUE(dialog.stateLabel(kind)->text().startsWith(QStringLiteral("none")));
    }
    // An evolution file is not the text; another game's evolution file has another count.
    EXPECT_FALSE(dialog.choose(CompanionKind::LevelUpMoves,
                               QString::fromStdString(file("evo.narc").string())));
    EXPECT_TRUE(
        dialog.stateLabel(CompanionKind::LevelUpMoves)
            ->text()
            .contains(QStringLiteral("This is an evolution file, not a level-up move file.")))
        << dialog.stateLabel(CompanionKind::LevelUpMoves)->text().toStdString();
    EXPECT_FALSE(dialog.choose(CompanionKind::Evolutions,
                               QString::fromStdString(file("hgss-evo.narc").string())));
    EXPECT_TRUE(
        dialog.stateLabel(CompanionKind::Evolutions)->text().contains(QStringLiteral("508")))
        << dialog.stateLabel(CompanionKind::Evolutions)->text().toStdString();
    // Refused files leave the set of companions as it was.
    EXPECT_FALSE(dialog.changed());

    // The same evo.narc that the level-up row refused is accepted in its own row: the check
    // depends on the row a file is chosen for.
    ASSERT_TRUE(dialog.choose(CompanionKind::Evolutions,
                              QString::fromStdString(file("evo.narc").string())));
    ASSERT_TRUE(
        dialog.choose(CompanionKind::Text, QString::fromStdString(file("msg.narc").string())));
    EXPECT_TRUE(dialog.changed());

    // The choices take effect in the window here, without the species file being opened again.
    ASSERT_TRUE(window->useCompanions(dialog.companions()));
    EXPECT_EQ(window->lstPKMN->item(0)->text(), QStringLiteral("BULBIZARRE"));
    const QString tip = window->lblSource->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("species names: bank 362"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("evo.narc"))) << tip.toStdString();
}

} // namespace
} // namespace morvane::test
