/*
 * Keeps, for each species list entry, the bytes last known from the file and any edited bytes,
 * with decoded values of both. Every edit goes through edit, which drops what does not differ,
 * records a step in the history and lets put store the bytes; undo and redo replay steps through
 * the same put. A save writes species and evolution records first and level-up lists last, turns
 * written bytes into references and keeps the rest pending. Listeners are told once the state has
 * changed. An entry must be read before it can be edited.
 */
#include "PendingRecords.h"

#include "FileLock.h"
#include "RecordLayout.h"
#include "RecordReader.h"
#include "RecordSaveError.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace morvane {

RecordBytes encodeRecord(const SpeciesRecord& record, const RecordBytes& before, const Game& game)
{
    // The codec stores a species without gender as such.
    return encode(record, before, game);
}

PendingRecords::PendingRecords()
{
    // Sets m_game from the start, so the other methods can dereference it without a null check.
    setSource(defaultArchiveSource());
}

void PendingRecords::setSource(SpeciesSource source)
{
    // The lists are asked for before the source is moved away. m_game keeps a bare pointer, so the
    // Game must outlive the move and the use of this document.
    const Game* const lists = &source.editedGame();
    m_source = std::move(source);
    m_game = lists;
    m_lastFile.reset();
    // One blank entry for each line of the species list: index e here and index e in the game's
    // list mean the same species or form.
    m_entries.assign(lists->species.size(), Entry());
    m_members = {};
    m_history.clear();
    notifyAll();
}

const SpeciesListEntry& PendingRecords::listEntry(int entry) const
{
    // The bounds are checked by hand because the lookup below uses an unchecked index.
    if (entry < 0 || entry >= entryCount()) {
        throw std::out_of_range("species list entry " + std::to_string(entry) +
                                " is outside the list");
    }
    return m_game->species[static_cast<std::size_t>(entry)];
}

std::string_view PendingRecords::name(int entry) const
{
    return listEntry(entry).name;
}

std::int32_t PendingRecords::recordOffset(int entry) const
{
    const int record = listEntry(entry).record;
    return static_cast<std::int32_t>(m_source.recordPosition(record)); // setSource checked it
}

PendingRecords::Entry& PendingRecords::at(int entry)
{
    return m_entries.at(static_cast<std::size_t>(entry));
}

const PendingRecords::Entry& PendingRecords::at(int entry) const
{
    return m_entries.at(static_cast<std::size_t>(entry));
}

// Both reads of the file come before the first change to an entry, so an error from either leaves
// all entries as they were. An empty species list counts as all known and returns early, so
// recordOffset(0) always has an entry to ask about.
void PendingRecords::readAll()
{
    if (allKnown()) {
        return;
    }
    const std::vector<RecordBytes> records = readListRecords(m_source);
    // The file's identity for the references; the saves compare every record's bytes too, so
    // a file changed between the two reads is never written over.
    const FileIdentity file = readRecord(m_source.path, recordOffset(0)).file;
    m_source.confirmFile(file);
    m_lastFile = file;
    std::vector<int> read;
    for (int e = 0; e < entryCount(); ++e) {
        Entry& entry = at(e);
        // An entry read before keeps its reference, and with it any edits made against that
        // reference.
        if (entry.reference) {
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(e);
        // The sum is taken in 64 bits, so an offset near the 32-bit limit cannot overflow. A
        // record that ends exactly at the end of the file still counts as whole.
        const bool whole = recordOffset(e) + std::int64_t{RecordLayout::kRecordSize} <= file.size;
        entry.reference = RecordSnapshot{records[i], whole, file};
        entry.saved = decode(records[i], *m_game);
        entry.current = entry.saved;
        read.push_back(e);
    }
    notify(read);
}

bool PendingRecords::allKnown() const
{
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.reference.has_value(); });
}

bool PendingRecords::isKnown(int entry) const
{
    return at(entry).reference.has_value();
}

