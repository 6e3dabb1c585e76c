#include "SpeciesTableModel.h"

#include "FormStyle.h"
#include "data/ValueLists.h"
#include "editor/SpeciesFilter.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <algorithm>
#include <numeric>

namespace morvane {
namespace {

using Kind = SpeciesTableModel::Column::Kind;

// Each model listens under its own id.
int nextListenerId()
{
    static int id = 1000;
    return ++id;
}

// The place of each text among the texts in alphabetical order (without regard to case).
std::vector<int> alphabeticalRanks(std::span<const std::string_view> texts)
{
    // Each text is folded once, not at every comparison.
    std::vector<std::string> folded;
    folded.reserve(texts.size());
    for (const std::string_view text : texts) {
        folded.push_back(foldedText(text));
    }
    std::vector<int> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::stable_sort(byText.begin(), byText.end(),
                     [&](int a, int b) { return folded[std::size_t(a)] < folded[std::size_t(b)]; });
    std::vector<int> rank(texts.size());
    for (std::size_t i = 0; i < byText.size(); ++i) {
        rank[std::size_t(byText[i])] = int(i);
    }
    return rank;
}

// A field's column, with the field table's header and tool tip.
SpeciesTableModel::Column field(FieldId id)
{
    const FieldSpec& spec = fieldSpec(id);
    return {Kind::Field, id, fromUtf8(spec.header), fromUtf8(spec.toolTip)};
}

std::vector<SpeciesTableModel::Column> leadingColumns()
{
    return {{Kind::Name, FieldId::hp, QStringLiteral("Name"), {}},
            {Kind::Dex, FieldId::hp, QStringLiteral("Dex"), QStringLiteral("National dex number")}};
}

} // namespace

std::vector<SpeciesTableModel::Column> SpeciesTableModel::statsColumns()
{
    std::vector<Column> c = leadingColumns();
    for (const FieldId id : {FieldId::hp, FieldId::attack, FieldId::defense, FieldId::speed,
                             FieldId::spAttack, FieldId::spDefense}) {
        c.push_back(field(id));
    }
    c.push_back({Kind::Total, FieldId::hp, QStringLiteral("Total"),
                 QStringLiteral("The six base stats added up")});
    // The columns' order is the table's own; their names are the fields'.
    for (const FieldId id :
         {FieldId::type1,      FieldId::type2,      FieldId::ability1,  FieldId::ability2,
          FieldId::item1,      FieldId::item2,      FieldId::catchRate, FieldId::baseExp,
          FieldId::growthRate, FieldId::eggGroup1,  FieldId::eggGroup2, FieldId::gender,
          FieldId::hatchSteps, FieldId::happiness,  FieldId::runChance, FieldId::color,
          FieldId::evHp,       FieldId::evAttack,   FieldId::evDefense, FieldId::evSpeed,
          FieldId::evSpAttack, FieldId::evSpDefense}) {
        c.push_back(field(id));
    }
    return c;
}

std::vector<SpeciesTableModel::Column> SpeciesTableModel::machineColumns()
{
    std::vector<Column> c = leadingColumns();
    for (int flag = 0; flag < kMachineCount; ++flag) {
        // The tool tip is the move, which is the game's (headerData).
        c.push_back(field(machineField(flag)));
    }
    return c;
}

QString SpeciesTableModel::fieldHeader(FieldId id)
{
    return fromUtf8(fieldSpec(id).header);
}

SpeciesTableModel::SpeciesTableModel(PendingRecords& records, std::vector<Column> columns,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_records(records), m_columns(std::move(columns)),
      m_listenerId(nextListenerId())
{
    takeEntries();
    m_records.setListener(m_listenerId,
                          [this](const std::vector<int>& entries) { recordsChanged(entries); });
}

SpeciesTableModel::~SpeciesTableModel()
{
    m_records.removeListener(m_listenerId);
}

void SpeciesTableModel::takeEntries()
{
    const Game& game = m_records.game();
    m_game = &game;
    m_order.resize(std::size_t(m_records.entryCount()));
    m_rowOfEntry.resize(m_order.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::iota(m_rowOfEntry.begin(), m_rowOfEntry.end(), 0);
    std::vector<std::string_view> names;
    for (const SpeciesListEntry& entry : game.species) {
        names.push_back(entry.name);
    }
    m_nameRanks = alphabeticalRanks(names);
    for (std::size_t l = 0; l < m_listRanks.size(); ++l) {
        m_listRanks[l] = alphabeticalRanks(valueListTexts(static_cast<ValueList>(l), game));
    }
}

int SpeciesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int SpeciesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

std::optional<FieldId> SpeciesTableModel::fieldAt(int c) const
{
    if (column(c).kind != Kind::Field) {
        return std::nullopt;
    }
    return column(c).field;
}

QString SpeciesTableModel::cellText(int row, int c) const
{
    const int entry = entryAt(row);
    const Column& col = column(c);
    switch (col.kind) {
    case Kind::Name:
        return fromUtf8(m_records.name(entry));
    case Kind::Dex:
        return QString::number(m_records.dexNumber(entry));
    case Kind::Total:
        return QString::number(statTotal(m_records.record(entry)));
    case Kind::Field:
        break;
    }
    return fromUtf8(fieldText(m_records.record(entry), col.field, m_records.game()));
}

void SpeciesTableModel::setCompared(std::optional<std::vector<RecordBytes>> records,
                                    const QString& name)
{
    m_compared = std::move(records);
    m_comparedName = name;
    if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

bool SpeciesTableModel::differsFromCompared(int row, int column) const
{
    const Column& col = this->column(column);
    const int entry = entryAt(row);
    if (!m_compared || col.kind != Kind::Field || std::size_t(entry) >= m_compared->size()) {
        return false;
    }
    const FieldSpec& spec = fieldSpec(col.field);
    return storedBits(m_compared->at(std::size_t(entry)), spec) !=
           storedBits(m_records.bytes(entry), spec);
}

QVariant SpeciesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const int entry = entryAt(index.row());
    const Column& col = column(index.column());
    const bool machine =
        col.kind == Kind::Field && fieldSpec(col.field).kind == FieldKind::MachineFlag;
    const bool edited = col.kind == Kind::Field && m_records.isEdited(entry, col.field);
    const bool differs = differsFromCompared(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return machine ? QVariant() : QVariant(cellText(index.row(), index.column()));
    case Qt::EditRole:
        return cellText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (!machine) {
            return {};
        }
        return m_records.record(entry)[col.field] == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
        if (edited) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        return edited    ? QVariant(QColor(255, 236, 179))
               : differs ? QVariant(QColor(200, 225, 255))
                         : QVariant();
    case Qt::ToolTipRole: {
        QStringList tips;
        if (edited) {
            tips << QStringLiteral("Edited, not saved yet (was %1)")
                        .arg(fromUtf8(
                            fieldText(m_records.savedRecord(entry), col.field, m_records.game())));
        }
        if (differs) {
            const SpeciesRecord other =
                decode(m_compared->at(std::size_t(entry)), m_records.game());
            tips << QStringLiteral("%1 holds %2")
                        .arg(m_comparedName,
                             fromUtf8(fieldText(other, col.field, m_records.game())));
        }
        return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
    }
    case Qt::TextAlignmentRole:
        if (col.kind != Kind::Name &&
            (col.kind != Kind::Field || fieldSpec(col.field).kind != FieldKind::List)) {
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

QVariant SpeciesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return column(section).header;
    }
    if (role == Qt::ToolTipRole) {
        const Column& col = column(section);
        if (col.kind == Kind::Field && fieldSpec(col.field).kind == FieldKind::MachineFlag) {
            const int flag = int(col.field) - int(FieldId::firstMachine);
            return fromUtf8(m_records.game().machineMoves[std::size_t(flag)]);
        }
        if (!col.toolTip.isEmpty()) {
            return col.toolTip;
        }
    }
    return {};
}

Qt::ItemFlags SpeciesTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (const auto field = fieldAt(index.column())) {
        f |= fieldSpec(*field).kind == FieldKind::MachineFlag ? Qt::ItemIsUserCheckable
                                                              : Qt::ItemIsEditable;
    }
    return f;
}

bool SpeciesTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto field = fieldAt(index.column());
    if (!index.isValid() || !field) {
        return false;
    }
    QString text;
    if (role == Qt::CheckStateRole) {
        text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    } else if (role == Qt::EditRole) {
        text = value.toString();
    } else {
        return false;
    }
    std::vector<int> rows =
        m_targetRows ? m_targetRows(index.row(), index.column()) : std::vector<int>{index.row()};
    if (std::find(rows.begin(), rows.end(), index.row()) == rows.end()) {
        rows = {index.row()};
    }
    std::vector<CellEdit> cells;
    for (const int row : rows) {
        cells.push_back({entryAt(row), *field, text.toStdString()});
    }
    const QString what = rows.size() == 1
                             ? QStringLiteral("%1 of %2")
                                   .arg(column(index.column()).header, cellText(index.row(), 0))
                             : QStringLiteral("%1 of %2 species")
                                   .arg(column(index.column()).header)
                                   .arg(rows.size());
    return !edit(cells, what).refused();
}

EditOutcome SpeciesTableModel::edit(const std::vector<CellEdit>& cells, const QString& what)
{
    EditOutcome outcome = applyCells(m_records, cells, what.toStdString());
    if (m_editSink) {
        m_editSink(outcome, what);
    }
    return outcome;
}

int SpeciesTableModel::sortKey(int entry, const Column& col) const
{
    switch (col.kind) {
    case Kind::Name:
        return m_nameRanks[std::size_t(entry)];
    case Kind::Dex:
        return m_records.dexNumber(entry);
    case Kind::Total:
        return statTotal(m_records.record(entry));
    case Kind::Field:
        break;
    }
    const SpeciesRecord& record = m_records.record(entry);
    const FieldSpec& spec = fieldSpec(col.field);
    const int value = record[col.field];
    if (spec.kind == FieldKind::Gender && record.genderless) {
        return spec.largest + 1; // after every ratio
    }
    if (spec.kind == FieldKind::List) {
        return value < 0 ? -1 : m_listRanks.at(std::size_t(spec.list))[std::size_t(value)];
    }
    return value;
}

void SpeciesTableModel::sortBy(int c, Qt::SortOrder order)
{
    if (c < 0 || c >= columnCount()) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldEntries;
    oldEntries.reserve(std::size_t(before.size()));
    for (const QModelIndex& index : before) {
        oldEntries.push_back(entryAt(index.row()));
    }

    const Column& col = column(c);
    std::vector<std::pair<int, int>> keyed(m_order.size()); // key, entry
    for (std::size_t e = 0; e < keyed.size(); ++e) {
        keyed[e] = {sortKey(int(e), col), int(e)};
    }
    // Entries in list order break ties, so the order never depends on the previous sort.
    if (order == Qt::AscendingOrder) {
        std::sort(keyed.begin(), keyed.end());
    } else {
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
    }
    for (std::size_t row = 0; row < keyed.size(); ++row) {
        m_order[row] = keyed[row].second;
        m_rowOfEntry[std::size_t(keyed[row].second)] = int(row);
    }

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.push_back(index(rowOf(oldEntries[std::size_t(i)]), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SpeciesTableModel::recordsChanged(const std::vector<int>& entries)
{
    if (m_game != &m_records.game() || m_order.size() != std::size_t(m_records.entryCount())) {
        // A file of another game: its own entries and lists, in list order.
        beginResetModel();
        takeEntries();
        endResetModel();
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        return;
    }
    if (entries.empty() || columnCount() == 0) {
        return;
    }
    int first = rowCount();
    int last = -1;
    for (const int entry : entries) {
        first = std::min(first, rowOf(entry));
        last = std::max(last, rowOf(entry));
    }
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

} // namespace morvane
