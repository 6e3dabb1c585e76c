// Apply to Family on the species table's TM/HM grid, over an image holding the test support's
// evolution file: one undoable step over the family the file's evolutions make, saved by Save
// All; and the action unavailable, saying why, where the file has no evolution data.
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "NarcFixture.h"
#include "WindowFixture.h"
#include "app/FrozenColumnTable.h"
#include "app/SpeciesTableModel.h"
#include "app/SpeciesTableProxy.h"
#include "app/frmSpeciesTable.h"
#include "data/RecordLayout.h"

#include <QStatusBar>
#include <QTabWidget>
#include <functional>

namespace morvane::test {
namespace {

constexpr int kCharmander = 3; // list entries: record - 1
constexpr int kCharmeleon = 4;
constexpr int kCharizard = 5;
constexpr int kSquirtle = 6;
// Machine flags count from 0, so TM35 is flag 34 and lies in column 36.
constexpr int kTm35 = 2 + 34; // name, dex, then TM01 …
constexpr int kTm36 = kTm35 + 1;

// Drives Apply to Family as a user would: open a file, check boxes, select cells, trigger the
// action, then read the boxes and the status bar. Cells are named by list entry and column and
// looked up anew on each use, so the tests do not depend on where a row stands in the view.
class SpeciesTableFamilyTest : public WindowTest
{
protected:
    // The file is opened before the table, and the machines tab is made current because the cells
    // the tests select are in its view.
    void openTable(const QString& path)
    {
        openNarc(path);
        window->mnuSpeciesTable->trigger();
        table = window->speciesTableWindow();
        ASSERT_NE(table, nullptr);
        table->tabs->setCurrentWidget(table->machinesView);
    }
    // Goes from the entry to its row in the model, then to the row the proxy shows. A row the
    // proxy filters out would give an invalid index.
    QModelIndex cell(int entry, int column) const
    {
        SpeciesTableModel* model = table->machinesModel;
        return table->machinesProxy->mapFromSource(model->index(model->rowOf(entry), column));
    }
    bool checked(int entry, int column) const
    {
        return cell(entry, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // Writes through the proxy, the view's own model, so the edit takes the same way as a click on
    // the box.
    void check(int entry, int column)
    {
        ASSERT_TRUE(
            table->machinesProxy->setData(cell(entry, column), Qt::Checked, Qt::CheckStateRole));
    }
    // Selects these cells, the first one current.
    void select(std::initializer_list<std::pair<int, int>> cells)
    {
        // ClearAndSelect drops the earlier selection, so it has to come before the other cells are
        // added with Select. The list must hold at least one cell, since its first one becomes the
        // current cell.
        QItemSelectionModel* selection = table->machinesView->selectionModel();
        selection->setCurrentIndex(cell(cells.begin()->first, cells.begin()->second),
                                   QItemSelectionModel::ClearAndSelect);
        for (const auto& [entry, column] : cells)
            selection->select(cell(entry, column), QItemSelectionModel::Select);
    }
    QString status() const { return table->statusBar()->currentMessage(); }

    frmSpeciesTable* table = nullptr;
};

// Follows one change through apply, undo, redo and save, and ends by comparing the whole image
// byte by byte.
TEST_F(SpeciesTableFamilyTest, SetsTheSelectedMachinesForTheFamilyAsOneUndoableStep)
{
    const Game& g = game(GameId::Platinum);
    gameImage(g).file(std::string(g.evolutionPath), evolutionArchive(g)).write(file("pt.nds"));
    // Read before the first edit, as the base of the bytes expected after the save.
    const std::vector<std::uint8_t> original = readAll(file("pt.nds"));
    openTable(QString::fromStdString(file("pt.nds").string()));
    ASSERT_TRUE(table->mnuApplyToFamily->isEnabled())
        << table->mnuApplyToFamily->toolTip().toStdString();
    check(kCharmander, kTm35);
    ASSERT_FALSE(checked(kCharmeleon, kTm35));
    // Taken after Charmander's edit but before Charmeleon's, so the later count of before + 2
    // stands for Charmeleon's TM36 and one step for the whole apply. One step for each changed
    // record would give before + 3.
    const std::size_t before = window->pendingRecords().history().size();

    // Charmander's TM35 (checked) and TM36 (not): Charmeleon takes only what differs.
    check(kCharmeleon, kTm36);
    select({{kCharmander, kTm35}, {kCharmander, kTm36}});
    table->mnuApplyToFamily->trigger();
    // Both selected boxes are carried over with their state: TM35 gets set, and TM36 gets cleared
    // where Charmeleon had it.
    for (const int entry : {kCharmander, kCharmeleon, kCharizard}) {
        EXPECT_TRUE(checked(entry, kTm35)) << entry;
        EXPECT_FALSE(checked(entry, kTm36)) << entry;
    }
    EXPECT_FALSE(checked(kSquirtle, kTm35)); // another family
    // Charmander is the source and already holds these values, so it is not counted among the
    // changed records.
    EXPECT_EQ(status(),
              QStringLiteral("Apply to Family changed 2 records: Charmeleon, Charizard."));
    EXPECT_EQ(window->pendingRecords().history().size(), before + 2);
    EXPECT_TRUE(window->pendingRecords().isPending(kCharmeleon));
    EXPECT_TRUE(window->pendingRecords().isPending(kCharizard));

    // Undo takes back the apply for both records at once. Charmeleon's TM36 comes back because it
    // was set by an earlier step of its own.
    table->mnuUndo->trigger();
    EXPECT_TRUE(checked(kCharmander, kTm35));
    EXPECT_FALSE(checked(kCharmeleon, kTm35));
    EXPECT_TRUE(checked(kCharmeleon, kTm36));
    EXPECT_FALSE(checked(kCharizard, kTm35));
    table->mnuRedo->trigger();
    EXPECT_TRUE(checked(kCharizard, kTm35));
    EXPECT_FALSE(checked(kCharmeleon, kTm36));

    // Save All (keeping a copy of the image) writes those bits and nothing else.
    messages.choiceAnswer = 0;
    table->mnuSaveAll->trigger();
    PendingRecords& records = window->pendingRecords();
    EXPECT_TRUE(records.pendingEntries().empty());
    // Charmeleon's TM36 was set and cleared again before the save, so it leaves no trace in the
    // expected bytes.
    std::vector<std::uint8_t> expected = original;
    for (const int entry : {kCharmander, kCharmeleon, kCharizard}) {
        const std::int64_t at =
            records.source().recordPosition(g.species[std::size_t(entry)].record);
        // TM35 is flag 34: byte 34 / 8 = 4 of the flags, bit 34 % 8 = 2, so the mask is 0x04. It
        // is OR-ed in to keep the record's other machines.
        expected.at(std::size_t(at) + RecordLayout::kTmHmFlags + 34 / 8) |= 1 << (34 % 8);
    }
    EXPECT_EQ(readAll(file("pt.nds")), expected);
}

// Charmander has TM35 and Charizard does not. With both selected there is no single value to give
// the family, so nothing may change: not the unselected Charmeleon, and not the history.
TEST_F(SpeciesTableFamilyTest, RefusesTwoSpeciesOfOneFamilyThatDisagree)
{
    const Game& g = game(GameId::Platinum);
    gameImage(g).file(std::string(g.evolutionPath), evolutionArchive(g)).write(file("pt.nds"));
    openTable(QString::fromStdString(file("pt.nds").string()));
    check(kCharmander, kTm35);
    const std::size_t before = window->pendingRecords().history().size();
    select({{kCharmander, kTm35}, {kCharizard, kTm35}});
    table->mnuApplyToFamily->trigger();
    EXPECT_TRUE(status().startsWith(QStringLiteral("Not changed: "))) << status().toStdString();
    EXPECT_FALSE(checked(kCharmeleon, kTm35));
    EXPECT_EQ(window->pendingRecords().history().size(), before);
}

// The family has to come from the document's current evolutions, not from the file on disk: the
// unsaved link from Charizard brings Squirtle into a family it is not part of in the first test.
TEST_F(SpeciesTableFamilyTest, TheFamilyIsTheOneTheEvolutionsMakeWithTheirEditsNotSavedYet)
{
    const Game& g = game(GameId::Platinum);
    gameImage(g).file(std::string(g.evolutionPath), evolutionArchive(g)).write(file("pt.nds"));
    openTable(QString::fromStdString(file("pt.nds").string()));
    // Charizard now evolves into Squirtle, typed into the Evolutions tab.
    SpeciesTableModel* evolutions = table->evolutionsModel;
    table->tabs->setCurrentWidget(table->evolutionsView);
    // Column 2 is the first evolution entry, after name and dex.
    ASSERT_TRUE(evolutions->setData(evolutions->index(evolutions->rowOf(kCharizard), 2),
                                    QStringLiteral("Level 50 → Squirtle"), Qt::EditRole));
    table->tabs->setCurrentWidget(table->machinesView);
    check(kCharmander, kTm35);
    select({{kCharmander, kTm35}});
    table->mnuApplyToFamily->trigger();
    EXPECT_EQ(status(), QStringLiteral(
                            "Apply to Family changed 3 records: Charmeleon, Charizard, Squirtle."));
    EXPECT_TRUE(checked(kSquirtle, kTm35));
}

// The tool tip has to carry the reason, as a disabled action gives no message when it is
// triggered.
TEST_F(SpeciesTableFamilyTest, IsUnavailableWhereTheFileHasNoEvolutionData)
{
    struct Case
    {
        const char* what;
        // A function rather than a path, so that each file is written only when its case runs.
        std::function<QString()> write;
    };
    const Case cases[] = {
        {"a lone species file", [this] { return writeArchive(); }},
        {"an image without the evolution file",
         [this] { return writeImage(game(GameId::Diamond)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openTable(c.write());
        EXPECT_FALSE(table->mnuApplyToFamily->isEnabled());
        EXPECT_TRUE(table->mnuApplyToFamily->toolTip().startsWith(
            QStringLiteral("No families to apply to: ")))
            << table->mnuApplyToFamily->toolTip().toStdString();
        // Disabled, the action does nothing.
        select({{kCharmander, kTm35}});
        // QAction::trigger() does nothing on a disabled action, so the history stays empty even
        // with a cell selected.
        table->mnuApplyToFamily->trigger();
        EXPECT_EQ(window->pendingRecords().history().size(), 0u);
        table->close();
    }
}

} // namespace
} // namespace morvane::test
