// Opening the species data of each game: a lone species file or a whole cartridge image, the
// lists of the file's game, the question a 508-record file needs, the status bar's note of
// what is open, and images that are refused before anything is read from them.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <filesystem>

namespace morvane::test {
namespace {

namespace fs = std::filesystem;

using GameFilesTest = WindowTest;

// What the window shows for a game's lists.
struct ShownLists
{
    int species;
    int items;
    QString item112;
    QString lastItem;
    // The move named by the tool tip of the fifth HM's box, which is Defog in three of the games
    // and Whirlpool in HeartGold and SoulSilver.
    QString hm05;
};

// Reads the lists from the live controls. Both item boxes must have the same length, which is
// checked here because the result carries only the first one's count.
ShownLists shownLists(const frmMain& window)
{
    const QComboBox* items = window.picMain->cboITEM[0];
    EXPECT_EQ(items->count(), window.picMain->cboITEM[1]->count());
    // The machine boxes start with the 92 TMs at indices 0 to 91, so HM05 is at 92 + 4 = 96.
    return {window.lstPKMN->count(), items->count(), items->itemText(112),
            items->itemText(items->count() - 1), window.picTMHM->machines[96]->toolTip()};
}

// The checks do not stop at the first mismatch, so one run reports every list that is wrong. The
// text passed in tells which call failed, since the failures all point into this function.
void expectLists(const frmMain& window, const ShownLists& expected, const char* what)
{
    const ShownLists shown = shownLists(window);
    EXPECT_EQ(shown.species, expected.species) << what;
    EXPECT_EQ(shown.items, expected.items) << what;
    EXPECT_EQ(shown.item112, expected.item112) << what;
    EXPECT_EQ(shown.lastItem, expected.lastItem) << what;
    EXPECT_EQ(shown.hm05, expected.hm05) << what;
}

// The list has the 493 species and the forms from record 496 on. A file of 501 records ends at
// record 500, which gives five forms and 498 entries.
const ShownLists kDiamondPearlLists{498, 465, QStringLiteral("???"), QStringLiteral("SecretPotion"),
                                    QStringLiteral("Defog")};
// With 508 records the forms run from 496 to 507, so there are twelve of them and 505 entries.
const ShownLists kPlatinumLists{505, 468, QStringLiteral("Griseous Orb"),
                                QStringLiteral("Secret Key"), QStringLiteral("Defog")};
const ShownLists kHeartGoldLists{505, 537, QStringLiteral("Griseous Orb"),
                                 QStringLiteral("Enigma Stone"), QStringLiteral("Whirlpool")};

QString statusNote(const frmMain& window)
{
    return window.lblSource->text();
}

TEST_F(GameFilesTest, AnImageOfEachGameOpensItsOwnSpeciesFileWithItsLists)
{
    struct Case
    {
        GameId game;
        ShownLists lists;
        QString note;
        QString form;   // an entry beyond the 493 species
        int formRecord; // the record it loads
    };
    const Case cases[] = {
        {GameId::Diamond, kDiamondPearlLists,
         QStringLiteral("Diamond \u2014 personal.narc in game.nds"),
         QStringLiteral("Deoxys (Attack)"), 496},
        {GameId::Pearl, kDiamondPearlLists,
         QStringLiteral("Pearl \u2014 personal.narc in game.nds"),
         QStringLiteral("Wormadam (Trash)"), 500},
        {GameId::Platinum, kPlatinumLists,
         QStringLiteral("Platinum \u2014 pl_personal.narc in game.nds"),
         QStringLiteral("Giratina (Origin)"), 501},
        {GameId::HeartGold, kHeartGoldLists, QStringLiteral("HeartGold \u2014 a/0/0/2 in game.nds"),
         QStringLiteral("Rotom (Mow)"), 507},
        {GameId::SoulSilver, kHeartGoldLists,
         QStringLiteral("SoulSilver \u2014 a/0/0/2 in game.nds"), QStringLiteral("Shaymin (Sky)"),
         502},
    };
    for (const Case& c : cases) {
        const Game& g = game(c.game);
        SCOPED_TRACE(std::string(g.name));
        // Each game's image in a folder of its own, opened in the one window in turn.
        const std::string folder = std::string(g.option) + "/game.nds";
        // The file name is the same for each game, so the note can name the game only from the
        // image's contents.
        const QString path = writeImage(g, folder.c_str());
        const auto before = readAll(file(folder.c_str()));
        openNarc(path);
        ASSERT_EQ(window->NarcPath(), path);
        EXPECT_TRUE(messages.entries.empty());
        expectLists(*window, c.lists, g.name.data());
        EXPECT_EQ(statusNote(*window), c.note);

        // The game's own species file, never the unused copies the image also holds: their
        // records carry another mark in byte 1 (the Attack box).
        clickSpecies(0);
        // The first row is record 1, not the empty record 0. The sample records hold the low byte
        // of their own number in byte 0, the HP box, so that box tells which record was loaded.
        EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("1"));
        EXPECT_EQ(window->picMain->txtBASE[1]->text(), QString::number(kSpeciesMark));
        clickSpecies(c.form);
        // Record numbers above 255 are cut to one byte: 496 shows as 240 and 507 as 251.
        EXPECT_EQ(window->picMain->txtBASE[0]->text(), QString::number(c.formRecord & 0xFF));
        EXPECT_EQ(window->picMain->txtBASE[1]->text(), QString::number(kSpeciesMark));
        EXPECT_EQ(readAll(file(folder.c_str())), before) << "opening and loading write nothing";
        EXPECT_TRUE(messages.entries.empty());
    }
}

TEST_F(GameFilesTest, OpeningAFileOfAnotherGameFillsTheListsAgain)
{
    // A window with no file open already shows the Diamond and Pearl lists, so the Platinum image
    // below is the first real change.
    expectLists(*window, kDiamondPearlLists, "before any file");
    openNarc(writeImage(game(GameId::Platinum), "pt.nds"));
    expectLists(*window, kPlatinumLists, "Platinum");
    clickSpecies(QStringLiteral("Rotom (Heat)"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QString::number(503 & 0xFF));

    openNarc(writeImage(game(GameId::Diamond), "d.nds"));
    expectLists(*window, kDiamondPearlLists, "Diamond");
    // Refilling has to replace the entries. If Diamond's were only added, the form from the
    // Platinum list would still be found here.
    EXPECT_TRUE(
        window->lstPKMN->findItems(QStringLiteral("Rotom (Heat)"), Qt::MatchExactly).isEmpty());
    clickSpecies(QStringLiteral("Giratina"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QString::number(487 & 0xFF));

    openNarc(writeImage(game(GameId::HeartGold), "hg.nds"));
    expectLists(*window, kHeartGoldLists, "HeartGold");
    // The HeartGold list calls this entry by its form's name, but it is still record 487, whose
    // low byte is 231.
    EXPECT_EQ(window->lstPKMN->findItems(QStringLiteral("Giratina"), Qt::MatchExactly).size(), 0);
    clickSpecies(QStringLiteral("Giratina (Altered)"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QString::number(487 & 0xFF));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(GameFilesTest, ALoneDiamondPearlFileOpensWithoutAQuestion)
{
    // A lone file of 501 records is recognised by its count, so there is nothing to ask. It cannot
    // tell Diamond from Pearl, and the note names both.
    openNarc(writeArchive());
    EXPECT_TRUE(messages.entries.empty());
    expectLists(*window, kDiamondPearlLists, "lone 501");
    EXPECT_EQ(statusNote(*window), QStringLiteral("Diamond/Pearl \u2014 personal.narc"));
}

TEST_F(GameFilesTest, ALone508RecordFileAsksForItsGame)
{
    // The file's name is the one it has in a Platinum image, yet the question must still come: a
    // name does not decide the game.
    writeBytes(file("pl_personal.narc"), stampedArchive(508, kSpeciesMark));
    const QString path = QString::fromStdString(file("pl_personal.narc").string());
    struct Case
    {
        // The index of the button to press, counted from 0 in the order the question lists its
        // choices. An empty value stands for cancelling, as a later test uses it.
        std::optional<int> answer;
        ShownLists lists;
        QString note;
    };
    const Case cases[] = {
        {0, kPlatinumLists, QStringLiteral("Platinum \u2014 pl_personal.narc")},
        {1, kHeartGoldLists, QStringLiteral("HeartGold/SoulSilver \u2014 pl_personal.narc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.answer);
        createWindow(); // a fresh window, so that the same file is opened again
        // The message log belongs to the fixture and outlives the window, so the earlier round's
        // question has to be removed before the count is checked.
        messages.entries.clear();
        messages.choiceAnswer = c.answer;
        openNarc(path);
        ASSERT_EQ(messages.entries.size(), 1u);
        const AskLog::Entry& asked = messages.entries[0];
        EXPECT_TRUE(asked.question);
        EXPECT_EQ(asked.text,
                  path + QStringLiteral("\n\nThis species file holds 508 records: it comes from "
                                        "Platinum or from HeartGold and SoulSilver, and the file "
                                        "alone does not tell which. Which game is it from?"));
        EXPECT_EQ(asked.choices, QStringList({QStringLiteral("&Platinum"),
                                              QStringLiteral("&HeartGold/SoulSilver")}));
        EXPECT_EQ(window->NarcPath(), path);
        expectLists(*window, c.lists, "chosen");
        EXPECT_EQ(statusNote(*window), c.note);
        clickSpecies(QStringLiteral("Rotom (Wash)"));
        EXPECT_EQ(window->picMain->txtBASE[0]->text(), QString::number(504 & 0xFF));
    }
}

TEST_F(GameFilesTest, CancellingTheGameQuestionOpensNothing)
{
    const QString first = writeArchive();
    openNarc(first);
    writeBytes(file("pl_personal.narc"), stampedArchive(508, kSpeciesMark));
    // An empty answer cancels the question. The Diamond/Pearl file opened first must then stay in
    // force, with its path and its lists.
    messages.choiceAnswer = std::nullopt;
    openNarc(QString::fromStdString(file("pl_personal.narc").string()));
    EXPECT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(window->NarcPath(), first);
    expectLists(*window, kDiamondPearlLists, "the file before stays");
}

TEST_F(GameFilesTest, TheLastAnswerForAFileIsTheDefaultInTheNextWindow)
{
    writeBytes(file("a.narc"), stampedArchive(508, kSpeciesMark));
    writeBytes(file("b.narc"), stampedArchive(508, kSpeciesMark));
    const QString a = QString::fromStdString(file("a.narc").string());
    const QString b = QString::fromStdString(file("b.narc").string());

    openNarc(a);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].defaultChoice, 0) << "Platinum before any answer";
    // This is set only after the first file was opened, so the second choice is given for b and
    // not for a.
    messages.choiceAnswer = 1;
    openNarc(b);
    ASSERT_EQ(messages.entries.size(), 2u);

    // Another window with the same settings: b's answer is the default for b only.
    createWindow();
    messages.entries.clear();
    messages.choiceAnswer = 1;
    openNarc(b);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].defaultChoice, 1);
    // The default for a is still 0, so b's answer was not taken over. This opening then answers 1
    // for a, which replaces what was remembered for it and is what the third window must offer.
    openNarc(a);
    ASSERT_EQ(messages.entries.size(), 2u);
    EXPECT_EQ(messages.entries[1].defaultChoice, 0);
    // The answer given now is the one remembered.
    createWindow();
    messages.entries.clear();
    openNarc(a);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].defaultChoice, 1);
}

TEST_F(GameFilesTest, ImagesOfOtherGamesOrDamagedOnesAreRefusedWithTheReason)
{
    // Halves the file after it is written. The header at the front stays readable, so the message
    // can still name the game.
    const auto cut = [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); };
    struct Case
    {
        const char* name;
        NdsImageBuilder image;
        QString reason; // part of the message
        // May be empty, in which case the image is used as it was built.
        std::function<void(const fs::path&)> damage;
    };
    // The first image has a species file at the right path with the right count, so only its game
    // code can be the reason. The third is a Platinum image with 501 records where that game has
    // 508.
    const std::vector<Case> cases = {
        {"another game's code",
         NdsImageBuilder("BPEE").overlays(2).file("poketool/personal/personal.narc",
                                                  stampedArchive(501, kSpeciesMark)),
         QStringLiteral("BPEE"), nullptr},
        {"no species file", NdsImageBuilder("ADAE").overlays(2).file("data/weather.bin", {1, 2, 3}),
         QStringLiteral("poketool/personal/personal.narc"), nullptr},
        {"species file of another count", gameImage(game(GameId::Platinum), 501),
         QStringLiteral("501"), nullptr},
        {"cut short", gameImage(game(GameId::HeartGold)), QStringLiteral("HeartGold"), cut},
    };
    const QString good = writeImage(game(GameId::Diamond), "good.nds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path where = file((std::string(c.name) + ".nds").c_str());
        c.image.write(where);
        if (c.damage)
            c.damage(where);
        // Read after the damage, so the comparison below is with the file exactly as the program
        // found it.
        const auto before = readAll(where);
        const QString path = QString::fromStdString(where.string());

        // With nothing open, with a file in force that stays so, and given on the command
        // line (which a drop and Open Recent share).
        for (const int way : {0, 1, 2}) {
            const bool withFile = way == 1;
            // A new window for each way starts with no file open, so the path must be empty after
            // the refusal in ways 0 and 2.
            createWindow();
            if (withFile)
                openNarc(good);
            // Cleared after the good image was opened, so that the single entry expected below
            // belongs to the refused one.
            messages.entries.clear();
            messages.answerYes = true; // would open it, were "Open it anyway?" asked
            if (way == 2)
                window->openPath(path);
            else
                openNarc(path);
            ASSERT_EQ(messages.entries.size(), 1u);
            const AskLog::Entry& said = messages.entries[0];
            // It must be a plain error with no way round it. An image, unlike a damaged lone file,
            // is not offered for opening anyway.
            EXPECT_FALSE(said.question);
            EXPECT_EQ(said.icon, AskUser::Icon::Error);
            EXPECT_TRUE(said.text.contains(path)) << said.text.toStdString();
            EXPECT_TRUE(said.text.contains(c.reason)) << said.text.toStdString();
            EXPECT_EQ(window->NarcPath(), withFile ? good : QString());
            // The species list is enabled only while a file is open, so after a refusal it shows
            // whether the earlier file was kept.
            EXPECT_EQ(window->lstPKMN->isEnabled(), withFile);
            EXPECT_EQ(readAll(where), before);
        }
    }
}

