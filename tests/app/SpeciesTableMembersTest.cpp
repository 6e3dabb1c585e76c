// The species table's Evolutions and Level-up Moves tabs over an image holding the test
// support's evolution and level-up files: the entries and lists as text, typed back, refused
// with the reason, the filter terms on them, and a file without them.
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "LevelUpFixture.h"
#include "WindowFixture.h"
#include "app/FrozenColumnTable.h"
#include "app/SpeciesTableModel.h"
#include "app/SpeciesTableProxy.h"
#include "app/frmSpeciesTable.h"
#include "data/EvolutionSource.h"
#include "data/LevelUpSave.h"
#include "data/SpeciesSource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

namespace morvane::test {
namespace {

// Columns: name, dex, then the seven entries, or the list.
constexpr int kEvolution1 = 2;
// The same number as the first evolution entry, but in another model: each tab has its own columns
// after name and dex.
constexpr int kLevelUp = 2;

// Tests of the two tabs whose data lies outside the species records. A test writes an image with
// the support's evolution and level-up files, or a file that lacks them, opens it, and then types,
// selects, copies or filters through the views. Results are read back as the text of the cells,
// the status bar and the document's history. Species are given by name and resolved in the game of
// the open file, so a file has to be open before any of these helpers is used.
class SpeciesTableMembersTest : public WindowTest
{
protected:
    // An image of the game holding its evolution and level-up files.
    void openImage(const Game& game, bool evolutions = true, bool levelUp = true)
    {
        // Turns the flag into an archive for the overload below, where an empty one means that the
        // image gets no level-up file. Calls without a third argument can only mean this overload,
        // as the other one has no defaults.
        openImage(game, evolutions, levelUp ? levelUpFixtureArchive(game) : ByteVector{});
    }
    using ByteVector = std::vector<std::uint8_t>;
    // The same with this level-up archive (none when empty).
    void openImage(const Game& game, bool evolutions, const ByteVector& levelUp)
    {
        // The files have to be added before write() puts the image on disk. The name is the same
        // each time, so a second call in a test replaces the first image.
        NdsImageBuilder image = gameImage(game);
        if (evolutions)
            image.file(std::string(game.evolutionPath), evolutionArchive(game));
        if (!levelUp.empty())
            image.file(std::string(game.levelUpPath), levelUp);
        image.write(file("game.nds"));
        openTable(QString::fromStdString(file("game.nds").string()));
    }
    void openTable(const QString& path)
    {
        openNarc(path);
        window->mnuSpeciesTable->trigger();
        table = window->speciesTableWindow();
        ASSERT_NE(table, nullptr);
    }

    // An unknown name fails the test but still returns entry 0, so the lines after it have an
    // entry to work with.
    int entryOf(const char* name) const
    {
        const std::optional<int> entry = findSpeciesEntry(window->pendingRecords().game(), name);
        EXPECT_TRUE(entry) << name;
        return entry.value_or(0);
    }
    // Takes the proxy from the view, so one helper serves both tabs. Because the row is looked up
    // on each call, it also finds the right cell after the view was sorted. The cast holds only
    // for views whose model is a SpeciesTableProxy.
    static QModelIndex cell(FrozenColumnTable* view, int entry, int column)
    {
        auto* proxy = static_cast<SpeciesTableProxy*>(view->model());
        SpeciesTableModel* model = proxy->speciesModel();
        return proxy->mapFromSource(model->index(model->rowOf(entry), column));
    }
    // Slots run from 0 to 6 and lie in columns 2 to 8.
    QString evolution(const char* species, int slot) const
    {
        return cell(table->evolutionsView, entryOf(species), kEvolution1 + slot).data().toString();
    }
    QString levelUp(const char* species) const
    {
        return cell(table->levelUpView, entryOf(species), kLevelUp).data().toString();
    }
    // Types a cell's text, as its editor commits it.
    bool type(FrozenColumnTable* view, const char* species, int column, const QString& text)
    {
        // Returns what setData() says: false when the text was refused, with the reason left in
        // the status bar.
        return view->model()->setData(cell(view, entryOf(species), column), text, Qt::EditRole);
    }
    QString status() const { return table->statusBar()->currentMessage(); }
    // Selects one column's cells of these species, the first one current.
    void select(FrozenColumnTable* view, std::initializer_list<const char*> species, int column)
    {
        // The list must not be empty, since its first name gives the current cell. That one is set
        // first, because ClearAndSelect would drop cells added before it.
        QItemSelectionModel* selection = view->selectionModel();
        selection->setCurrentIndex(cell(view, entryOf(*species.begin()), column),
                                   QItemSelectionModel::ClearAndSelect);
        for (const char* name : species)
            selection->select(cell(view, entryOf(name), column), QItemSelectionModel::Select);
    }
    // The names of the rows the filter keeps, in the table's order.
    QStringList rowNames(FrozenColumnTable* view) const
    {
        // Read through the proxy, so the names show the effect of both the filter and the sorting.
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names << view->model()->index(row, 0).data().toString();
        return names;
    }

