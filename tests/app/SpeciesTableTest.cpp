// The species table on real widgets: what its cells take, refuse and mark, edits of many rows,
// paste, Copy/Paste Species, sorting and filtering with edits pending, Save All, undo, and the
// records it shares with the main window.
#include "data/SpeciesTable.h"

#include "WindowFixture.h"
#include "app/FormStyle.h"
#include "app/FrozenColumnTable.h"
#include "app/MainStatsPage.h"
#include "app/SpeciesTableModel.h"
#include "app/SpeciesTableProxy.h"
#include "app/TmHmPage.h"
#include "app/frmSpeciesTable.h"
#include "data/DataFile.h"
#include "data/RecordLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace morvane::test {
namespace {

// These constants are entries of the species list, counted from 0, and not record numbers of the
// archive. Entry 0 is record 1 and entry 2 is record 3, but the forms lie elsewhere: entry 386 is
// record 496. The helpers cell, text and select take entries, while stored takes a record.
constexpr int kBulbasaur = 0;
constexpr int kIvysaur = 1;
constexpr int kVenusaur = 2;
constexpr int kDeoxysAttack = 386;
// Columns of the values tab.
constexpr int kName = 0;
constexpr int kDex = 1;
constexpr int kHp = 2;
// The six base stats fill columns 2 to 7, so their total comes at 8 and the first type at kTotal +
// 1 = 9.
constexpr int kTotal = 8;
// The TM/HM tab: name, dex, then TM01 …
constexpr int kTm26 = 2 + 25;

// Opens an archive in which four species have data and the others are zero records, then opens the
// table on it. Tests edit through the widgets and check the result in up to four places: the
// table's cells, the main window, the pending records and the bytes on disk.
class SpeciesTableTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (int r = 1; r <= 3; ++r) {
            // The three records differ in HP alone, so a test can tell from one number which
            // species it is looking at. Record r belongs to entry r - 1, which makes Bulbasaur 41,
            // Ivysaur 42 and Venusaur 43.
            RecordBytes species = sampleRecord();
            species[0] = std::uint8_t(40 + r); // HP 41, 42, 43
            records[r] = species;
        }
        records[496] = sampleRecord(); // Deoxys (Attack)
        openNarc(writeArchive(records));
        // The whole file is kept as the baseline. Tests compare against it to show that pending
        // edits have not reached the disk, or patch single bytes of a copy to state exactly what a
        // save may change.
        original = readAll(file("personal.narc"));
        window->mnuSpeciesTable->trigger();
        table = window->speciesTableWindow();
        ASSERT_NE(table, nullptr);
    }

    // The proxy index of an entry's cell in a tab's view.
    QModelIndex cell(FrozenColumnTable* view, int entry, int column) const
    {
        // The cast needs a view whose model is a SpeciesTableProxy. The index is worked out anew
        // at each call because sorting and filtering move rows: an entry keeps its source row but
        // not its proxy row. An entry that the filter hides gives an invalid index, so callers
        // must ask for visible ones.
        auto* proxy = static_cast<SpeciesTableProxy*>(view->model());
        SpeciesTableModel* model = proxy->speciesModel();
        return proxy->mapFromSource(model->index(model->rowOf(entry), column));
    }
    QString text(int entry, int column) const
    {
        return cell(table->statsView, entry, column).data().toString();
    }

    // Selects the cells of these entries in one column, the first one current.
    void select(FrozenColumnTable* view, std::initializer_list<int> entries, int column)
    {
        // The list must name at least one entry, since its first element is read unchecked. Order
        // matters too: the first entry becomes current, so it is the one that type edits and that
        // the main window goes on to show. With {5, 6} that is entry 5.
        QItemSelectionModel* selection = view->selectionModel();
        selection->setCurrentIndex(cell(view, *entries.begin(), column),
                                   QItemSelectionModel::ClearAndSelect);
        for (const int entry : entries)
            selection->select(cell(view, entry, column), QItemSelectionModel::Select);
    }

    // Types into the current cell's editor as the user does, and Enter.
    void type(FrozenColumnTable* view, const QString& keys)
    {
        // The edit starts at the current cell, so select or setCurrentIndex has to come first. The
        // editor is then looked up as a child of the viewport, which is why an earlier one must be
        // gone by now.
        view->edit(view->currentIndex());
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting the old text makes the keys replace it rather than add to it.
        editor->selectAll();
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits the editor's text from the queue
        // processEvents does not normally deliver deferred deletions, so they are sent by hand. An
        // editor left under the viewport could be the one findChild returns on the next call, and
        // the keys would go to a dead cell.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // and drops it
    }

    QString status() const { return table->statusBar()->currentMessage(); }
    // Reads the record from disk at each call, so it shows what was saved and never what is only
    // pending.
    RecordBytes stored(int record) const { return readRecord(file("personal.narc"), record); }

    std::map<int, RecordBytes> records;
    std::vector<std::uint8_t> original;
    frmSpeciesTable* table = nullptr;
};

