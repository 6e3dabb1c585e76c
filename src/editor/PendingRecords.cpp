#include "PendingRecords.h"

#include "FileLock.h"
#include "RecordLayout.h"
#include "RecordReader.h"
#include "RecordSaveError.h"
#include "SpeciesTable.h"

#include <algorithm>
#include <stdexcept>

namespace morvane {
namespace {

// The national dex numbers are the record numbers of the species, 1-493; records above hold
// the extra forms.
constexpr int kLastSpeciesRecord = 493;

} // namespace

RecordBytes encodeRecord(const SpeciesRecord& record, const RecordBytes& before)
{
    RecordBytes bytes = encode(record, before);
    if (record.genderless) {
        bytes[RecordLayout::kGender] = RecordLayout::kGenderless;
    }
    return bytes;
}

int PendingRecords::entryCount()
{
    return static_cast<int>(speciesTable().size());
}

std::int32_t PendingRecords::recordOffset(int entry)
{
    const int record = speciesTable().at(static_cast<std::size_t>(entry)).recordNumber;
    return static_cast<std::int32_t>(firstRecordByte() + RecordLayout::kRecordSize * record);
}

int PendingRecords::dexNumber(int entry)
{
    // A form follows its species in the list.
    for (int e = entry; e >= 0; --e) {
        const int record = speciesTable().at(static_cast<std::size_t>(e)).recordNumber;
        if (record >= 1 && record <= kLastSpeciesRecord) {
            return record;
        }
    }
    return 0;
}

PendingRecords::Entry& PendingRecords::at(int entry)
{
    return m_entries.at(static_cast<std::size_t>(entry));
}

const PendingRecords::Entry& PendingRecords::at(int entry) const
{
    return m_entries.at(static_cast<std::size_t>(entry));
}

void PendingRecords::setFile(std::string path)
{
    m_path = std::move(path);
    m_lastFile.reset();
    for (Entry& e : m_entries) {
        e = Entry();
    }
    std::vector<int> all(m_entries.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    notify(all);
}

void PendingRecords::readAll()
{
    if (allKnown()) {
        return;
    }
    const std::vector<RecordBytes> records = readListRecords(m_path);
    // The file's identity for the references; the saves compare every record's bytes too, so
    // a file changed between the two reads is never written over.
    const FileIdentity file = readRecord(m_path, recordOffset(0)).file;
    m_lastFile = file;
    std::vector<int> read;
    for (int e = 0; e < entryCount(); ++e) {
        Entry& entry = at(e);
        if (entry.reference) {
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(e);
        const bool whole = recordOffset(e) + std::int64_t{RecordLayout::kRecordSize} <= file.size;
        entry.reference = RecordSnapshot{records[i], whole, file};
        entry.saved = decode(records[i]);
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
    if (e.pending) {
        return;
    }
    e.reference = snapshot;
    e.saved = decode(snapshot.bytes);
    e.current = e.saved;
    m_lastFile = snapshot.file;
    notify({entry});
}

void PendingRecords::recordSaved(int entry, const RecordSnapshot& snapshot)
{
    Entry& e = at(entry);
    const RecordBytes now = e.pending ? *e.pending : snapshot.bytes;
    e.reference = snapshot;
    e.saved = decode(snapshot.bytes);
    m_lastFile = snapshot.file;
    store(entry, now);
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
    return e.pending ? *e.pending : reference(entry).bytes;
}

const SpeciesRecord& PendingRecords::record(int entry) const
{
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

void PendingRecords::store(int entry, const RecordBytes& bytes)
{
    Entry& e = at(entry);
    if (bytes == reference(entry).bytes) {
        e.pending.reset();
        e.current = e.saved;
    } else {
        e.pending = bytes;
        e.current = decode(bytes);
    }
}

void PendingRecords::setBytes(int entry, const RecordBytes& bytes)
{
    store(entry, bytes);
    notify({entry});
}

void PendingRecords::setRecord(int entry, const SpeciesRecord& record)
{
    setBytes(entry, encodeRecord(record, bytes(entry)));
}

void PendingRecords::apply(const RecordsChange& change, bool redo)
{
    const auto& bytes = redo ? change.after : change.before;
    for (std::size_t i = 0; i < change.entries.size(); ++i) {
        store(change.entries[i], bytes[i]);
    }
    notify(change.entries);
}

void PendingRecords::discardAll()
{
    const std::vector<int> entries = pendingEntries();
    for (const int e : entries) {
        store(e, reference(e).bytes);
    }
    notify(entries);
}

SaveAllResult PendingRecords::saveAll()
{
    return save(pendingEntries());
}

SaveAllResult PendingRecords::save(const std::vector<int>& entries)
{
    SaveAllResult result;
    // Held for all of them: no other program's save comes between two records of this one.
    std::optional<FileLock> lock;
    try {
        lock.emplace(m_path);
    } catch (const FileAccessError&) {
        // Each save below takes the lock itself and says why it cannot.
    }
    for (const int e : entries) {
        Entry& entry = at(e);
        if (!entry.pending) {
            continue;
        }
        try {
            entry.reference = saveRecord(m_path, recordOffset(e), *entry.reference, *entry.pending,
                                         {false, false});
            entry.pending.reset();
            m_lastFile = entry.reference->file;
            entry.saved = decode(entry.reference->bytes);
            entry.current = entry.saved;
            result.saved.push_back(e);
        } catch (const FileAccessError& failure) {
            result.failed.emplace_back(e, failure.reason());
        }
    }
    if (!result.saved.empty()) {
        try {
            syncFile(m_path);
        } catch (const FileAccessError& failure) {
            result.syncFailure = failure.reason();
        }
    }
    notify(result.saved);
    return result;
}

void PendingRecords::setListener(int id, Listener listener)
{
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
    for (const auto& [id, listener] : listeners) {
        listener(entries);
    }
}

} // namespace morvane