    frmSpeciesTable* table = nullptr;
};

// Covers how stored values become text: unused slots as empty cells, entries in the order of the
// record, and a list out of level order shown without sorting it.
TEST_F(SpeciesTableMembersTest, ShowsEveryEntryAndListAsText)
{
    openImage(game(GameId::Platinum));
    table->tabs->setCurrentWidget(table->evolutionsView);
    EXPECT_EQ(evolution("Bulbasaur", 0), QStringLiteral("Level 16 → Ivysaur"));
    // An unused slot shows an empty text and not a word for "none".
    for (int slot = 1; slot < 7; ++slot)
        EXPECT_EQ(evolution("Bulbasaur", slot), QString()) << slot;
    // Eevee's seven, in the order the record holds them.
    const QStringList eevee = {
        QStringLiteral("Moss Rock → Leafeon"),         QStringLiteral("Ice Rock → Glaceon"),
        QStringLiteral("Use Thunderstone → Jolteon"),  QStringLiteral("Use Water Stone → Vaporeon"),
        QStringLiteral("Use Fire Stone → Flareon"),    QStringLiteral("Friendship, day → Espeon"),
        QStringLiteral("Friendship, night → Umbreon"),
    };
    for (int slot = 0; slot < 7; ++slot)
        EXPECT_EQ(evolution("Eevee", slot), eevee[slot]) << slot;
    EXPECT_EQ(evolution("Feebas", 0), QStringLiteral("Beauty 170 → Milotic"));
    EXPECT_TRUE(cell(table->evolutionsView, entryOf("Eevee"), kEvolution1).flags() &
                Qt::ItemIsEditable);

    table->tabs->setCurrentWidget(table->levelUpView);
    EXPECT_EQ(levelUp("Bulbasaur"),
              QStringLiteral("1 Tackle, 3 Growl, 7 Leech Seed, 9 Vine Whip, 13 PoisonPowder, "
                             "13 Sleep Powder, 15 Take Down, 19 Razor Leaf, 21 Sweet Scent, "
                             "25 Growth, 27 Double-Edge, 31 Worry Seed, 33 Synthesis, "
                             "37 Seed Bomb"));
    // Out of level order, shown as the list holds it.
    EXPECT_EQ(cell(table->levelUpView, kOutOfOrderRecord - 1, kLevelUp).data().toString(),
              QStringLiteral("1 Tackle, 5 Tail Whip, 9 Water Gun, 7 Bubble, 13 Bite"));
    // The odd order is kept in the cell, and the tool tip is where the user is told of it.
    EXPECT_TRUE(cell(table->levelUpView, kOutOfOrderRecord - 1, kLevelUp)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("order")));