void PendingRecords::setReference(int entry, const RecordSnapshot& snapshot)
{
    Entry& e = at(entry);
    // Taking the new snapshot here would hide from the next save that the file changed under these
    // edits.
    if (e.pending) {
        return;
    }
    if (e.reference && e.reference->bytes != snapshot.bytes) {
        m_history.forget({entry});
    }
    e.reference = snapshot;
    e.saved = decode(snapshot.bytes, *m_game);
    e.current = e.saved;
    m_lastFile = snapshot.file;
    notify({entry});
}

void PendingRecords::recordSaved(int entry, const RecordSnapshot& snapshot)
{
    Entry& e = at(entry);
    // The present bytes are picked before the reference changes, and the reference and saved
    // values are set before store compares against them. With reference A and pending C, a
    // snapshot B leaves C pending against B, while a snapshot C ends the pending state.
    const RecordBytes now = e.pending ? *e.pending : snapshot.bytes;
    e.reference = snapshot;
    e.saved = decode(snapshot.bytes, *m_game);
    m_lastFile = snapshot.file;
    store(entry, now);
    // The next edit of the same field starts a step of its own, so undoing it stops at the saved
    // state instead of going past it.
    m_history.closeMerge();
    notify({entry});
}

const RecordSnapshot& PendingRecords::reference(int entry) const
{
    const Entry& e = at(entry);
    if (!e.reference) {
        throw std::logic_error("the record of entry " + std::to_string(entry) + " was not read");
    }
    return *e.reference;
}

const RecordBytes& PendingRecords::bytes(int entry) const
{
    const Entry& e = at(entry);
    // Without pending bytes this goes through reference(), which throws for an entry not read yet.
    return e.pending ? *e.pending : reference(entry).bytes;
}

const SpeciesRecord& PendingRecords::record(int entry) const
{
    // For an entry not read yet this is a default-made record, not data from the file; isKnown
    // tells the two apart.
    return at(entry).current;
}

const SpeciesRecord& PendingRecords::savedRecord(int entry) const
{
    return at(entry).saved;
}

bool PendingRecords::isPending(int entry) const
{
    return at(entry).pending.has_value();
}

bool PendingRecords::isEdited(int entry, FieldId field) const
{
    const Entry& e = at(entry);
    if (!e.pending) {
        return false;
    }
    // Having no gender is kept in a flag beside the gender value, so a change of the flag alone
    // must count as an edit of that field.
    if (field == FieldId::gender && e.current.genderless != e.saved.genderless) {
        return true;
    }
    return e.current[field] != e.saved[field];
}

std::vector<int> PendingRecords::pendingEntries() const
{
    std::vector<int> entries;
    for (int e = 0; e < entryCount(); ++e) {
        if (at(e).pending) {
            entries.push_back(e);
        }
    }
    return entries;
}

// Keeps the rule that an entry is pending only while its bytes differ from the reference.
// `current` is set along with it, so the decoded values always follow the bytes. The reference and
// `saved` must be up to date before this is called.
void PendingRecords::store(int entry, const RecordBytes& bytes)
{
    Entry& e = at(entry);
    if (bytes == reference(entry).bytes) {
        e.pending.reset();
        e.current = e.saved;
    } else {
        e.pending = bytes;
        e.current = decode(bytes, *m_game);
    }
}

std::optional<FieldId> changedField(const RecordBytes& before, const RecordBytes& after,
                                    const Game& game)
{
    const SpeciesRecord was = decode(before, game);
    const SpeciesRecord now = decode(after, game);
    std::optional<FieldId> changed;
    for (const FieldSpec& field : fieldTable()) {
        const bool differs = was[field.id] != now[field.id] ||
                             (field.kind == FieldKind::Gender && was.genderless != now.genderless);
        if (differs) {
            // A second differing field settles the answer, so the search stops there.
            if (changed) {
                return std::nullopt;
            }
            changed = field.id;
        }
    }
    return changed;
}

namespace {

// The one field an edit of one record changed, when it changed one; its next edit merges.
std::optional<std::pair<int, FieldId>> onlyField(const RecordsChange& change, const Game& game)
{
    // Also ensures that front() below has an element: past this test there is exactly one changed
    // entry.
    if (change.entries.size() != 1 || !change.members.empty()) {
        return std::nullopt;
    }
    // Bytes that differ only in bits no field owns give no field here, so such an edit does not
    // merge.
    const auto field = changedField(change.before.front(), change.after.front(), game);
    if (!field) {
        return std::nullopt;
    }
    return std::pair{change.entries.front(), *field};
}

} // namespace

