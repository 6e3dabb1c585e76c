/*
 * Presents the pending records to Qt's views as a table with one row per species list entry, and
 * turns typed cells into edits of those records. A read goes from the row through m_order to an
 * entry, then to the species record or, for evolution and level-up columns, through TableMembers
 * to the record beside it. setData spreads a value over the target rows and hands it to edit or
 * editMembers, while changes reported by the records arrive in recordsChanged. Sorting rearranges
 * only m_order and m_rowOfEntry, which must stay inverse to each other. Evolution and level-up
 * cells stay empty until their records have been read.
 */
#include "SpeciesTableModel.h"

#include "FormStyle.h"
#include "data/EvolutionChecks.h"
#include "data/EvolutionSource.h"
#include "data/EvolutionText.h"
#include "data/HexFunctions.h"
#include "data/LevelUpSave.h"
#include "data/LevelUpText.h"
#include "data/ValueLists.h"
#include "editor/SpeciesFilter.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <algorithm>
#include <map>
#include <numeric>

namespace morvane {
namespace {

using Kind = SpeciesTableModel::Column::Kind;

// Each model listens under its own id.
int nextListenerId()
{
    // The first model gets 1001. The counter is a plain int shared by all models, so they have to
    // be created on one thread.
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
    // The sort is stable, so texts that fold to the same string keep their list order, and each
    // still gets a rank of its own.
    std::stable_sort(byText.begin(), byText.end(),
                     [&](int a, int b) { return folded[std::size_t(a)] < folded[std::size_t(b)]; });
    // Turns the sorted order round into a rank per text. For "Pidgey", "Abra", "Mew", byText is 1,
    // 2, 0 and rank becomes 2, 0, 1, so sortKey can look a place up directly.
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
    // setData reads column 0 as the species' name, so Name must stay first. The hp id is only a
    // filler here, because a column's field is read for Kind::Field alone.
    return {{Kind::Name, FieldId::hp, QStringLiteral("Name"), {}},
            {Kind::Dex, FieldId::hp, QStringLiteral("Dex"), QStringLiteral("National dex number")}};
}

std::size_t kindIndex(CompanionKind kind)
{
    // The place of a kind's reason in m_unavailable. Whatever is not Evolutions shares the second
    // place, so a further kind would need one of its own.
    return kind == CompanionKind::Evolutions ? 0 : 1;
}

// The kind of record beside the species a column shows; nothing for a species column.
std::optional<CompanionKind> companionOf(const SpeciesTableModel::Column& col)
{
    switch (col.kind) {
    case Kind::Evolution:
        return CompanionKind::Evolutions;
    case Kind::LevelUp:
        return CompanionKind::LevelUpMoves;
    case Kind::Name:
    case Kind::Dex:
    case Kind::Total:
    case Kind::Field:
        break;
    }
    return std::nullopt;
}

const QColor kEditedColour(255, 236, 179);
const QColor kFlawedColour(255, 205, 205);

// An edited cell is bold.
QVariant editedFont(bool edited)
{
    // An empty variant leaves the font to the view.
    if (!edited) {
        return {};
    }
    QFont bold;
    bold.setBold(true);
    return bold;
}

// The first line of an edited cell's tool tip: what the file holds.
QString editedTip(const QString& was)
{
    return QStringLiteral("Edited, not saved yet (was %1)").arg(was);
}

// A cell's tool tip: its lines, or none.
QVariant joinedTips(const QStringList& tips)
{
    return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
}

} // namespace

TableMembers::TableMembers(PendingRecords& records) : m_records(records) {}

TableMembers::~TableMembers() = default;

bool TableMembers::take(CompanionKind kind)
{
    if (has(kind)) {
        return true;
    }
    // A reason that is already there means an earlier read failed. It is not tried again until
    // forget() clears it, so repeated calls do not read the file each time.
    QString& why = m_unavailable[kindIndex(kind)];
    if (!why.isEmpty()) {
        return false;
    }
    // Whether the members are there now decides success, not the returned text, which may be empty
    // even when there are none.
    const std::string reason = m_records.readMembers(kind);
    if (m_records.hasMembers(kind)) {
        return true;
    }
    why = fromUtf8(reason);
    // The reason must not stay empty, since an empty one means "not tried yet" to the check above.
    if (why.isEmpty()) {
        why = QStringLiteral("the file holds no %1").arg(fromUtf8(companionKindName(kind)));
    }
    return false;
}

bool TableMembers::has(CompanionKind kind) const
{
    return m_records.hasMembers(kind);
}

const QString& TableMembers::unavailable(CompanionKind kind) const
{
    return m_unavailable[kindIndex(kind)];
}

void TableMembers::forget()
{
    // Without this, the reasons found for one file would keep take from reading the next.
    for (QString& why : m_unavailable) {
        why.clear();
    }
}

const EvolutionNames& TableMembers::names() const
{
    const Game& game = m_records.game();
    // The names are built at the first use and again when the records refer to another Game, which
    // is told by its address.
    if (m_namesFor != &game) {
        m_names = std::make_unique<EvolutionNames>(game, game.moves);
        m_namesFor = &game;
    }
    return *m_names;
}

bool TableMembers::holds(CompanionKind kind, int record) const
{
    // The readers below go through this check, so a missing kind or a record number out of range
    // gives an empty result instead of an access past the end.
    return has(kind) && record >= 0 && record < m_records.memberCount(kind);
}

EvolutionRecord TableMembers::evolutions(int record) const
{
    return holds(CompanionKind::Evolutions, record) ? m_records.evolutions(record)
                                                    : EvolutionRecord{};
}

std::vector<EvolutionRecord> TableMembers::allEvolutions() const
{
    return has(CompanionKind::Evolutions) ? m_records.allEvolutions()
                                          : std::vector<EvolutionRecord>{};
}

LevelUpList TableMembers::levelUp(int record) const
{
    return holds(CompanionKind::LevelUpMoves, record) ? m_records.levelUpList(record)
                                                      : LevelUpList{};
}

std::vector<LevelUpList> TableMembers::allLevelUp() const
{
    std::vector<LevelUpList> lists;
    if (has(CompanionKind::LevelUpMoves)) {
        // Lists are added in record order with none left out, so a list's position in the result
        // is its record number.
        for (int record = 0; record < m_records.memberCount(CompanionKind::LevelUpMoves);
             ++record) {
            lists.push_back(m_records.levelUpList(record));
        }
    }
    return lists;
}

EvolutionRecord TableMembers::savedEvolutions(int record) const
{
    if (!holds(CompanionKind::Evolutions, record)) {
        return {};
    }
    const MemberBytes& saved = m_records.savedMember(CompanionKind::Evolutions, record);
    // Starts zeroed because the saved member may be shorter than a full record. The missing tail
    // then reads as zeros, and bytes beyond the record's size are left out.
    RecordBytes bytes{};
    std::copy_n(saved.begin(), std::min(saved.size(), bytes.size()), bytes.begin());
    return decodeEvolutions(bytes);
}

LevelUpList TableMembers::savedLevelUp(int record) const
{
    return holds(CompanionKind::LevelUpMoves, record)
               ? decodeLevelUp(m_records.savedMember(CompanionKind::LevelUpMoves, record))
               : LevelUpList{};
}

bool TableMembers::isPending(CompanionKind kind, int record) const
{
    return holds(kind, record) && m_records.isMemberPending(kind, record);
}

std::vector<SpeciesTableModel::Column> SpeciesTableModel::statsColumns()
{
    std::vector<Column> c = leadingColumns();
    for (const FieldId id : {FieldId::hp, FieldId::attack, FieldId::defense, FieldId::speed,
                             FieldId::spAttack, FieldId::spDefense}) {
        c.push_back(field(id));
    }
    // Total is worked out from the record and has no field behind it, so fieldAt returns nothing
    // for it and the cell cannot be edited.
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

std::vector<SpeciesTableModel::Column> SpeciesTableModel::evolutionColumns()
{
    std::vector<Column> c = leadingColumns();
    for (int slot = 0; slot < kEvolutionEntries; ++slot) {
        // The slot counts from 0 and indexes the record's entries, while the texts count from 1:
        // slot 0 is "Evolution 1".
        c.push_back({Kind::Evolution, FieldId::hp, QStringLiteral("Evolution %1").arg(slot + 1),
                     QStringLiteral("Entry %1 of the species' evolutions, as \"Level 16 → "
                                    "Ivysaur\" or \"Use Water Stone → Vaporeon\".\nThe game "
                                    "checks all seven in order; when two apply, the later one "
                                    "wins. An empty cell is an unused entry.")
                         .arg(slot + 1),
                     slot});
    }
    return c;
}

std::vector<SpeciesTableModel::Column> SpeciesTableModel::levelUpColumns()
{
    std::vector<Column> c = leadingColumns();
    // One cell holds the whole list, so typing into it replaces every move of the record, unlike
    // an evolution cell, which replaces one entry.
    c.push_back({Kind::LevelUp, FieldId::hp, QStringLiteral("Level-up moves"),
                 QStringLiteral("The moves learnt by level, in the list's order, as \"1 Tackle, "
                                "3 Growl, 7 Leech Seed\"; at most 20."),
                 0});
    return c;
}

QString SpeciesTableModel::fieldHeader(FieldId id)
{
    return fromUtf8(fieldSpec(id).header);
}

SpeciesTableModel::SpeciesTableModel(PendingRecords& records, std::vector<Column> columns,
                                     QObject* parent, TableMembers* members)
    : QAbstractTableModel(parent), m_records(records), m_members(members),
      m_columns(std::move(columns)), m_listenerId(nextListenerId())
{
    // The row maps must exist before the listener is registered, since recordsChanged reads them.
    takeEntries();
    m_records.setListener(m_listenerId,
                          [this](const std::vector<int>& entries) { recordsChanged(entries); });
}

SpeciesTableModel::~SpeciesTableModel()
{
    // The registered function holds a bare `this`, so it must be gone before the model is.
    m_records.removeListener(m_listenerId);
}

void SpeciesTableModel::takeEntries()
{
    const Game& game = m_records.game();
    // Kept so that recordsChanged can notice when the records belong to another game.
    m_game = &game;
    m_order.resize(std::size_t(m_records.entryCount()));
    m_rowOfEntry.resize(m_order.size());
    // Both maps start as the identity, with row 0 showing entry 0. Any earlier sort is dropped
    // here.
    std::iota(m_order.begin(), m_order.end(), 0);
    std::iota(m_rowOfEntry.begin(), m_rowOfEntry.end(), 0);
    std::vector<std::string_view> names;
    for (const SpeciesListEntry& entry : game.species) {
        names.push_back(entry.name);
    }
    m_nameRanks = alphabeticalRanks(names);
    // Only the lists of this model's columns are sorted by (the Values tab's).
    const bool lists = std::any_of(m_columns.begin(), m_columns.end(), [](const Column& c) {
        return c.kind == Kind::Field && fieldSpec(c.field).kind == FieldKind::List;
    });
    // With no list column the ranks are left as they are, which does no harm because sortKey reads
    // them only for list fields.
    for (std::size_t l = 0; lists && l < m_listRanks.size(); ++l) {
        m_listRanks[l] = alphabeticalRanks(valueListTexts(static_cast<ValueList>(l), game));
    }
}

int SpeciesTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table has no children, so Qt expects 0 for any valid parent.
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
    // This also guards the m_members accesses below, because memberShown is true only when the
    // pointer is set.
    if (isMemberColumn(c) && !memberShown(col)) {
        return {}; // the file has none of its kind
    }
    switch (col.kind) {
    case Kind::Name:
        return fromUtf8(m_records.name(entry));
    case Kind::Dex:
        return QString::number(m_records.dexNumber(entry));
    case Kind::Total:
        return QString::number(statTotal(m_records.record(entry)));
    case Kind::Evolution:
        return fromUtf8(
            formatEvolution(m_members->evolutions(recordOf(row)).entries[std::size_t(col.slot)],
                            m_members->names()));
    case Kind::LevelUp:
        return fromUtf8(
            formatLevelUp(m_members->levelUp(recordOf(row)).entries, m_records.game().moves));
    case Kind::Field:
        break;
    }
    return fromUtf8(fieldText(m_records.record(entry), col.field, m_records.game()));
}

int SpeciesTableModel::recordOf(int row) const
{
    return recordOfEntry(entryAt(row));
}

int SpeciesTableModel::recordOfEntry(int entry) const
{
    // An entry is a place in the species list. The records beside the species go by this record
    // number instead, so the two must not be interchanged.
    return m_records.game().species[std::size_t(entry)].record;
}

bool SpeciesTableModel::isMemberColumn(int c) const
{
    return companionOf(column(c)).has_value();
}

std::optional<CompanionKind> SpeciesTableModel::memberKind() const
{
    for (const Column& col : m_columns) {
        // The first such column decides for the whole model. evolutionColumns and levelUpColumns
        // each hold one kind, so there is no second to find.
        if (const auto kind = companionOf(col)) {
            return kind;
        }
    }
    return std::nullopt;
}

bool SpeciesTableModel::memberShown(const Column& col) const
{
    const auto kind = companionOf(col);
    return kind && m_members != nullptr && m_members->has(*kind);
}

bool SpeciesTableModel::takeMembers()
{
    const auto kind = memberKind();
    if (!kind || m_members == nullptr) {
        return false;
    }
    if (m_members->has(*kind)) {
        return true;
    }
    const bool taken = m_members->take(*kind);
    // Sent after a failed read as well, since the tool tips can now give the reason. An empty
    // table is left out because it has no valid corner indexes.
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    return taken;
}

QVariant SpeciesTableModel::memberData(int row, int column, int role) const
{
    const Column& col = this->column(column);
    if (!memberShown(col)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(row, column);
    case Qt::FontRole:
    case Qt::BackgroundRole:
    case Qt::ToolTipRole:
        break; // the marks of an edit or a flaw, below
    default:
        // Other roles leave before any record is decoded.
        return {};
    }
    const int record = recordOf(row);
    const std::span<const std::string_view> moves = m_records.game().moves;
    bool edited = false;
    bool flawed = false;
    QString was;
    QStringList warnings;
    if (col.kind == Kind::Evolution) {
        const auto slot = std::size_t(col.slot);
        const EvolutionEntry saved = m_members->savedEvolutions(record).entries[slot];
        // Compared entry by entry, so an edit of one evolution marks that cell and not all seven.
        // A level-up list has one cell and can ask for the whole record.
        edited = m_members->evolutions(record).entries[slot] != saved;
        // A view asks for font and background often, so the texts and the pass over all evolution
        // records are kept for the tool tip.
        if (role == Qt::ToolTipRole) {
            was = fromUtf8(formatEvolution(saved, m_members->names()));
            // The whole entry, which the cell may cut short.
            const QString text = cellText(row, column);
            if (!text.isEmpty())
                warnings << text;
            const std::vector<EvolutionRecord> all = m_members->allEvolutions();
            for (const EvolutionWarning& warning :
                 evolutionWarnings(all, record, m_members->names())) {
                // The warnings are about the whole record; each cell shows those of its own entry.
                if (warning.entry == col.slot)
                    warnings << fromUtf8(warning.text);
            }
        }
    } else {
        const LevelUpList list = m_members->levelUp(record);
        edited = m_members->isPending(CompanionKind::LevelUpMoves, record);
        flawed = levelUpFlawed(list);
        if (role == Qt::ToolTipRole) {
            was = fromUtf8(formatLevelUp(m_members->savedLevelUp(record).entries, moves));
            // The whole list, which the cell may cut short, against the games' limit.
            warnings << QStringLiteral("%1 of at most %2 moves: %3")
                            .arg(list.entries.size())
                            .arg(kLevelUpLimit)
                            .arg(fromUtf8(formatLevelUp(list.entries, moves)));
            for (const LevelUpWarning& warning : levelUpWarnings(list, moves))
                warnings << fromUtf8(warning.text);
        }
    }
    if (role == Qt::FontRole) {
        return editedFont(edited);
    }
    if (role == Qt::BackgroundRole) {
        // The edited colour wins over the flawed one. The tool tip still carries the warnings, so
        // the flaw is not lost.
        return edited ? QVariant(kEditedColour) : flawed ? QVariant(kFlawedColour) : QVariant();
    }
    QStringList tips;
    if (edited) {
        // An entry that was unused formats as no text, so the tip says "was empty" instead of
        // leaving a gap.
        tips << editedTip(was.isEmpty() ? QStringLiteral("empty") : was);
    }
    tips << warnings;
    return joinedTips(tips);
}

EditOutcome SpeciesTableModel::editMembers(const std::vector<MemberText>& cells,
                                           const QString& what)
{
    // Works in stages: every cell is parsed, the records that really change are collected, they go
    // in as one edit, and then warnings are gathered. A refusal returns during the first stage, so
    // one bad cell leaves all the records as they were.
    EditOutcome outcome;
    // Each record's entries or list as the cells leave them, in record order.
    std::map<int, EvolutionRecord> evolutions;
    std::map<int, std::vector<LevelUpEntry>> lists;
    std::map<int, int> entries; // record -> the list entry it was typed for
    const std::span<const std::string_view> moves = m_records.game().moves;
    for (const MemberText& cell : cells) {
        const Column& col = column(cell.column);
        const int record = recordOf(cell.row);
        const std::string text = cell.text.toStdString();
        const bool evolution = col.kind == Kind::Evolution;
        // The texts go into a single arg call, which fills all places in one pass, so a "%1" typed
        // into the cell is shown as typed.
        const auto refuse = [&](const std::string& reason) {
            outcome.refusal = QStringLiteral("%1: %2 \"%3\": %4")
                                  .arg(fromUtf8(m_records.name(entryAt(cell.row))), col.header,
                                       cell.text, fromUtf8(reason))
                                  .toStdString();
        };
        if (!memberShown(col)) {
            refuse(m_members != nullptr
                       ? m_members->unavailable(*companionOf(col)).toStdString()
                       : std::string("the file's records beside the species are not read"));
        } else if (evolution) {
            const EvolutionNames& names = m_members->names();
            const Checked<EvolutionEntry> parsed = parseEvolution(text, names);
            // Text can parse and still name an entry that is refused, so both checks must pass.
            // The reason comes from whichever failed.
            const auto refusal = parsed ? evolutionEntryRefusal(*parsed, names) : std::nullopt;
            if (!parsed || refusal) {
                refuse(parsed ? *refusal : parsed.reason());
            } else {
                // The first cell of a record starts from its present entries and later cells
                // change the same copy. Pasting Evolution 1 and Evolution 2 of one species
                // therefore keeps both.
                auto [at, added] = evolutions.try_emplace(record);
                if (added)
                    at->second = m_members->evolutions(record);
                at->second.entries[std::size_t(col.slot)] = *parsed;
            }
        } else if (const Checked<std::vector<LevelUpEntry>> parsed = parseLevelUp(text, moves)) {
            // If several cells name the same record, the last list replaces the earlier ones.
            lists[record] = *parsed;
        } else {
            refuse(parsed.reason());
        }
        if (outcome.refused()) {
            // The sink hears of refusals too, with a change that is still empty.
            if (m_editSink)
                m_editSink(outcome, what);
            return outcome;
        }
        // emplace keeps the first entry when two rows share a record, so the messages use the name
        // of the row that came first.
        entries.emplace(record, entryAt(cell.row));
    }
    RecordsChange& change = outcome.change;
    for (const auto& [record, next] : evolutions) {
        // Records left as they were are dropped. Typing the same text again gives an empty change,
        // and m_records.edit is not called.
        if (next != m_members->evolutions(record))
            change.members.push_back({CompanionKind::Evolutions, record, {}, {}});
    }
    for (const auto& [record, next] : lists) {
        const LevelUpList now = m_members->levelUp(record);
        // A list that is not marked as ended counts as changed even when its moves are the same,
        // so confirming the cell writes it anew.
        if (next != now.entries || !now.ended)
            change.members.push_back({CompanionKind::LevelUpMoves, record, {}, {}});
    }
    for (MemberChange& member : change.members) {
        // Both sides are taken before the edit below; afterwards the records would return the new
        // bytes as `before`.
        member.before = m_records.member(member.kind, member.member);
        member.after = member.kind == CompanionKind::Evolutions
                           ? PendingRecords::evolutionMember(evolutions.at(member.member))
                           : m_records.levelUpMember(member.member, lists.at(member.member));
    }
    if (!change.empty()) {
        m_records.edit(change, what.toStdString());
    }
    // What the games may mishandle in the records as they are now.
    const std::vector<EvolutionRecord> all =
        evolutions.empty() ? std::vector<EvolutionRecord>{} : m_members->allEvolutions();
    // Only changed records are looked at, so confirming a cell without a change brings up no old
    // warnings.
    for (const MemberChange& member : change.members) {
        const std::string name(m_records.name(entries.at(member.member)));
        if (member.kind == CompanionKind::Evolutions) {
            for (const EvolutionWarning& warning :
                 evolutionWarnings(all, member.member, m_members->names()))
                outcome.notes.push_back(name + ": " + warning.text);
        } else {
            for (const LevelUpWarning& warning :
                 levelUpWarnings(m_members->levelUp(member.member), moves))
                outcome.notes.push_back(name + ": " + warning.text);
        }
    }
    if (m_editSink) {
        m_editSink(outcome, what);
    }
    return outcome;
}

void SpeciesTableModel::setCompared(std::optional<std::vector<RecordBytes>> records,
                                    const QString& name)
{
    // The compared records are looked up by list entry, not by row, so sorting does not disturb
    // the comparison. An empty optional ends it.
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
    // An entry beyond the end of the compared records counts as not differing.
    if (!m_compared || col.kind != Kind::Field || std::size_t(entry) >= m_compared->size()) {
        return false;
    }
    const FieldSpec& spec = fieldSpec(col.field);
    // Comparing this field's stored bits alone leaves differences in other fields to their own
    // columns.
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
    if (const auto kind = companionOf(col)) {
        // A column whose records could not be read has empty cells, and its tool tip is the one
        // place where the reason shows.
        return role == Qt::ToolTipRole && !memberShown(col) && m_members != nullptr
                   ? QVariant(m_members->unavailable(*kind))
                   : memberData(index.row(), index.column(), role);
    }
    const bool machine =
        col.kind == Kind::Field && fieldSpec(col.field).kind == FieldKind::MachineFlag;
    const bool edited = col.kind == Kind::Field && m_records.isEdited(entry, col.field);
    const bool differs = differsFromCompared(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A machine flag is shown by its check box alone. The edit role still returns its text.
        return machine ? QVariant() : QVariant(cellText(index.row(), index.column()));
    case Qt::EditRole:
        return cellText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (!machine) {
            return {};
        }
        return m_records.record(entry)[col.field] == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
        return editedFont(edited);
    case Qt::BackgroundRole:
        // An unsaved edit hides the colour of a difference, but the tool tip below tells both.
        return edited    ? QVariant(kEditedColour)
               : differs ? QVariant(QColor(200, 225, 255))
                         : QVariant();
    case Qt::ToolTipRole: {
        QStringList tips;
        if (edited) {
            tips << editedTip(
                fromUtf8(fieldText(m_records.savedRecord(entry), col.field, m_records.game())));
        }
        if (differs) {
            // `differs` implies that compared records are set and reach this entry, so the access
            // needs no check of its own.
            const SpeciesRecord other =
                decode(m_compared->at(std::size_t(entry)), m_records.game());
            tips << QStringLiteral("%1 holds %2")
                        .arg(m_comparedName,
                             fromUtf8(fieldText(other, col.field, m_records.game())));
        }
        return joinedTips(tips);
    }
    case Qt::TextAlignmentRole:
        // Names and list texts keep the view's alignment; Dex, Total and the remaining fields go
        // to the right.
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
        // Numbers the row on screen, not the species, so the header still counts from 1 after a
        // sort.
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
            // Relies on the machine fields lying next to each other in FieldId in flag order: the
            // field two after firstMachine is flag 2.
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
    if (index.isValid() && isMemberColumn(index.column())) {
        // Empty and disabled where the file has none.
        return memberShown(column(index.column())) ? f | Qt::ItemIsEditable
                                                   : f & ~Qt::ItemIsEnabled;
    }
    // Name, Dex and Total have no field and keep the base flags, so they stay read-only.
    if (const auto field = fieldAt(index.column())) {
        f |= fieldSpec(*field).kind == FieldKind::MachineFlag ? Qt::ItemIsUserCheckable
                                                              : Qt::ItemIsEditable;
    }
    return f;
}

bool SpeciesTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto field = fieldAt(index.column());
    const bool member = index.isValid() && isMemberColumn(index.column());
    // Evolution and level-up cells have no check box, so any role but EditRole is turned down for
    // them.
    if (!index.isValid() || (!field && !member) || (member && role != Qt::EditRole)) {
        return false;
    }
    QString text;
    if (role == Qt::CheckStateRole) {
        // A tick becomes the text "1" or "0" and then takes the same path as a typed value.
        text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    } else if (role == Qt::EditRole) {
        text = value.toString();
    } else {
        return false;
    }
    // The hook may widen the edit to more rows, so one value typed into a selection can reach all
    // of them.
    std::vector<int> rows =
        m_targetRows ? m_targetRows(index.row(), index.column()) : std::vector<int>{index.row()};
    // If the edited row is not among the target rows, only that row changes, so the value never
    // lands solely in rows the user was not typing in.
    if (std::find(rows.begin(), rows.end(), index.row()) == rows.end()) {
        rows = {index.row()};
    }
    // A member's edit is named by its record: "Evolutions of Eevee", as the window names it.
    const Kind kind = column(index.column()).kind;
    const QString header = kind == Kind::Evolution ? QStringLiteral("Evolutions")
                           : kind == Kind::LevelUp ? QStringLiteral("Level-up moves")
                                                   : column(index.column()).header;
    // This names the edit, as "Evolutions of Eevee" for one row or "Evolutions of 3 species" for
    // several.
    const QString what = rows.size() == 1
                             ? QStringLiteral("%1 of %2").arg(header, cellText(index.row(), 0))
                             : QStringLiteral("%1 of %2 species").arg(header).arg(rows.size());
    if (member) {
        std::vector<MemberText> cells;
        for (const int row : rows) {
            cells.push_back({row, index.column(), text});
        }
        // All rows go in one call, so they make a single change, or none if the text is refused.
        return !editMembers(cells, what).refused();
    }
    std::vector<CellEdit> cells;
    for (const int row : rows) {
        cells.push_back({entryAt(row), *field, text.toStdString()});
    }
    return !edit(cells, what).refused();
}

EditOutcome SpeciesTableModel::edit(const std::vector<CellEdit>& cells, const QString& what)
{
    EditOutcome outcome = applyCells(m_records, cells, what.toStdString());
    // Called for refused edits too, so the outcome must be checked before its change is used.
    if (m_editSink) {
        m_editSink(outcome, what);
    }
    return outcome;
}

int SpeciesTableModel::sortKey(int entry, const Column& col) const
{
    // Equal keys leave the list order in place. The return also keeps the cases below from using
    // m_members when it is not set.
    if (companionOf(col) && !memberShown(col)) {
        return 0; // the file has none of its kind
    }
    switch (col.kind) {
    case Kind::Name:
        return m_nameRanks[std::size_t(entry)];
    case Kind::Dex:
        return m_records.dexNumber(entry);
    case Kind::Total:
        return statTotal(m_records.record(entry));
    case Kind::Evolution: {
        // By method, then target; unused entries first.
        const EvolutionEntry e =
            m_members->evolutions(recordOfEntry(entry)).entries[std::size_t(col.slot)];
        // The method decides first as long as targets stay below 65536: method 4 with target 25
        // gives 262169, and method 5 starts at 327680. Unused entries get -1, below every used
        // one.
        return e.empty() ? -1 : int(e.method) * 65536 + int(e.target);
    }
    case Kind::LevelUp:
        // By the number of moves.
        return int(m_members->levelUp(recordOfEntry(entry)).entries.size());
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
        // Lists sort by the rank of their text, not by the stored number. A negative value has no
        // text and comes first.
        return value < 0 ? -1 : m_listRanks.at(std::size_t(spec.list))[std::size_t(value)];
    }
    return value;
}

void SpeciesTableModel::sortBy(int c, Qt::SortOrder order)
{
    if (c < 0 || c >= columnCount()) {
        return;
    }
    // Qt requires this signal before the order changes, and the persistent indexes have to be read
    // between it and the change.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldEntries;
    oldEntries.reserve(std::size_t(before.size()));
    for (const QModelIndex& index : before) {
        // The entries are noted now, since the old row numbers mean nothing once m_order is
        // rewritten.
        oldEntries.push_back(entryAt(index.row()));
    }

    const Column& col = column(c);
    std::vector<std::pair<int, int>> keyed(m_order.size()); // key, entry
    for (std::size_t e = 0; e < keyed.size(); ++e) {
        // Keys are worked out by entry and not by present row, so each pair carries the entry that
        // breaks ties.
        keyed[e] = {sortKey(int(e), col), int(e)};
    }
    // Entries in list order break ties, so the order never depends on the previous sort.
    if (order == Qt::AscendingOrder) {
        std::sort(keyed.begin(), keyed.end());
    } else {
        // Keys fall while entries rise within a tie. Keys 5, 5, 9 for entries 0, 1, 2 give 2, 0,
        // 1, where reversing the ascending order would give 2, 1, 0.
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
    }
    for (std::size_t row = 0; row < keyed.size(); ++row) {
        m_order[row] = keyed[row].second;
        // Written together with m_order, because rowOf below already needs the new rows.
        m_rowOfEntry[std::size_t(keyed[row].second)] = int(row);
    }

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.push_back(index(rowOf(oldEntries[std::size_t(i)]), before[i].column()));
    }
    // Makes the selection and the current cell follow their species instead of staying at the old
    // row numbers.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SpeciesTableModel::recordsChanged(const std::vector<int>& entries)
{
    // The entry count is checked as well as the address, since row maps of another length would no
    // longer fit the records.
    if (m_game != &m_records.game() || m_order.size() != std::size_t(m_records.entryCount())) {
        // A file of another game: its own entries and lists, in list order.
        beginResetModel();
        takeEntries();
        endResetModel();
        // The machine columns' tool tips come from the game's moves, so the headers have to be
        // read again.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        return;
    }
    if (entries.empty() || columnCount() == 0) {
        return;
    }
    // The range starts out inverted, so the first entry sets both ends.
    int first = rowCount();
    int last = -1;
    for (const int entry : entries) {
        first = std::min(first, rowOf(entry));
        last = std::max(last, rowOf(entry));
    }
    // One signal spans the lowest to the highest changed row. After a sort, entries at rows 3 and
    // 40 refresh everything between them too, which costs some repainting but misses no change.
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

} // namespace morvane