    // Sorted: the lists by their length, the entries by method (Eevee's Moss Rock is the
    // highest of the file's first entries).
    table->levelUpView->sortByColumn(kLevelUp, Qt::DescendingOrder);
    // Twenty moves is the most a list may hold, so no other list can come before this one.
    EXPECT_EQ(rowNames(table->levelUpView).front(), QStringLiteral("Charizard")); // 20 moves
    table->tabs->setCurrentWidget(table->evolutionsView);
    table->evolutionsView->sortByColumn(kEvolution1, Qt::DescendingOrder);
    EXPECT_EQ(rowNames(table->evolutionsView).front(), QStringLiteral("Eevee"));
}

// A flawed list must stay visible and unchanged: the cell shows what could be read, the background
// marks it, and the tool tip lists what is wrong.
TEST_F(SpeciesTableMembersTest, AListReadWithAFlawIsShownAsItIsAndFlagged)
{
    const Game& g = game(GameId::Platinum);
    std::vector<std::vector<std::uint8_t>> members = levelUpMembers(g);
    // Members are counted by record, so Charmander is 4 here while its list entry is 3. The two
    // flaws are a level below 1 and the absent end.
    members.at(4) = {0x21, 0x02, 0x2d, 0x00}; // Charmander: 1 Tackle, 0 Growl, no end marker
    openImage(g, true, levelUpFixtureArchive(members));
    table->tabs->setCurrentWidget(table->levelUpView);
    const QModelIndex charmander = cell(table->levelUpView, entryOf("Charmander"), kLevelUp);
    EXPECT_EQ(charmander.data().toString(), QStringLiteral("1 Tackle, 0 Growl"));
    EXPECT_TRUE(charmander.data(Qt::BackgroundRole).isValid());
    // An intact list is checked as well, so a background given to every cell would not pass.
    EXPECT_FALSE(
        cell(table->levelUpView, entryOf("Ivysaur"), kLevelUp).data(Qt::BackgroundRole).isValid());
    const QString tip = charmander.data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("2 of at most 20 moves"))) << tip.toStdString();
    // Two line breaks at least: the count of moves and the two flaws each have a line of their
    // own.
    EXPECT_GE(tip.count(QLatin1Char('\n')), 2) << tip.toStdString(); // the level, the end
    // Nothing was repaired: the document holds the member as the file does.
    EXPECT_FALSE(window->pendingRecords().isMemberPending(CompanionKind::LevelUpMoves, 4));
}

// Typed text is read loosely but shown in one form. Some texts are taken with a warning, which
// leaves the new value in the cell and a message in the status bar.
TEST_F(SpeciesTableMembersTest, ATypedEntryOrListIsTakenAndAnEmptyCellClearsTheEntry)
{
    openImage(game(GameId::Platinum));
    table->tabs->setCurrentWidget(table->evolutionsView);
    // The ASCII arrow and any case, shown in the table's own form.
    ASSERT_TRUE(type(table->evolutionsView, "Bulbasaur", kEvolution1 + 1,
                     QStringLiteral("use water stone -> vaporeon")))
        << status().toStdString();
    // The typed lower case and "->" come back as the table writes them, so the cell shows the
    // stored entry and not the typed text.
    EXPECT_EQ(evolution("Bulbasaur", 1), QStringLiteral("Use Water Stone → Vaporeon"));
    EXPECT_EQ(evolution("Bulbasaur", 0), QStringLiteral("Level 16 → Ivysaur"));
    // The tool tip of an unsaved cell also tells its former value, here an empty slot.
    EXPECT_TRUE(cell(table->evolutionsView, entryOf("Bulbasaur"), kEvolution1 + 1)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Edited, not saved yet (was empty)")));

    // Clearing Eevee's second entry leaves a gap before the later ones: taken, with a warning.
    ASSERT_TRUE(type(table->evolutionsView, "Eevee", kEvolution1 + 1, QString()));
    EXPECT_EQ(evolution("Eevee", 1), QString());
    // The later entries keep their slots: clearing one does not move the others up.
    EXPECT_EQ(evolution("Eevee", 2), QStringLiteral("Use Thunderstone → Jolteon"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Eevee: "))) << status().toStdString();

    table->tabs->setCurrentWidget(table->levelUpView);
    // Spaces around the commas are uneven on purpose, and the case of the move names does not
    // matter either.
    ASSERT_TRUE(type(table->levelUpView, "Ivysaur", kLevelUp,
                     QStringLiteral("1 tackle, 3 Growl,9 Vine Whip , 15 Earthquake")))
        << status().toStdString();
    EXPECT_EQ(levelUp("Ivysaur"), QStringLiteral("1 Tackle, 3 Growl, 9 Vine Whip, 15 Earthquake"));
    // The same level twice is the games' own habit; the same move twice at one level is said.
    ASSERT_TRUE(type(table->levelUpView, "Ivysaur", kLevelUp,
                     QStringLiteral("1 Tackle, 1 Tackle, 3 Growl")));
    // The text was taken, so this message is a warning that names the doubled move, not a refusal.
    EXPECT_TRUE(status().contains(QStringLiteral("Tackle"))) << status().toStdString();
    EXPECT_EQ(levelUp("Ivysaur"), QStringLiteral("1 Tackle, 1 Tackle, 3 Growl"));
}

// Each case types one bad text into Bulbasaur's cell. A refusal has to leave the cell and the
// history as they were and name both the species and the reason.
TEST_F(SpeciesTableMembersTest, ARefusedTextChangesNothingAndSaysWhy)
{
    openImage(game(GameId::Platinum));
    // Twenty-one valid moves, one more than a list may hold, so only the count can be the reason.
    const std::string full = "1 Tackle, 2 Tackle, 3 Tackle, 4 Tackle, 5 Tackle, 6 Tackle, 7 "
                             "Tackle, 8 Tackle, 9 Tackle, 10 Tackle, 11 Tackle, 12 Tackle, 13 "
                             "Tackle, 14 Tackle, 15 Tackle, 16 Tackle, 17 Tackle, 18 Tackle, 19 "
                             "Tackle, 20 Tackle, 21 Tackle";
    // The flag picks the tab to type into. The reason is only a part of the message, so the rest
    // of its wording is free to change.
    const struct
    {
        bool evolutions;
        std::string text;
        const char* reason; // found in the status bar
    } cases[] = {
        {true, "Level 200 → Ivysaur", "outside 1-100"},
        {true, "Level 16 → Nobodymon", "Nobodymon"},
        {true, "Use Water Stone", "→"},
        {true, "Jump about → Ivysaur", "Jump about"},
        {true, "Level 16 → species 600", "1-493"},
        {false, "1 Tackle, 3 Nosuchmove", "Nosuchmove"},
        {false, "0 Tackle", "a level is 1-100"},
        {false, "Tackle", "Tackle"},
        {false, full, "at most 20 moves"},
    };
    for (const auto& c : cases) {
        FrozenColumnTable* view = c.evolutions ? table->evolutionsView : table->levelUpView;
        table->tabs->setCurrentWidget(view);
        const int column = c.evolutions ? kEvolution1 : kLevelUp;
        // Text and step count are taken anew for each case and compared after the refusal.
        const QString before = cell(view, entryOf("Bulbasaur"), column).data().toString();
        const std::size_t steps = window->pendingRecords().history().size();
        EXPECT_FALSE(type(view, "Bulbasaur", column, QString::fromStdString(c.text))) << c.text;
        EXPECT_EQ(cell(view, entryOf("Bulbasaur"), column).data().toString(), before) << c.text;
        // A refused text must not leave a step that would undo nothing.
        EXPECT_EQ(window->pendingRecords().history().size(), steps) << c.text;
        EXPECT_TRUE(status().startsWith(QStringLiteral("Not changed: Bulbasaur: ")))
            << status().toStdString();
        // The reason is read as UTF-8 because one of the cases looks for the arrow, which is not
        // ASCII.
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.reason)))
            << c.text << ": " << status().toStdString();
    }
}