// Stores one side of a step: the new bytes for an edit or redo, the old ones for an undo. `before`
// and `after` must each run parallel to `entries`. The listeners are told only after all of it is
// stored, so they never see half a step.
void PendingRecords::put(const RecordsChange& change, bool after)
{
    const auto& bytes = after ? change.after : change.before;
    for (std::size_t i = 0; i < change.entries.size(); ++i) {
        store(change.entries[i], bytes[i]);
    }
    for (const MemberChange& m : change.members) {
        storeMember(m.kind, m.member, after ? m.after : m.before);
    }
    notify(change.members.empty() ? change.entries : entriesOf(change));
}

// Rebuilds the change from what really differs, compared with the present bytes and not with the
// reference. The caller's old bytes are not used; they are filled in here. If three records are
// passed and one differs, the step holds that one alone.
std::uint64_t PendingRecords::edit(const RecordsChange& change, std::string text)
{
    RecordsChange made;
    for (std::size_t i = 0; i < change.entries.size(); ++i) {
        if (change.after[i] != bytes(change.entries[i])) {
            made.entries.push_back(change.entries[i]);
            made.before.push_back(bytes(change.entries[i]));
            made.after.push_back(change.after[i]);
        }
    }
    for (const MemberChange& m : change.members) {
        const MemberBytes& now = member(m.kind, m.member);
        if (m.after != now) {
            // `now` refers to the stored member, so its bytes must be copied into the step before
            // put replaces them.
            made.members.push_back({m.kind, m.member, now, m.after});
        }
    }
    if (made.empty()) {
        return 0;
    }
    const auto field = onlyField(made, *m_game);
    // The step is pushed before the bytes are stored, since put tells the listeners and a listener
    // that looks at the history then finds the step already there.
    const std::uint64_t id = m_history.push(made, std::move(text), field);
    put(made, true);
    return id;
}

std::uint64_t PendingRecords::setBytes(int entry, const RecordBytes& bytes, std::string text)
{
    // The old bytes are left empty, as edit takes them from the entry itself.
    return edit({{entry}, {}, {bytes}, {}}, std::move(text));
}

std::uint64_t PendingRecords::setRecord(int entry, const SpeciesRecord& record, std::string text)
{
    return setBytes(entry, encodeRecord(record, bytes(entry), *m_game), std::move(text));
}

const HistoryStep* PendingRecords::undo()
{
    const HistoryStep* step = m_history.undo();
    if (step != nullptr) {
        put(step->change, false);
    }
    return step;
}

const HistoryStep* PendingRecords::redo()
{
    const HistoryStep* step = m_history.redo();
    if (step != nullptr) {
        put(step->change, true);
    }
    return step;
}

// Goes back by storing the reference bytes, which clears the pending state, then drops the steps
// of what was really discarded. Entries without edits are passed over and keep their steps.
void PendingRecords::discard(const std::vector<int>& entries)
{
    std::vector<int> discarded;
    for (const int e : entries) {
        if (at(e).pending) {
            store(e, reference(e).bytes);
            discarded.push_back(e);
        }
    }
    m_history.forget(discarded);
    // The records beside the species go with them.
    std::vector<int> records;
    for (const CompanionKind kind : {CompanionKind::Evolutions, CompanionKind::LevelUpMoves}) {
        if (!hasMembers(kind)) {
            continue;
        }
        std::vector<int> ofKind;
        for (const int e : entries) {
            const int record = listEntry(e).record;
            // The range test comes first because isMemberPending throws for a record past the
            // archive. When two entries share a record, the second finds it no longer pending, so
            // it is listed once.
            if (record < memberCount(kind) && isMemberPending(kind, record)) {
                storeMember(kind, record, savedMember(kind, record));
                ofKind.push_back(record);
            }
        }
        // The test also keeps an empty list from forgetMembers, where it would drop the steps of
        // the whole kind.
        if (!ofKind.empty()) {
            m_history.forgetMembers(kind, ofKind);
            records.insert(records.end(), ofKind.begin(), ofKind.end());
        }
    }
    // Wider than the list passed in: an entry that was not named is told as well when it shares a
    // species record with one whose member was discarded.
    notify(withEntriesOf(std::move(discarded), records));
}

