// The species table's clipboard: cells copied as tab-separated text for a spreadsheet, blocks
// pasted back from one, and a whole species' values copied onto other rows.
#include "FormStyle.h"
#include "FrozenColumnTable.h"
#include "SpeciesTableModel.h"
#include "SpeciesTableProxy.h"
#include "frmSpeciesTable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStatusBar>
#include <algorithm>
#include <set>

namespace morvane {
namespace {

// Moves values between the shown tab and two clipboards: cells travel through the system clipboard
// as tab-separated text, a whole species through the record buffer shared with the main window.
// Both cell commands first reduce the selection to rows and visible columns in screen order, so
// sorting, filtering and moved columns are respected. Proxy rows are turned into source rows or
// entries before the model is asked. Cell pastes end in the model's edit calls, while a species
// paste works on the records themselves.
struct SelectedBlock
{
    std::vector<int> rows;    // proxy rows with a selected cell, top to bottom
    std::vector<int> columns; // columns with a selected cell, left to right as shown
};

SelectedBlock selectedBlock(const FrozenColumnTable* view)
{
    std::set<int> rows;
    // Pairs sort by their first member, so a column dragged to the left comes out earlier even
    // when its logical index is higher.
    std::set<std::pair<int, int>> columns; // visual position, column
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
        columns.insert({view->horizontalHeader()->visualIndex(index.column()), index.column()});
    }
    SelectedBlock block{{rows.begin(), rows.end()}, {}};
    for (const auto& [position, column] : columns) {
        if (!view->isColumnHidden(column))
            block.columns.push_back(column);
    }
    return block;
}

} // namespace

void frmSpeciesTable::copyCells()
{
    const FrozenColumnTable* view = currentView();
    const SpeciesTableProxy* proxy = currentProxy();
    const SelectedBlock block = selectedBlock(view);
    QString text;
    for (const int row : block.rows) {
        QStringList cells;
        for (const int column : block.columns) {
            const QModelIndex at = proxy->index(row, column);
            // An unselected cell inside the block becomes empty text, which keeps the lines
            // equally wide. With (row 2, first column) and (row 5, second column) selected, the
            // lines are "x, tab" and "tab, y".
            cells << (view->selectionModel()->isSelected(at)
                          ? proxy->speciesModel()->cellText(proxy->mapToSource(at).row(), column)
                          : QString());
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    // With nothing selected, the clipboard keeps what it held.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void frmSpeciesTable::pasteCells()
{
    const FrozenColumnTable* view = currentView();
    const SpeciesTableProxy* proxy = currentProxy();
    SpeciesTableModel* model = proxy->speciesModel();
    const auto block = parseTabText(QApplication::clipboard()->text().toStdString());
    SelectedBlock target = selectedBlock(view);
    if (block.empty() || target.rows.empty())
        return;
    // One value keeps the selected rows and columns as its target; a larger block uses only their
    // top left corner.
    const bool single = block.size() == 1 && block.front().size() == 1;
    if (!single) {
        // From the top left selected cell down the rows shown and right along the columns shown.
        const int top = target.rows.front();
        target.rows.clear();
        // Rows stop at the block's height or the last row shown: three lines pasted at row 503 of
        // 505 target rows 503 and 504.
        for (int row = top; row < proxy->rowCount() && target.rows.size() < block.size(); ++row)
            target.rows.push_back(row);
        const QHeaderView* header = view->horizontalHeader();
        const int left = header->visualIndex(target.columns.front());
        target.columns.clear();
        // Walks visual positions, since logical indexes would not follow moved columns.
        for (int position = left; position < header->count(); ++position) {
            const int column = header->logicalIndex(position);
            if (!view->isColumnHidden(column))
                target.columns.push_back(column);
        }
    }
    const QString what = QStringLiteral("Paste into %1 species").arg(target.rows.size());
    if (model->memberKind()) {
        // Evolution entries or level-up lists in their text form, placed as species fields are.
        std::vector<SpeciesTableModel::MemberText> cells;
        placeBlock(target.rows.size(), target.columns.size(), block,
                   [&](std::size_t r, std::size_t c, const std::string& text) {
                       // Member edits take source rows, so column 0 serves only to map the row.
                       if (model->isMemberColumn(target.columns[c]))
                           cells.push_back(
                               {proxy->mapToSource(proxy->index(target.rows[r], 0)).row(),
                                target.columns[c], fromUtf8(text)});
                   });
        model->editMembers(cells, what);
        return;
    }
    std::vector<int> entries;
    for (const int row : target.rows)
        entries.push_back(proxy->entryAt(row));
    // A column without a field keeps its empty place here, so later values of the block stay under
    // their own columns.
    std::vector<std::optional<FieldId>> fields;
    for (const int column : target.columns)
        fields.push_back(model->fieldAt(column));
    // The qualifier is needed: inside this method the plain name finds the member function without
    // arguments.
    model->edit(morvane::pasteCells(entries, fields, block), what);
}

void frmSpeciesTable::copySpecies()
{
    const std::vector<int> entries = selectedEntries();
    if (entries.empty())
        return;
    const int entry = currentProxy()->entryAt(
        currentView()->currentIndex().isValid() ? currentView()->currentIndex().row() : 0);
    // The current row can lie outside the selection; then the first selected entry is copied.
    const int source =
        std::find(entries.begin(), entries.end(), entry) != entries.end() ? entry : entries.front();
    m_copiedSpecies = m_records.bytes(source);
    statusBar()->showMessage(
        QStringLiteral("Copied %1: Paste Species puts its values onto the selected species.")
            .arg(fromUtf8(m_records.name(source))));
}

void frmSpeciesTable::pasteSpecies()
{
    const std::vector<int> entries = selectedEntries();
    if (!m_copiedSpecies || entries.empty())
        return;
    report(copyRecordOnto(
        m_records, *m_copiedSpecies, entries,
        QStringLiteral("Paste Species onto %1 species").arg(entries.size()).toStdString()));
}

} // namespace morvane