// The filter belongs to the whole table: each case sets it once and expects the same rows in every
// view, the species values included, along with the count beside it.
TEST_F(SpeciesTableMembersTest, FilterTermsOnEvolutionsAndLevelUpListsCountTheirRows)
{
    const Game& g = game(GameId::Platinum);
    openImage(g);
    // Counted on the model behind the proxy, so the filter does not change this total.
    const int all = table->statsModel->rowCount();
    // The species records whose fixture list holds a move, by list entry.
    const auto learning = [&](int move) {
        // Works out the expected rows from the fixture's own lists and not from the table, walking
        // the species in list order. Forms are entries with a record of their own, so they are
        // included when their list holds the move.
        QStringList names;
        for (std::size_t entry = 0; entry < g.species.size(); ++entry) {
            const auto entries = levelUpEntries(g, g.species[entry].record);
            if (std::any_of(entries.begin(), entries.end(),
                            [move](const LevelUpEntry& e) { return e.move == move; }))
                names << QString::fromUtf8(g.species[entry].name.data(),
                                           qsizetype(g.species[entry].name.size()));
        }
        return names;
    };
    // Terms separated by a space must all hold: no species both comes from Eevee and evolves by
    // trade, so that case keeps no row. Eevee's evolutions are expected in list order, Vaporeon
    // first, and not in the order of Eevee's record, which begins with Leafeon.
    const struct
    {
        const char* filter;
        QStringList names; // the rows kept, in list order
    } cases[] = {
        {"evolves:item", {QStringLiteral("Eevee")}},
        {"evolves:beauty", {QStringLiteral("Feebas")}},
        {"evolves:trade", {QStringLiteral("Kadabra")}},
        {"evolves-from:eevee",
         {QStringLiteral("Vaporeon"), QStringLiteral("Jolteon"), QStringLiteral("Flareon"),
          QStringLiteral("Espeon"), QStringLiteral("Umbreon"), QStringLiteral("Leafeon"),
          QStringLiteral("Glaceon")}},
        {"evolves-from:bulbasaur", {QStringLiteral("Ivysaur")}},
        {"evolves-from:eevee evolves:trade", {}},
        {"learns:\"seed bomb\"", learning(402)},
        {"learns:earthquake", learning(89)},
        // Rotom's list, which its form records hold too.
        {"learns:discharge dex:479",
         {QStringLiteral("Rotom"), QStringLiteral("Rotom (Heat)"), QStringLiteral("Rotom (Wash)"),
          QStringLiteral("Rotom (Frost)"), QStringLiteral("Rotom (Fan)"),
          QStringLiteral("Rotom (Mow)")}},
        {"learns:tackle evolves:level", {QStringLiteral("Bulbasaur")}},
    };
    for (const auto& c : cases) {
        table->txtFilter->setText(QString::fromUtf8(c.filter));
        for (FrozenColumnTable* view : table->views())
            EXPECT_EQ(rowNames(view), c.names) << c.filter;
        EXPECT_EQ(table->lblRows->text(), QStringLiteral("%1 of %2").arg(c.names.size()).arg(all))
            << c.filter;
        // A filter that matches nothing is still a valid one, so even the empty case must not
        // report an error.
        EXPECT_FALSE(status().startsWith(QStringLiteral("Filter: "))) << c.filter;
    }
    // Makes sure that the earthquake case compared real rows and not two empty lists.
    EXPECT_GT(learning(89).size(), 0);
    // An unknown move keeps no row, and the message quotes both the word and the whole term, so
    // the user can tell it from a move that nobody learns.
    table->txtFilter->setText(QStringLiteral("learns:flyingkick"));
    EXPECT_EQ(table->lblRows->text(), QStringLiteral("0 of %1").arg(all));
    EXPECT_EQ(status(), QStringLiteral("Filter: no move \"flyingkick\" (learns:flyingkick)"));
}