void PendingRecords::discardAll()
{
    discard(entriesWithPending());
}

SaveAllResult PendingRecords::saveAll()
{
    return save(entriesWithPending());
}

// The snapshot must hold its own copy of the bytes, because the entry's pending bytes are cleared
// before the snapshot is decoded.
void PendingRecords::markSaved(int entry, const RecordSnapshot& snapshot, SaveAllResult& result)
{
    Entry& e = at(entry);
    e.reference = snapshot;
    e.pending.reset();
    m_lastFile = snapshot.file;
    e.saved = decode(snapshot.bytes, *m_game);
    e.current = e.saved;
    result.saved.push_back(entry);
    result.wroteAny = true;
}

std::vector<int> PendingRecords::saveTogether(const std::vector<int>& entries,
                                              SaveAllResult& result)
{
    std::vector<RecordWrite> writes;
    for (const int e : entries) {
        writes.push_back({recordOffset(e), *at(e).reference, *at(e).pending});
    }
    SaveProgress progress;
    std::size_t written = writes.size();
    std::vector<int> oneByOne;
    try {
        saveRecords(m_source.path, writes, {false, false}, progress, m_source.confirmed);
    } catch (const FileAccessError& failure) {
        // A record refused before the first write (another program changed it): the records
        // are saved one by one, each saying why it cannot be. A failure of the file (not
        // writable, replaced, cut short) or of a write is told for the records not saved.
        using Kind = RecordSaveError::Kind;
        const auto* refusal = dynamic_cast<const RecordSaveError*>(&failure);
        const bool oneRecord = refusal != nullptr && (refusal->kind() == Kind::RecordChanged ||
                                                      refusal->kind() == Kind::NotWhole);
        // Counts how many entries from the front of the list were written. With five entries and a
        // write that fails after two, the first two are marked saved and the other three are
        // failed with the reason. If instead one record was refused, the count is 0 and all five
        // go back to the caller.
        written = oneRecord ? 0 : progress.saved;
        result.wroteAny = result.wroteAny || refusal == nullptr || !refusal->recordUnchanged();
        for (std::size_t i = written; i < entries.size(); ++i) {
            if (oneRecord) {
                oneByOne.push_back(entries[i]);
            } else {
                result.failed.emplace_back(entries[i], failure.reason());
            }
        }
    }
    // markWritten reads the first entry of its list, so it must be given at least one.
    if (written > 0) {
        markWritten(std::span(entries).first(written), result);
    }
    return oneByOne;
}

void PendingRecords::markWritten(std::span<const int> entries, SaveAllResult& result)
{
    // Where the file cannot be read now, the next save compares the bytes anyway.
    const FileIdentity now =
        identityIfReadable(m_source.path).value_or(at(entries.front()).reference->file);
    // The identity is read once, after all the writes, so every entry of the batch gets the same
    // one.
    for (const int e : entries) {
        const bool whole = recordOffset(e) + std::int64_t{RecordLayout::kRecordSize} <= now.size;
        markSaved(e, RecordSnapshot{*at(e).pending, whole, now}, result);
    }
}

