// The species table's rows: one per entry of the open file's species list, over the shared pending
// records. Each column is the entry's name, dex number, stat total or one field of its record;
// cells take values as the command line's `set` does, and edited cells are marked. Rows can be put
// in the order of any column; filtering is the proxy's.
#pragma once

#include "editor/TableEdits.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace morvane {

class SpeciesTableModel : public QAbstractTableModel
{
public:
    struct Column
    {
        enum class Kind
        {
            Name,
            Dex,
            Total,
            Field
        };
        Kind kind;
        FieldId field = FieldId::hp;
        QString header;
        QString toolTip;
    };
    // Name, dex number, the six stats and their total, then every other field but the TM/HMs.
    static std::vector<Column> statsColumns();
    // Name, dex number and one check column per TM/HM (its tool tip the game's move).
    static std::vector<Column> machineColumns();

    SpeciesTableModel(PendingRecords& records, std::vector<Column> columns,
                      QObject* parent = nullptr);
    ~SpeciesTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Enters the value into this cell and the cells that targetRows() adds to it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The list entry a row shows, and the row of an entry.
    int entryAt(int row) const { return m_order[std::size_t(row)]; }
    int rowOf(int entry) const { return m_rowOfEntry[std::size_t(entry)]; }
    // The field a column edits; nothing for the name, dex number and total.
    std::optional<FieldId> fieldAt(int column) const;
    const Column& column(int c) const { return m_columns[std::size_t(c)]; }
    PendingRecords& records() { return m_records; }

    // Puts the rows in the order of the column's values (a list's by its texts), keeping the
    // order of equal values.
    void sortBy(int column, Qt::SortOrder order);

    // Rows edited together with the one a value is entered in (a selection); just that row
    // when unset.
    using TargetRows = std::function<std::vector<int>(int row, int column)>;
    void setTargetRows(TargetRows rows) { m_targetRows = std::move(rows); }
    // Told of every edit: its change (for undo), its refusal or its notes.
    using EditSink = std::function<void(const EditOutcome& outcome, const QString& what)>;
    void setEditSink(EditSink sink) { m_editSink = std::move(sink); }

    // Enters the cells and tells the edit sink; `what` names the edit for undo.
    EditOutcome edit(const std::vector<CellEdit>& cells, const QString& what);

    // The text a cell shows, as copy puts it on the clipboard (a TM/HM as 1 or 0).
    QString cellText(int row, int column) const;

    // Marks the cells whose field differs from another file's records (in list order), named
    // in their tool tips with the value it holds; nothing: no marks.
    void setCompared(std::optional<std::vector<RecordBytes>> records, const QString& name);
    // Whether the cell's field differs from the compared file's.
    bool differsFromCompared(int row, int column) const;

private:
    // The rows of the records' entries in list order, and the orders of their texts.
    void takeEntries();
    int sortKey(int entry, const Column& column) const;
    void recordsChanged(const std::vector<int>& entries);

    PendingRecords& m_records;
    std::vector<Column> m_columns;
    const Game* m_game = nullptr;                // whose entries the rows are
    std::vector<int> m_nameRanks;                // entry -> place of its name in alphabetical order
    std::array<std::vector<int>, 7> m_listRanks; // per ValueList: entry -> place of its text
    std::vector<int> m_order;                    // row -> entry
    std::vector<int> m_rowOfEntry;               // entry -> row
    std::optional<std::vector<RecordBytes>> m_compared;
    QString m_comparedName;
    TargetRows m_targetRows;
    EditSink m_editSink;
    int m_listenerId;
};

} // namespace morvane
