// The species table's rows: one per entry of the open file's species list, over the shared pending
// records. Each column is the entry's name, dex number, stat total or one field of its record,
// or one of the records beside it: an entry of its species record's evolutions, its level-up
// list. Cells take values as the command line's `set` does (an evolution or a list in its text
// form), and edited cells are marked. Rows can be put in the order of any column; filtering is
// the proxy's.
#pragma once

#include "data/EvolutionNames.h"
#include "data/EvolutionRecord.h"
#include "data/LevelUpMoves.h"
#include "editor/TableEdits.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morvane {

// The records beside the species that the table's Evolutions and Level-up Moves tabs show:
// members of the file's companion archives, records of the document like the species'. A kind
// is read into the document when a view first needs it (unless another view did already); a
// file without it (a lone species file, a missing or damaged companion) keeps the reason.
class TableMembers
{
public:
    explicit TableMembers(PendingRecords& records);
    ~TableMembers();

    // Reads the kind's archive into the document unless it holds it; false, with the reason in
    // unavailable(), when the file has none or it cannot be read. A kind refused once is not
    // read again until forget().
    bool take(CompanionKind kind);
    bool has(CompanionKind kind) const;
    // Why the kind is not there; empty when it is or has not been asked for.
    const QString& unavailable(CompanionKind kind) const;
    // Another file: each kind is read again when next asked for.
    void forget();

    // The game's names the entries use (its species, items and moves).
    const EvolutionNames& names() const;
    // As they are now (edits included); index = species record. Empty when the kind is not there.
    EvolutionRecord evolutions(int record) const;
    std::vector<EvolutionRecord> allEvolutions() const;
    LevelUpList levelUp(int record) const;
    std::vector<LevelUpList> allLevelUp() const;
    // As the file holds them, and whether they differ from that.
    EvolutionRecord savedEvolutions(int record) const;
    LevelUpList savedLevelUp(int record) const;
    bool isPending(CompanionKind kind, int record) const;

private:
    // Whether the document holds that member.
    bool holds(CompanionKind kind, int record) const;

    PendingRecords& m_records;
    std::array<QString, 2> m_unavailable; // Evolutions, LevelUpMoves
    mutable std::unique_ptr<EvolutionNames> m_names;
    mutable const Game* m_namesFor = nullptr;
};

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
            Field,
            Evolution, // entry `slot` (0-6) of the species record's evolutions
            LevelUp    // the species record's level-up list
        };
        Kind kind;
        FieldId field = FieldId::hp;
        QString header;
        QString toolTip;
        int slot = 0;
    };
    // Name, dex number, the six stats and their total, then every other field but the TM/HMs.
    static std::vector<Column> statsColumns();
    // Name, dex number and one check column per TM/HM (its tool tip the game's move).
    static std::vector<Column> machineColumns();
    // Name, dex number and the seven evolution entries.
    static std::vector<Column> evolutionColumns();
    // Name, dex number and the level-up list.
    static std::vector<Column> levelUpColumns();
    // The header of the field's column ("HP", "TM26").
    static QString fieldHeader(FieldId field);

    // `members` serves the columns of evolutions and level-up lists (and the proxy's filter
    // terms on them); without it they are empty and disabled.
    SpeciesTableModel(PendingRecords& records, std::vector<Column> columns,
                      QObject* parent = nullptr, TableMembers* members = nullptr);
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
    TableMembers* members() const { return m_members; }
    // The kind of member this model's columns show; nothing for species fields only.
    std::optional<CompanionKind> memberKind() const;
    // Reads that kind into the document when it is not there (a tab shown for the first time)
    // and shows it; false with the reason (TableMembers::unavailable) when the file has none.
    bool takeMembers();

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

    // Texts typed into cells of evolution entries or level-up lists: all are checked first, and
    // when one is refused nothing changes; otherwise the records they change are one step
    // named `what`. Tells the edit sink, with the warnings of the records changed as notes.
    struct MemberText
    {
        int row;
        int column;
        QString text;
    };
    EditOutcome editMembers(const std::vector<MemberText>& cells, const QString& what);
    // Whether a column shows an evolution entry or a level-up list.
    bool isMemberColumn(int column) const;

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
    // The species record of a row, of a list entry.
    int recordOf(int row) const;
    int recordOfEntry(int entry) const;
    bool memberShown(const Column& column) const;
    QVariant memberData(int row, int column, int role) const;

    int sortKey(int entry, const Column& column) const;
    void recordsChanged(const std::vector<int>& entries);

    PendingRecords& m_records;
    TableMembers* m_members;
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