// Splits the given entries into species records, evolution records and level-up lists, and saves
// each part in a fixed order. Failures are gathered in the result, and what failed keeps its
// pending bytes for the next try.
SaveAllResult PendingRecords::save(const std::vector<int>& entries)
{
    SaveAllResult result;
    std::vector<int> pending;
    std::vector<int> records;
    for (const int e : entries) {
        if (at(e).pending) {
            pending.push_back(e);
        }
        // Noted even when the species record has no edit, since its evolution record or level-up
        // list may have one.
        records.push_back(listEntry(e).record);
    }
    // Walks the pending members and keeps those asked for, so two entries with the same record do
    // not save it twice.
    const auto pendingOf = [&](CompanionKind kind) {
        std::vector<int> chosen;
        for (const int record : pendingMembers(kind)) {
            if (std::find(records.begin(), records.end(), record) != records.end()) {
                chosen.push_back(record);
            }
        }
        return chosen;
    };
    const std::vector<int> evolutions = pendingOf(CompanionKind::Evolutions);
    const std::vector<int> lists = pendingOf(CompanionKind::LevelUpMoves);
    if (evolutions.empty()) {
        saveSpecies(pending, result);
    } else {
        saveWithEvolutions(pending, evolutions, result);
    }
    // The level-up save locks the file on its own and may replace it: it comes after the
    // records' save, and only when that saved everything it was given.
    if (!lists.empty()) {
        // A failed sync holds the lists back too, although the species records then count as
        // saved. The lists stay pending and the reason is told.
        if (result.anyFailed() || !result.syncFailure.empty()) {
            result.levelUpFailure = "not saved, since the records saved with them were not; "
                                    "nothing of the level-up file was written";
        } else {
            saveLevelUp(lists, result);
        }
    }
    // In list order, as the entries came.
    std::sort(result.saved.begin(), result.saved.end());
    const bool savedMembers = !result.savedEvolutions.empty() || !result.savedLevelUp.empty();
    if (!result.saved.empty() || savedMembers) {
        m_history.closeMerge();
    }
    // Only entries with something saved are told. If every part failed the list is empty and no
    // listener is called.
    notify(entriesSaved(result));
    return result;
}

void PendingRecords::saveSpecies(const std::vector<int>& pending, SaveAllResult& result)
{
    // Held for all of them: no other program's save comes between two records of this one.
    std::optional<FileLock> lock;
    // The lock lasts until this method returns, so it is released before the level-up save takes
    // its own.
    try {
        lock.emplace(m_source.path);
    } catch (const FileAccessError&) {
        // Each save below takes the lock itself and says why it cannot.
    }
    // All in one: one descriptor, every record compared in one read, then written and read
    // back. Without the lock, or when one record is refused, they are saved one by one.
    for (const int e : lock && !pending.empty() ? saveTogether(pending, result) : pending) {
        // With the lock held, only the records that the joint save handed back come here; without
        // it, every pending one does. Each has its own try block, so one refused record does not
        // stop the others.
        Entry& entry = at(e);
        try {
            markSaved(e,
                      saveRecord(m_source.path, recordOffset(e), *entry.reference, *entry.pending,
                                 {false, false}, m_source.confirmed),
                      result);
        } catch (const FileAccessError& failure) {
            const auto* refusal = dynamic_cast<const RecordSaveError*>(&failure);
            result.wroteAny = result.wroteAny || refusal == nullptr || !refusal->recordUnchanged();
            result.failed.emplace_back(e, failure.reason());
        }
    }
    // One sync covers all the records written above. If it fails they still count as saved, and
    // the reason is kept apart from `failed`.
    if (!result.saved.empty()) {
        try {
            syncFile(m_source.path);
        } catch (const FileAccessError& failure) {
            result.syncFailure = failure.reason();
        }
    }
}

void PendingRecords::setListener(int id, Listener listener)
{
    // An id has one listener at a time. Setting it again replaces the old one and moves it to the
    // end of the calling order.
    removeListener(id);
    m_listeners.emplace_back(id, std::move(listener));
}

void PendingRecords::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void PendingRecords::notify(const std::vector<int>& entries) const
{
    if (entries.empty()) {
        return;
    }
    // A listener may remove itself while it is told.
    const auto listeners = m_listeners;
    // Since the round runs over a copy, a listener removed by an earlier one during the round is
    // still told this once, and one added during it is not told until the next change.
    for (const auto& [id, listener] : listeners) {
        listener(entries);
    }
}

void PendingRecords::notifyAll() const
{
    // Builds the list 0, 1, 2 and so on up to the last entry. With no entries it stays empty, and
    // notify then calls nobody.
    std::vector<int> all(m_entries.size());
    std::iota(all.begin(), all.end(), 0);
    notify(all);
}

} // namespace morvane