// Three ways for the data to be absent: a file that cannot have it, an image without the file, and
// an image whose file cannot be read. In each one the cells are disabled and the status bar gives
// the reason.
TEST_F(SpeciesTableMembersTest, AFileWithoutThemShowsEmptyDisabledCellsAndSaysWhy)
{
    // A lone species file, and an image without a level-up file.
    openTable(writeArchive());
    table->tabs->setCurrentWidget(table->evolutionsView);
    const QModelIndex bulbasaur = cell(table->evolutionsView, 0, kEvolution1);
    EXPECT_EQ(bulbasaur.data().toString(), QString());
    EXPECT_FALSE(bulbasaur.flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(bulbasaur.flags() & Qt::ItemIsEditable);
    // The reason stays on the tab as a tool tip and is put into the status bar when the tab is
    // shown.
    const QString why = table->tabs->tabToolTip(table->tabs->indexOf(table->evolutionsView));
    EXPECT_TRUE(why.startsWith(QStringLiteral("No evolutions to show: a lone species file")))
        << why.toStdString();
    EXPECT_EQ(status(), why);
    // Each cell says it too.
    EXPECT_EQ(why, QStringLiteral("No evolutions to show: %1.")
                       .arg(bulbasaur.data(Qt::ToolTipRole).toString()));
    // The term itself is valid, so the message blames the file and not the spelling.
    table->txtFilter->setText(QStringLiteral("evolves:level"));
    EXPECT_EQ(status(), QStringLiteral("Filter: this file has no evolution data (evolves:level)"));
    // Cleared before closing, so that the term does not hide rows in the checks that follow.
    table->txtFilter->clear();
    table->close();

    openImage(game(GameId::HeartGold), true, false);
    table->tabs->setCurrentWidget(table->levelUpView);
    EXPECT_FALSE(cell(table->levelUpView, 0, kLevelUp).flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(status().startsWith(QStringLiteral("No level-up moves to show: ")))
        << status().toStdString();
    // The evolutions are there.
    table->tabs->setCurrentWidget(table->evolutionsView);
    // The two kinds of data stand apart: without level-up moves the evolutions can still be shown
    // and edited.
    EXPECT_EQ(evolution("Bulbasaur", 0), QStringLiteral("Level 16 → Ivysaur"));
    EXPECT_TRUE(cell(table->evolutionsView, 0, kEvolution1).flags() & Qt::ItemIsEnabled);
    table->close();

    // A damaged evolution file: members of 40 bytes, not evolution records.
    const Game& diamond = game(GameId::Diamond);
    // An entry is three words of two bytes, so seven of them need 7 x 6 = 42 bytes and cannot fit
    // in 40. The level-up helper serves here only to pack the given members into an archive.
    const std::vector<std::vector<std::uint8_t>> short40(std::size_t(diamond.memberCount),
                                                         std::vector<std::uint8_t>(40));
    gameImage(diamond)
        .file(std::string(diamond.evolutionPath), levelUpFixtureArchive(short40))
        .write(file("damaged.nds"));
    openTable(QString::fromStdString(file("damaged.nds").string()));
    table->tabs->setCurrentWidget(table->evolutionsView);
    EXPECT_FALSE(cell(table->evolutionsView, 0, kEvolution1).flags() & Qt::ItemIsEnabled);
    // The message has to name the size that was found, not just say that the file is unusable.
    EXPECT_TRUE(status().startsWith(QStringLiteral("No evolutions to show: ")) &&
                status().contains(QStringLiteral("40 bytes")))
        << status().toStdString();
}

// Whatever goes into several rows at once, by paste or by typing, is one step of the history, and
// it is taken for all rows or for none.
TEST_F(SpeciesTableMembersTest, SeveralSelectedRowsAndPastedBlocksAreOneStep)
{
    openImage(game(GameId::Platinum));
    // A reference to the live history, so each size() below gives the count of that moment.
    const RecordsHistory& history = window->pendingRecords().history();
    FrozenColumnTable* evolutions = table->evolutionsView;
    table->tabs->setCurrentWidget(evolutions);
    select(evolutions, {"Bulbasaur"}, kEvolution1);
    table->copyCells();
    // Each copied row ends with a line break, the last one too.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Level 16 → Ivysaur\n"));
    // One copied cell pasted onto two selected ones fills both. The slot differs from the one
    // copied, which shows that an entry can move between columns.
    select(evolutions, {"Charmander", "Squirtle"}, kEvolution1 + 1);
    table->pasteCells();
    EXPECT_EQ(evolution("Charmander", 1), QStringLiteral("Level 16 → Ivysaur"));
    EXPECT_EQ(evolution("Squirtle", 1), QStringLiteral("Level 16 → Ivysaur"));
    EXPECT_EQ(evolution("Charmander", 0), QStringLiteral("Level 16 → Charmeleon"));
    // Two records changed in one step, so the single undo below empties both cells.
    ASSERT_EQ(history.size(), 1u);
    table->mnuUndo->trigger();
    EXPECT_EQ(evolution("Charmander", 1), QString());
    EXPECT_EQ(evolution("Squirtle", 1), QString());

    // A value typed with several rows selected goes into each of them.
    FrozenColumnTable* lists = table->levelUpView;
    table->tabs->setCurrentWidget(lists);
    select(lists, {"Ivysaur", "Venusaur"}, kLevelUp);
    // Only the current cell is written, yet the value reaches every selected row, as when a user
    // types into one of them.
    ASSERT_TRUE(lists->model()->setData(lists->currentIndex(), QStringLiteral("1 Tackle, 4 Growl"),
                                        Qt::EditRole));
    EXPECT_EQ(levelUp("Ivysaur"), QStringLiteral("1 Tackle, 4 Growl"));
    EXPECT_EQ(levelUp("Venusaur"), QStringLiteral("1 Tackle, 4 Growl"));
    EXPECT_EQ(table->mnuUndo->text(), QStringLiteral("&Undo Level-up moves of 2 species"));

    // A block with one refused text changes none of its rows.
    const QString venusaur = levelUp("Venusaur");
    // Two lines pasted from Ivysaur downwards reach Ivysaur and Venusaur. The first line is valid
    // and the second is not, so writing row by row would already have changed Ivysaur.
    QApplication::clipboard()->setText(QStringLiteral("1 Growl\n1 Tackle, 2 Nosuchmove\n"));
    select(lists, {"Ivysaur"}, kLevelUp);
    const std::size_t steps = history.size();
    table->pasteCells();
    EXPECT_EQ(levelUp("Ivysaur"), QStringLiteral("1 Tackle, 4 Growl"));
    EXPECT_EQ(levelUp("Venusaur"), venusaur);
    EXPECT_EQ(history.size(), steps);
    EXPECT_TRUE(status().contains(QStringLiteral("Nosuchmove"))) << status().toStdString();
}

// Tabs, menus and labels share the Alt keys of one window. Two texts with the same key would make
// that key ambiguous, so all of them are gathered into one list first.
TEST_F(SpeciesTableMembersTest, EveryTabMenuAndTheFilterHaveAnAccessKeyOfTheirOwn)
{
    openTable(writeArchive());
    QStringList texts;
    for (int t = 0; t < table->tabs->count(); ++t)
        texts << table->tabs->tabText(t);
    for (const QAction* menu : table->menuBar()->actions())
        texts << menu->text();
    for (const QLabel* label : table->findChildren<QLabel*>()) {
        // Only a label with a buddy acts on its access key, by passing the focus on. Plain labels
        // are left out.
        if (label->buddy() != nullptr)
            texts << label->text();
    }
    // The fixed number shows that the search found everything. It has to be raised when a tab, a
    // menu or a labelled field is added.
    ASSERT_EQ(texts.size(), 7) << texts.join(QLatin1Char(' ')).toStdString();
    QStringList keys;
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(at, 0) << text.toStdString();
        // The letter after the "&" is the key. It is lowered because Alt+F and Alt+f are the same,
        // so "&File" gives "f".
        const QString key = text.mid(at + 1, 1).toLower();
        EXPECT_FALSE(keys.contains(key))
            << text.toStdString() << " takes Alt+" << key.toStdString();
        keys << key;
    }
}

// The table stays open while the window's file changes twice, from an image to a lone species file
// and back, with the Evolutions tab shown all the time.
TEST_F(SpeciesTableMembersTest, AnotherFileIsReadAgainWithTheTabShown)
{
    openImage(game(GameId::Platinum));
    table->tabs->setCurrentWidget(table->evolutionsView);
    ASSERT_TRUE(type(table->evolutionsView, "Bulbasaur", kEvolution1 + 1,
                     QStringLiteral("Trade → Venusaur")));
    // Answers the question about the unsaved entry, which comes up when the next file is opened.
    messages.saveAnswer = AskUser::SaveAnswer::Discard;

    // A lone species file has none: the open tab says so, and nothing of the image stays.
    openNarc(writeArchive());
    // The same window is filled again and not replaced, so the pointer kept by the fixture stays
    // good.
    ASSERT_EQ(window->speciesTableWindow(), table);
    EXPECT_EQ(evolution("Bulbasaur", 0), QString());
    EXPECT_FALSE(cell(table->evolutionsView, 0, kEvolution1).flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(status().startsWith(QStringLiteral("No evolutions to show: ")))
        << status().toStdString();

    // The image again: its records as the file holds them, the discarded edit gone.
    openNarc(QString::fromStdString(file("game.nds").string()));
    EXPECT_EQ(evolution("Bulbasaur", 0), QStringLiteral("Level 16 → Ivysaur"));
    // Slot 1 held the typed entry. It is empty because the image was read again and the edit was
    // never written.
    EXPECT_EQ(evolution("Bulbasaur", 1), QString());
    EXPECT_TRUE(cell(table->evolutionsView, 0, kEvolution1).flags() & Qt::ItemIsEnabled);
    // The reason set for the lone file must go away once the data is there again.
    EXPECT_EQ(table->tabs->tabToolTip(table->tabs->indexOf(table->evolutionsView)), QString());
}

// Makes one edit in each kind of member, steps back and forth through them, and saves. The bytes
// expected are built by hand from the original image, so a single stray byte fails the test.
TEST_F(SpeciesTableMembersTest, TypedEditsAreStepsOfTheDocumentAndSaveAllWritesOnlyTheirBytes)
{
    openImage(game(GameId::Platinum));
    const std::vector<std::uint8_t> original = readAll(file("game.nds"));
    PendingRecords& records = window->pendingRecords();
    // Where the two members lie, as the file was read.
    const auto evolutions = evolutionArchiveOf(records.source());
    ASSERT_TRUE(evolutions);
    // Offsets are indexed by record, and Bulbasaur is record 1 though its list entry is 0. The
    // value is used as a position in the image as it stands.
    const std::size_t bulbasaurAt = std::size_t(evolutions->offsets.at(1));
    const Checked<LevelUpFile> levelUps = readLevelUpFile(records.source());
    ASSERT_TRUE(levelUps) << levelUps.reason();
    const NarcMember ivysaur = levelUps->places.at(2);
    // 4 moves x 2 bytes + 2 for the marker + 2 of padding = 12. The shorter list typed below has
    // to fit this space without moving the members after it.
    ASSERT_EQ(ivysaur.end - ivysaur.start, 12); // four moves, the marker, padding

    table->tabs->setCurrentWidget(table->evolutionsView);
    ASSERT_TRUE(type(table->evolutionsView, "Bulbasaur", kEvolution1 + 1,
                     QStringLiteral("Use Water Stone → Vaporeon")));
    table->tabs->setCurrentWidget(table->levelUpView);
    ASSERT_TRUE(type(table->levelUpView, "Ivysaur", kLevelUp,
                     QStringLiteral("1 Tackle, 5 Growl, 9 Vine Whip")));
    // Members are asked for by record number here, 1 for Bulbasaur and 2 for Ivysaur, one more
    // than their list entries.
    EXPECT_TRUE(records.isMemberPending(CompanionKind::Evolutions, 1));
    EXPECT_TRUE(records.isMemberPending(CompanionKind::LevelUpMoves, 2));
    // This list covers species records only, so it stays empty while two members are pending.
    EXPECT_TRUE(records.pendingEntries().empty()); // no species record changed
    // The menu names the step that would be undone next, which is the latest one, whichever tab it
    // was made in.
    EXPECT_EQ(table->mnuUndo->text(), QStringLiteral("&Undo Level-up moves of Ivysaur"));

    // Undo and Redo of the table step through the document's history.
    table->mnuUndo->trigger();
    EXPECT_FALSE(records.isMemberPending(CompanionKind::LevelUpMoves, 2));
    EXPECT_TRUE(levelUp("Ivysaur").startsWith(QStringLiteral("1 ")))
        << levelUp("Ivysaur").toStdString();
    // The fixture's list also begins at level 1, so the check before this one could not tell it
    // from the typed list.
    EXPECT_NE(levelUp("Ivysaur"), QStringLiteral("1 Tackle, 5 Growl, 9 Vine Whip"));
    EXPECT_EQ(table->mnuUndo->text(), QStringLiteral("&Undo Evolutions of Bulbasaur"));
    table->mnuRedo->trigger();
    EXPECT_EQ(levelUp("Ivysaur"), QStringLiteral("1 Tackle, 5 Growl, 9 Vine Whip"));
    EXPECT_EQ(evolution("Bulbasaur", 1), QStringLiteral("Use Water Stone → Vaporeon"));

    // Save All (keeping a copy of the image) writes those two members and nothing else: the
    // evolution entry's three words, the list in its member's space padded with zeros.
    messages.choiceAnswer = 0;
    table->mnuSaveAll->trigger();
    // Unlike pendingEntries(), this has to be false for the members as well, so it shows that both
    // were written.
    EXPECT_FALSE(records.anyPending()) << status().toStdString();
    std::vector<std::uint8_t> expected = original;
    const std::uint8_t entry2[] = {0x07, 0x00, 0x54, 0x00, 0x86, 0x00}; // item 84 → 134
    // The first entry takes three words, 6 bytes, so the second one starts 6 bytes into the
    // member.
    std::copy(std::begin(entry2), std::end(entry2), expected.begin() + long(bulbasaurAt) + 6);
    // Each move is a little-endian word of level x 512 + move: 1 Tackle is 512 + 33 = 0x0221,
    // stored as 21 02. Three moves take 6 bytes and the marker 2, and the last 4 of the 12 are
    // zeros, so nothing of the longer old list remains.
    const std::uint8_t list[] = {0x21, 0x02, 0x2d, 0x0a, 0x16, 0x12,
                                 0xff, 0xff, 0x00, 0x00, 0x00, 0x00};
    // The member's start counts from the start of its archive, so the archive's own position in
    // the image is added.
    std::copy(std::begin(list), std::end(list),
              expected.begin() + long(levelUps->archiveStart + ivysaur.start));
    EXPECT_EQ(readAll(file("game.nds")), expected);
    // After the save the cell has no font of its own, so nothing sets it apart as edited.
    EXPECT_FALSE(
        cell(table->levelUpView, entryOf("Ivysaur"), kLevelUp).data(Qt::FontRole).isValid());
}

} // namespace
} // namespace morvane::test