TEST_F(GameFilesTest, TheStatusBarNoteStaysBesideTheMessages)
{
    const QSize empty = window->size();
    const QString path = writeImage(game(GameId::Platinum));
    openNarc(path);
    // Layout changes caused by the new note are carried out by posted events. They have to run
    // before the size is compared, or a growing bar would go unnoticed.
    QApplication::processEvents();
    EXPECT_EQ(window->size(), empty) << "the note takes no more height than the bar has";
    window->statusBar()->showMessage(QStringLiteral("something happened"));
    EXPECT_TRUE(window->lblSource->isVisible());
    EXPECT_EQ(window->lblSource->parentWidget(), window->statusBar());
    EXPECT_GT(window->lblSource->x(), window->width() / 2) << "on the right";
    EXPECT_TRUE(window->lblSource->toolTip().contains(path));
    EXPECT_TRUE(
        window->lblSource->toolTip().contains(QStringLiteral("Platinum cartridge image CPUE")));

    // A message that would meet the note has the bar to itself while it is shown.
    const QString longer = QStringLiteral("Read-only: cannot open for writing: Read-only file "
                                          "system. The species can be viewed, not saved.");
    window->statusBar()->showMessage(longer);
    EXPECT_FALSE(window->lblSource->isVisible());
    // The tool tip holds the whole message, so it can be read even where the bar is too narrow for
    // it.
    EXPECT_EQ(window->statusBar()->toolTip(), longer);
    window->statusBar()->clearMessage();
    EXPECT_TRUE(window->lblSource->isVisible());
    // The note is hidden for lack of room and not for any message after a long one: a short text
    // leaves it visible.
    window->statusBar()->showMessage(QStringLiteral("short"));
    EXPECT_TRUE(window->lblSource->isVisible());
}

TEST_F(GameFilesTest, AFileOpenedAnywayIsNotedAsSuch)
{
    writeNarc(file("odd.narc"));
    // The 501 records of 44 bytes alone need 22044 bytes, so at 5000 the file no longer fits the
    // layout and the question is asked.
    fs::resize_file(file("odd.narc"), 5000);
    messages.answerYes = true;
    openNarc(QString::fromStdString(file("odd.narc").string()));
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.entries[0].text.endsWith(
        QStringLiteral("Saving a species writes into it at the fixed positions of the "
                       "Diamond/Pearl archive and can damage it. Open it anyway?")))
        << messages.entries[0].text.toStdString();
    // The note keeps saying that the layout was not recognised, and names the one the file is read
    // as, for as long as this file is open.
    EXPECT_EQ(statusNote(*window),
              QStringLiteral("Unknown layout, read as Diamond/Pearl \u2014 odd.narc"));
    // A sound file opened next is noted as itself again.
    openNarc(writeArchive());
    EXPECT_EQ(statusNote(*window), QStringLiteral("Diamond/Pearl \u2014 personal.narc"));
}

} // namespace
} // namespace morvane::test