TEST_F(SpeciesTableTest, OneRowPerEntryWithDexNumbersTotalsAndMoveNames)
{
    EXPECT_TRUE(table->isVisible());
    // The 493 species, three further Deoxys forms and two further Wormadam forms make 498 rows.
    EXPECT_EQ(table->statsProxy->rowCount(), 498);
    EXPECT_EQ(table->machinesProxy->rowCount(), 498);
    EXPECT_EQ(text(kIvysaur, kName), QStringLiteral("Ivysaur"));
    EXPECT_EQ(text(kIvysaur, kDex), QStringLiteral("2"));
    EXPECT_EQ(text(kIvysaur, kHp), QStringLiteral("42"));
    EXPECT_EQ(text(kIvysaur, kTotal), QStringLiteral("318")); // 42+49+50+46+65+66
    EXPECT_EQ(text(kDeoxysAttack, kDex), QStringLiteral("386"));
    // Forms take rows but no dex numbers of their own. Mothim, number 414, would be entry 413
    // without them; three Deoxys and two Wormadam forms ahead of it make it 418.
    EXPECT_EQ(text(418, kDex), QStringLiteral("414")); // Mothim after the Wormadam forms
    const QAbstractItemModel* grid = table->machinesView->model();
    EXPECT_EQ(grid->headerData(kTm26, Qt::Horizontal).toString(), QStringLiteral("TM26"));
    EXPECT_EQ(grid->headerData(kTm26, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Earthquake"));
    EXPECT_EQ(cell(table->machinesView, kBulbasaur, 2).data(Qt::CheckStateRole).toInt(),
              Qt::Checked); // TM01
}

TEST_F(SpeciesTableTest, CellsTakeValuesAsSetDoes)
{
    // The cases run in order on the same cell, and each starts from what the one before left. That
    // is why the refused "12a" shows 255: it is the value clamped from 300, still in place.
    const struct
    {
        const char* typed;
        const char* shown;
        const char* statusHas;
    } cases[] = {
        {"120", "120", ""},
        {"0099", "99", ""},
        {"300", "255", "Bulbasaur: hp=300 became 255"},
        {"12a", "255", "Not changed: Bulbasaur: hp=12a: the field takes digits only"},
    };
    for (const auto& c : cases) {
        select(table->statsView, {kBulbasaur}, kHp);
        type(table->statsView, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(kBulbasaur, kHp), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_TRUE(status().contains(QString::fromLatin1(c.statusHas)))
            << c.typed << ": " << status().toStdString();
    }
    const QModelIndex hp = cell(table->statsView, kBulbasaur, kHp);
    EXPECT_TRUE(hp.data(Qt::FontRole).value<QFont>().bold()) << "an edited cell is marked";
    // Ivysaur's cell was not edited, so its plain font shows that the mark belongs to single cells
    // and not to the column.
    EXPECT_FALSE(cell(table->statsView, kIvysaur, kHp).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(readAll(file("personal.narc")), original) << "nothing written before Save All";
}

TEST_F(SpeciesTableTest, ATypedValueGoesIntoEverySelectedRow)
{
    select(table->statsView, {kBulbasaur, kIvysaur, kVenusaur}, kHp);
    // Only the current cell, Bulbasaur's, has an editor. The other two rows get 77 because the
    // commit is spread over the selected cells of that column.
    type(table->statsView, QStringLiteral("77"));
    for (const int entry : {kBulbasaur, kIvysaur, kVenusaur})
        EXPECT_EQ(text(entry, kHp), QStringLiteral("77"));
    EXPECT_EQ(text(3, kHp), QStringLiteral("0")); // Charmander, not selected

    // One undo step puts all three back.
    EXPECT_EQ(table->mnuUndo->text(), QStringLiteral("&Undo HP of 3 species"));
    table->mnuUndo->trigger();
    EXPECT_EQ(text(kBulbasaur, kHp), QStringLiteral("41"));
    EXPECT_EQ(text(kVenusaur, kHp), QStringLiteral("43"));
    table->mnuRedo->trigger();
    EXPECT_EQ(text(kVenusaur, kHp), QStringLiteral("77"));
}

TEST_F(SpeciesTableTest, APastedBlockFillsFromTheSelectedCorner)
{
    select(table->statsView, {kBulbasaur}, kHp);
    // Tabs part columns and line ends part rows, so this is a block of three rows by two columns.
    // One selected cell is enough as its top left corner: the block runs on to Ivysaur and
    // Venusaur and into Attack.
    QApplication::clipboard()->setText(QStringLiteral("10\t11\n20\t21\n30\t31\n"));
    table->mnuPaste->trigger();
    EXPECT_EQ(text(kBulbasaur, kHp), QStringLiteral("10"));
    EXPECT_EQ(text(kBulbasaur, kHp + 1), QStringLiteral("11")); // Attack
    EXPECT_EQ(text(kVenusaur, kHp), QStringLiteral("30"));
    EXPECT_EQ(text(kVenusaur, kHp + 1), QStringLiteral("31"));

    // A refused cell anywhere in the block changes nothing.
    QApplication::clipboard()->setText(QStringLiteral("1\n2\nx\n"));
    table->mnuPaste->trigger();
    EXPECT_EQ(text(kBulbasaur, kHp), QStringLiteral("10"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Not changed: Venusaur: hp=x")));

    // Copy puts the selected cells on the clipboard as a spreadsheet takes them.
    select(table->statsView, {kBulbasaur, kIvysaur}, kHp);
    table->mnuCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10\n20\n"));
}

TEST_F(SpeciesTableTest, CheckingATmWithSeveralRowsSelectedSetsItForAll)
{
    // The tab has to be in front before the cell's place is asked for, and the scroll has to come
    // before visualRect. The rectangle follows the scroll position, so one taken earlier could
    // send the click to another cell or outside the viewport.
    table->tabs->setCurrentWidget(table->machinesView);
    FrozenColumnTable* grid = table->machinesView;
    select(grid, {kBulbasaur, kIvysaur, kVenusaur}, kTm26);
    grid->scrollTo(cell(grid, kIvysaur, kTm26));
    const QRect box = grid->visualRect(cell(grid, kIvysaur, kTm26));
    // The click has no modifier and lands on the middle one of the selected rows. A plain click
    // usually narrows a selection to the clicked cell, so the checks below show that the three
    // selected rows are still treated as one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    for (const int entry : {kBulbasaur, kIvysaur, kVenusaur})
        EXPECT_EQ(cell(grid, entry, kTm26).data(Qt::CheckStateRole).toInt(), Qt::Checked) << entry;
    EXPECT_EQ(cell(grid, 3, kTm26).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(SpeciesTableTest, PasteSpeciesCopiesEveryFieldOntoTheSelectedRows)
{
    select(table->statsView, {kVenusaur}, kName);
    // Copying a species takes the whole record whichever column is selected: here the name cell is
    // selected for the copy and HP cells for the paste.
    table->mnuCopySpecies->trigger();
    select(table->statsView, {5, 6}, kHp); // Charmeleon, Charizard: zero records
    table->mnuPasteSpecies->trigger();
    for (const int entry : {5, 6}) {
        EXPECT_EQ(window->pendingRecords().record(entry),
                  window->pendingRecords().record(kVenusaur));
    }
    // The main window takes the copy too, onto the species it shows. Choosing rows in the
    // table showed Charmeleon there, whose pasted values stay pending without a question.
    EXPECT_EQ(window->editor().CurrentIndex(), 5);
    window->activateWindow();
    // The answer is set before the click because the question comes up while the click is handled.
    // Moving to entry 3 then saves entry 5, which is record 6 on disk.
    messages.saveAnswer = AskUser::SaveAnswer::Save;
    clickSpecies(3);
    EXPECT_EQ(messages.saveQuestions, 1) << "the main window's own list asks";
    const Game& diamond = game(GameId::Diamond);
    EXPECT_EQ(decode(stored(6), diamond), decode(stored(3), diamond))
        << "Charmeleon saved as Venusaur";
    EXPECT_EQ(window->editor().CurrentIndex(), 3);
    // The species copied in the table is still held, so the main window can paste it. Entry 3 was
    // a zero record, and HP 43 shows that it now has Venusaur's data, in both windows.
    window->mnuPasteSpecies->trigger();
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("43"));
    EXPECT_EQ(text(3, kHp), QStringLiteral("43"));
}

TEST_F(SpeciesTableTest, SortingAndFilteringSeeThePendingValues)
{
    select(table->statsView, {kVenusaur}, kHp);
    type(table->statsView, QStringLiteral("5"));
    // Venusaur's stored 43 would put it second, between 45 and 42. It comes fourth only if the
    // sort reads the pending 5.
    table->statsView->sortByColumn(kHp, Qt::DescendingOrder);
    const auto entryAt = [&](int row) { return table->statsProxy->entryAt(row); };
    EXPECT_EQ(entryAt(0), kDeoxysAttack); // 45
    EXPECT_EQ(entryAt(1), kIvysaur);      // 42
    EXPECT_EQ(entryAt(2), kBulbasaur);    // 41
    EXPECT_EQ(entryAt(3), kVenusaur);     // 5, edited
    // A list sorts by its texts: Grass (the sample records) before Normal (the zero records).
    table->statsView->sortByColumn(kTotal + 1, Qt::AscendingOrder);
    EXPECT_EQ(text(entryAt(0), kTotal + 1), QStringLiteral("Grass"));
    EXPECT_EQ(entryAt(0), kBulbasaur) << "equal values keep the list's order";
    EXPECT_EQ(text(entryAt(4), kTotal + 1), QStringLiteral("Normal"));
    table->statsView->sortByColumn(kName, Qt::AscendingOrder);
    EXPECT_EQ(fromUtf8(window->pendingRecords().name(entryAt(0))), QStringLiteral("Abomasnow"));

    // One filter box serves both tabs, so the two proxies must shrink together. A range selects by
    // dex number, a bare word also finds abilities, and "deoxys" finds the normal form and its
    // three others.
    table->txtFilter->setText(QStringLiteral("1-3"));
    EXPECT_EQ(table->statsProxy->rowCount(), 3);
    EXPECT_EQ(table->machinesProxy->rowCount(), 3);
    table->txtFilter->setText(QStringLiteral("chlorophyll"));
    EXPECT_EQ(table->statsProxy->rowCount(), 4); // the four sample records
    table->txtFilter->setText(QStringLiteral("deoxys"));
    EXPECT_EQ(table->statsProxy->rowCount(), 4);
}

// Every name the frozen column shows lies on the y-range of its row in the data view, and a
// click at that height picks the same row in both.
void expectNamesBesideTheirRows(FrozenColumnTable* view, const char* step)
{
    // Pending layout and scroll events have to run first, or the positions read below could be
    // stale.
    QApplication::processEvents();
    QTableView* names = view->frozenView();
    const QAbstractItemModel* model = view->model();
    int checked = 0;
    // Starts at the row at the top of the viewport and stops at the first one below its bottom
    // edge. With no rows rowAt gives -1, the loop is skipped and the final check on the count
    // fails, so an empty view cannot pass unnoticed.
    for (int row = view->rowAt(0); row >= 0 && row < model->rowCount(); ++row) {
        const QRect cell = view->visualRect(model->index(row, 1));
        if (cell.top() >= view->viewport()->height())
            break;
        const QRect name = names->visualRect(model->index(row, 0));
        // The two viewports have separate origins. Both corners are mapped into the outer view's
        // coordinates, since only there can their heights be compared.
        const QPoint cellTop = view->viewport()->mapTo(view, cell.topLeft());
        const QPoint nameTop = names->viewport()->mapTo(view, name.topLeft());
        ASSERT_EQ(nameTop.y(), cellTop.y()) << step << ", row " << row;
        ASSERT_EQ(name.height(), cell.height()) << step << ", row " << row;
        const QPoint middle = names->viewport()->mapFrom(
            view, QPoint(nameTop.x() + 2, cellTop.y() + cell.height() / 2));
        ASSERT_EQ(names->indexAt(middle).row(), row) << step;
        ++checked;
    }
    EXPECT_GT(checked, 0) << step;
}

TEST_F(SpeciesTableTest, TheNameColumnStaysBesideItsRowsThroughFiltersSortsAndFonts)
{
    // A fixed size keeps the number of visible rows small and much the same between runs.
    table->resize(900, 500);
    table->show();
    const struct
    {
        const char* filter;
        int sortColumn; // -1: as it is
    } steps[] = {
        {"1-3", -1},       {"", -1},        {"chlorophyll", kHp}, {"", -1},
        {"deoxys", kName}, {"1-151", kDex}, {"", kTotal},         {"", -1},
    };
    // Every tab (the Evolutions and Level-up Moves tabs of this lone file stay empty).
    for (FrozenColumnTable* view : table->views()) {
        table->tabs->setCurrentWidget(view);
        for (const auto& step : steps) {
            table->txtFilter->setText(QString::fromLatin1(step.filter));
            // With -1 the last sort stays in force, so clearing "chlorophyll" brings all rows back
            // in HP order. The column numbers are those of the values tab; in another tab the same
            // number sorts whatever column stands there.
            if (step.sortColumn >= 0)
                view->sortByColumn(step.sortColumn, Qt::AscendingOrder);
            expectNamesBesideTheirRows(view, step.filter);
        }
        QFont larger = view->font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        view->setFont(larger);
        // Narrowing and clearing the filter after the font change removes rows and brings them
        // back, so the returning rows must take the new height in both the names and the data.
        table->txtFilter->setText(QStringLiteral("1-3"));
        table->txtFilter->setText(QString());
        expectNamesBesideTheirRows(view, "larger font");
        EXPECT_GE(view->rowHeight(), QFontMetrics(larger).height());
    }
}

TEST_F(SpeciesTableTest, TheStatusBarCountsTheRowsAndTheFilterLeavesTheMainWindowsSpecies)
{
    clickSpecies(kIvysaur);
    ASSERT_EQ(window->editor().CurrentIndex(), kIvysaur);
    select(table->statsView, {kIvysaur}, kHp);
    EXPECT_EQ(table->lblRows->text(), QStringLiteral("498 of 498"));
    const struct
    {
        const char* filter;
        int rows;
        const char* said; // in the status bar's message
    } cases[] = {
        {"chlorophyll", 4, ""},               // the four sample records (entries 0-3, 496)
        {"type:grass", 4, ""},                // and nothing found in an ability by accident
        {"type:grass hp>41", 3, ""},          // HP 42, 43 and Deoxys (Attack)'s 45
        {"type:grass dex:1-3 hp>=43", 1, ""}, // Venusaur
        {"bst>=1000", 0, ""},
        {"foo:1", 0, "Filter: unknown column \"foo\""},
        {"", 498, ""},
    };
    for (const auto& c : cases) {
        table->txtFilter->setText(QString::fromLatin1(c.filter));
        EXPECT_EQ(table->lblRows->text(), QStringLiteral("%1 of 498").arg(c.rows)) << c.filter;
        EXPECT_EQ(table->statsProxy->rowCount(), c.rows) << c.filter;
        if (*c.said != '\0')
            EXPECT_TRUE(status().startsWith(QString::fromLatin1(c.said))) << status().toStdString();
        else
            EXPECT_FALSE(status().startsWith(QStringLiteral("Filter:"))) << c.filter;
        // Several of these filters hide the current row. The view may then move its current cell,
        // but that must not count as the user choosing another species.
        EXPECT_EQ(window->editor().CurrentIndex(), kIvysaur) << c.filter << ": no other species";
    }
}

TEST_F(SpeciesTableTest, SaveAllWritesEveryChangedRecordAndNothingElse)
{
    select(table->statsView, {kIvysaur, kDeoxysAttack}, kHp);
    type(table->statsView, QStringLiteral("200"));
    select(table->statsView, {kVenusaur}, 20); // Gender column
    // The column is given by its bare number, so its header is checked first. If columns were
    // moved, the test would stop here and not write to some other field.
    ASSERT_EQ(table->statsView->model()->headerData(20, Qt::Horizontal).toString(),
              QStringLiteral("Gender"));
    type(table->statsView, QStringLiteral("genderless"));
    table->mnuSaveAll->trigger();

    std::vector<std::uint8_t> expected = original;
    // Patches a copy of the original file at a record's offset plus a field's offset. Comparing
    // whole files then also catches a stray write to another record or to the archive's own
    // tables.
    const auto put = [&](int record, int offset, std::uint8_t value) {
        expected[std::size_t(diamondPearlRecordOffset(record) + offset)] = value;
    };
    put(2, 0, 200);
    put(496, 0, 200);
    put(3, RecordLayout::kGender, 255);
    EXPECT_EQ(readAll(file("personal.narc")), expected);
    EXPECT_TRUE(window->pendingRecords().pendingEntries().empty());
    EXPECT_FALSE(cell(table->statsView, kIvysaur, kHp).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(
        QStringLiteral("Saved 3 species to personal.narc")));

    // A genderless species takes a ratio again.
    type(table->statsView, QStringLiteral("127"));
    window->mnuSaveAll->trigger();
    EXPECT_EQ(stored(3)[RecordLayout::kGender], 127);
}

TEST_F(SpeciesTableTest, ARecordSaveAllCannotWriteIsToldAndStaysPending)
{
    select(table->statsView, {kIvysaur, kVenusaur}, kHp);
    type(table->statsView, QStringLiteral("150"));
    // Save All opens the file once for all its records; that open fails as on a read-only
    // file system.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Open, 1, 0, EROFS});
    window->mnuSaveAll->trigger();
    // The fault is lifted before the file is read back, so that the checks and the second save run
    // without it.
    detail::setFaultPlan(std::nullopt);

    // Two records failed but one message is expected, with a line for each species.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].icon, AskUser::Icon::Error);
    const QString told = messages.entries[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("Not saved:\nIvysaur: cannot save the record: cannot "
                                             "open for writing: Read-only file system; nothing "
                                             "was written")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\nVenusaur: cannot save the record: cannot open for "
                                             "writing: Read-only file system")))
        << told.toStdString();
    EXPECT_EQ(stored(2)[0], 42);
    EXPECT_EQ(stored(3)[0], 43);
    // Pending edits are dropped only once they are written. Had the failed save cleared them, the
    // next Save All would have nothing to write.
    EXPECT_EQ(window->pendingRecords().pendingEntries(), (std::vector<int>{kIvysaur, kVenusaur}));
    EXPECT_TRUE(cell(table->statsView, kIvysaur, kHp).data(Qt::FontRole).value<QFont>().bold());

    window->mnuSaveAll->trigger(); // the next try writes them
    EXPECT_EQ(stored(2)[0], 150);
    EXPECT_EQ(stored(3)[0], 150);
}

TEST_F(SpeciesTableTest, TheMainWindowAndTheTableShareTheirEdits)
{
    clickSpecies(kBulbasaur);
    // A table edit of the shown species shows in the main window, marked as unsaved there.
    select(table->statsView, {kBulbasaur}, kHp);
    type(table->statsView, QStringLiteral("88"));
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("88"));
    EXPECT_TRUE(window->hasUnsavedEdits());

    // A committed edit in the main window shows in the table.
    window->showPage(2);
    QCheckBox* tm26 = window->picTMHM->machines[25];
    QTest::mouseClick(tm26, Qt::LeftButton);
    ASSERT_TRUE(tm26->isChecked());
    const QModelIndex shared = cell(table->machinesView, kBulbasaur, kTm26);
    EXPECT_EQ(shared.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(shared.data(Qt::FontRole).value<QFont>().bold());

    // The main window's save writes the record; nothing stays pending.
    window->mnuSave->trigger();
    EXPECT_EQ(stored(1)[0], 88);
    // The machine bits start at byte 28. TM26 has bit index 25, and 25 / 8 = 3 remainder 1, so it
    // is bit 1 of the fourth byte: 0x02. The exact match also shows that no other machine of that
    // byte is set.
    EXPECT_EQ(stored(1)[28 + 3], 0x02) << "TM26";
    EXPECT_TRUE(window->pendingRecords().pendingEntries().empty());

    // Choosing a row shows that species in the main window.
    table->statsView->setCurrentIndex(cell(table->statsView, kVenusaur, kHp));
    EXPECT_EQ(window->editor().CurrentIndex(), kVenusaur);
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("43"));
}

TEST_F(SpeciesTableTest, ThePendingSpeciesShowTheirEditsWhenChosenInTheMainWindow)
{
    select(table->statsView, {kVenusaur}, kHp);
    type(table->statsView, QStringLiteral("9"));
    clickSpecies(kVenusaur);
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("9"));
    EXPECT_TRUE(window->hasUnsavedEdits());
}

TEST_F(SpeciesTableTest, BothWindowsUndoTheOneHistoryInTheOrderTheEditsWereMade)
{
    clickSpecies(kBulbasaur);
    // A table edit of the shown species, then a main-window edit of it.
    select(table->statsView, {kBulbasaur}, kHp);
    type(table->statsView, QStringLiteral("99"));
    window->showPage(2);
    QCheckBox* tm26 = window->picTMHM->machines[25];
    QTest::mouseClick(tm26, Qt::LeftButton);
    ASSERT_TRUE(tm26->isChecked());
    const QModelIndex tm = cell(table->machinesView, kBulbasaur, kTm26);
    ASSERT_EQ(tm.data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // The table's Undo takes back the later edit, made in the main window, and keeps its own.
    ASSERT_TRUE(table->mnuUndo->isEnabled());
    EXPECT_EQ(table->mnuUndo->text(), QStringLiteral("&Undo TM26 of Bulbasaur"));
    EXPECT_EQ(window->mnuUndo->text(), table->mnuUndo->text());
    table->mnuUndo->trigger();
    EXPECT_FALSE(tm26->isChecked());
    EXPECT_EQ(tm.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("99"));
    EXPECT_EQ(text(kBulbasaur, kHp), QStringLiteral("99"));
    // The main window's Undo takes back the table's edit.
    window->mnuUndo->trigger();
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("41"));
    EXPECT_EQ(text(kBulbasaur, kHp), QStringLiteral("41"));
    EXPECT_FALSE(window->hasUnsavedEdits());
    EXPECT_FALSE(table->mnuUndo->isEnabled());
    EXPECT_FALSE(window->mnuUndo->isEnabled());
    // Redo in either window makes them again, in order.
    table->mnuRedo->trigger();
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("99"));
    window->mnuRedo->trigger();
    EXPECT_TRUE(tm26->isChecked());
    EXPECT_TRUE(window->hasUnsavedEdits());

    // A step of another species shows that species in both windows.
    select(table->statsView, {kVenusaur}, kHp);
    type(table->statsView, QStringLiteral("7"));
    // Moves both windows off Venusaur without undoing anything. The undo that follows then has to
    // bring back the species it changes, or the user would not see what happened.
    table->statsView->setCurrentIndex(cell(table->statsView, kIvysaur, kHp));
    ASSERT_EQ(window->editor().CurrentIndex(), kIvysaur);
    window->mnuUndo->trigger();
    EXPECT_EQ(window->editor().CurrentIndex(), kVenusaur);
    EXPECT_EQ(window->picMain->txtBASE[0]->text(), QStringLiteral("43"));
    EXPECT_EQ(table->statsProxy->entryAt(table->statsView->currentIndex().row()), kVenusaur);
    EXPECT_EQ(readAll(file("personal.narc")), original) << "nothing written";
}

TEST_F(SpeciesTableTest, LeavingTheFileAsksAboutEveryPendingRecord)
{
    select(table->statsView, {kIvysaur, kVenusaur}, kHp);
    type(table->statsView, QStringLiteral("150"));

    messages.saveAnswer = AskUser::SaveAnswer::Cancel;
    QCloseEvent cancelled;
    // The event is sent directly so that the test can read afterwards whether the window accepted
    // it. The second try uses a new event, because this one keeps its refused state.
    QApplication::sendEvent(window.get(), &cancelled);
    EXPECT_FALSE(cancelled.isAccepted());
    ASSERT_EQ(messages.saveQuestions, 1);
    EXPECT_EQ(messages.entries.back().text,
              QStringLiteral("Save changes to 2 species (Ivysaur, Venusaur)?"));

    messages.saveAnswer = AskUser::SaveAnswer::Save;
    QCloseEvent saved;
    QApplication::sendEvent(window.get(), &saved);
    EXPECT_TRUE(saved.isAccepted());
    // The edits survived the cancelled close, otherwise there would be no 150 left to write here.
    EXPECT_EQ(stored(2)[0], 150);
    EXPECT_EQ(stored(3)[0], 150);
}

TEST_F(SpeciesTableTest, DiscardingOnOpeningAnotherFileForgetsThePendingRecords)
{
    select(table->statsView, {kIvysaur}, kHp);
    type(table->statsView, QStringLiteral("150"));
    messages.saveAnswer = AskUser::SaveAnswer::Discard;
    RecordBytes other = sampleRecord();
    other[0] = 7;
    // The second archive goes to another folder, so the first file stays on disk for the
    // comparison below. Its record 2 is Ivysaur's and holds HP 7, which differs from both the old
    // 42 and the discarded 150.
    openNarc(writeArchive({{2, other}}, "other/personal.narc"));
    EXPECT_EQ(messages.saveQuestions, 1);
    EXPECT_EQ(readAll(file("personal.narc")), original);
    EXPECT_EQ(text(kIvysaur, kHp), QStringLiteral("7")) << "the table shows the new file";
    EXPECT_TRUE(window->pendingRecords().pendingEntries().empty());
    // An undo step kept from the old file would put that file's values into the new one's records.
    EXPECT_FALSE(window->pendingRecords().history().canUndo()) << "a new document";
    EXPECT_FALSE(table->mnuUndo->isEnabled());
}

} // namespace
} // namespace morvane::test
