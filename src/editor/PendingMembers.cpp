// The document's records beside the species: the evolution records and level-up lists of the
// file's companion archives, handed over by the view that read them, edited as steps of the one
// history, and saved with the species records.
#include "ArchiveSave.h"
#include "PendingRecords.h"
#include "RecordSaveError.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace morvane {

namespace {

// The size is checked before copying because a longer member would run past the end of the
// fixed-size array, and a shorter one would leave zeros at its end that the member never held.
RecordBytes asRecord(const MemberBytes& bytes)
{
    RecordBytes record{};
    if (bytes.size() != record.size()) {
        throw std::logic_error("an evolution record of " + std::to_string(bytes.size()) + " bytes");
    }
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

MemberBytes asMember(const RecordBytes& bytes)
{
    return MemberBytes(bytes.begin(), bytes.end());
}

} // namespace

// Builds one list of archive saves, runs it as a single call, then works out from the committed
// paths which half succeeded. Species entries and evolution records are settled separately, since
// the two may lie in different files and one may be committed without the other.
void PendingRecords::saveWithEvolutions(const std::vector<int>& pending,
                                        const std::vector<int>& evolutions, SaveAllResult& result)
{
    Members& evo = members(CompanionKind::Evolutions);
    // The first element belongs to the species archive and is there even when no species record is
    // pending, so the code below can rely on saves[0].
    std::vector<ArchiveSave> saves(1);
    saves[0].archive = speciesArchive(m_source);
    for (const int e : pending) {
        // Both optionals are dereferenced unchecked: an entry listed in `pending` must have its
        // reference and its pending bytes. The caller, save, picks only entries with pending
        // bytes, and store sets those only against a reference.
        saves[0].writes.push_back({listEntry(e).record, *at(e).reference, *at(e).pending});
    }
    // Each evolution record where the archive's member table puts it.
    const std::string& evolutionPath = evo.evolutionFile->path;
    for (const int record : evolutions) {
        const std::size_t r = static_cast<std::size_t>(record);
        // The size is 1 only while the species archive stands alone, so the first evolution record
        // carries the file's confirmed check and later ones an empty one. With records 4 and 9
        // pending, 4 is added at size 1 with the check and 9 at size 2 without it.
        saves.push_back(memberSave(evolutionPath, evo.evolutionOffsets.at(r),
                                   saves.size() == 1 ? evo.evolutionFile->confirmed : SourceCheck{},
                                   RecordSnapshot{asRecord(evo.reference[r]), true, evo.file},
                                   asRecord(*evo.pending[r])));
    }
    FilesSaveProgress progress;
    std::string failure;
    try {
        saveArchives(saves, false, progress);
    } catch (const FileAccessError& error) {
        const auto* refusal = dynamic_cast<const RecordSaveError*>(&error);
        // The flag is only ever raised. It goes up when a file was already committed, when the
        // error is not a record refusal and so says nothing about the bytes, or when the refusal
        // itself does not vouch that the record is unchanged.
        result.wroteAny = result.wroteAny || !progress.committed.empty() || refusal == nullptr ||
                          !refusal->recordUnchanged();
        failure = error.reason();
    } catch (const std::logic_error& error) {
        // Records that overlap, or lie outside their archive: refused before any file opened.
        failure = std::string(error.what()) + "; nothing was written";
    }
    // An empty failure means every file went through; otherwise the path must be among those
    // committed before the error. The test goes by path, so species and evolution records in one
    // file get the same answer.
    const auto committed = [&](const std::string& path) {
        return failure.empty() || std::find(progress.committed.begin(), progress.committed.end(),
                                            path) != progress.committed.end();
    };
    // Each file's records are saved once that file was committed, whatever came after it.
    if (committed(saves[0].archive.path) && !pending.empty()) {
        // markWritten looks at the first entry of its list, so it must not be called with an empty
        // one. With nothing pending the other branch runs and its loop adds no failure.
        markWritten(pending, result);
    } else {
        for (const int e : pending) {
            result.failed.emplace_back(e, failure);
        }
    }
    const bool evolutionsCommitted = committed(evolutionPath);
    if (evolutionsCommitted) {
        // If the file cannot be read at this moment the old identity stays, and the records below
        // still count as saved.
        if (const auto now = identityIfReadable(evolutionPath)) {
            evo.file = *now;
        }
        for (const int record : evolutions) {
            const std::size_t r = static_cast<std::size_t>(record);
            // The pending bytes are copied into the reference before they are cleared; the other
            // order would dereference an empty optional.
            evo.reference[r] = *evo.pending[r];
            evo.pending[r].reset();
        }
        result.savedEvolutions = evolutions;
        result.wroteAny = true;
    }
    // A failure after every file was committed (the read-back) is told all the same: the
    // records hold their new bytes, but the file did not read them back as written.
    if (!failure.empty() && (!evolutionsCommitted || result.failed.empty())) {
        // Set when the evolution records were not committed, or when no species entry carries the
        // message already. If only the species file failed, its entries in `failed` hold the
        // reason and the evolution records count as saved. In each of these cases anyFailed turns
        // true, which makes save hold back the level-up lists.
        result.evolutionsFailure = failure;
    }
}

// Decodes the present bytes of each listed record, hands them all to one save, then takes the
// references again from the level-up file object. Both error paths return before any reference or
// pending edit is touched, so the lists stay pending and can be saved again.
void PendingRecords::saveLevelUp(const std::vector<int>& lists, SaveAllResult& result)
{
    Members& lv = members(CompanionKind::LevelUpMoves);
    std::map<int, std::vector<LevelUpEntry>> edited;
    for (const int record : lists) {
        edited.emplace(record, levelUpList(record).entries);
    }
    LevelUpSaved saved;
    try {
        saved = saveLevelUpLists(m_source, *lv.levelUp, edited);
    } catch (const FileAccessError& error) {
        // A failure may come after a replacement: the message says what became of the data.
        result.wroteAny = true;
        result.levelUpFailure = error.reason();
        return;
    } catch (const std::invalid_argument& error) {
        result.levelUpFailure = std::string(error.what()) + "; nothing was written";
        return;
    }
    // Keeps a true value set by the species save before it: this part can add to the flag but not
    // clear it.
    result.wroteAny = result.wroteAny || saved.written > 0;
    result.levelUpMoved = saved.moved;
    // The members as the file holds them now; a list saved as it was read stays as it was.
    for (int record = 0; record < lv.levelUp->memberCount(); ++record) {
        const std::span<const std::uint8_t> now = lv.levelUp->member(record);
        const std::size_t r = static_cast<std::size_t>(record);
        const bool listed = std::find(lists.begin(), lists.end(), record) != lists.end();
        // Without a move only the listed members are taken again; after a move every member is.
        // With three members and list {1}, a plain save refreshes 1, a moved file refreshes 0, 1
        // and 2. Pending edits of unlisted members are kept either way.
        if (saved.moved || listed) {
            lv.reference[r].assign(now.begin(), now.end());
        }
        if (listed) {
            lv.pending[r].reset();
        }
    }
    result.savedLevelUp = lists;
    if (saved.moved) {
        // Needed after a move because the species references, and perhaps the evolution members,
        // still carry the identity of the file as it was before.
        fileReplaced();
    }
}

// Swaps only the file identity in the references; their bytes and the pending edits stay as they
// are.
void PendingRecords::fileReplaced()
{
    const std::optional<FileIdentity> read = identityIfReadable(m_source.path);
    if (!read) {
        return; // the next save compares the bytes, and says why it cannot
    }
    const FileIdentity& now = *read;
    m_lastFile = now;
    for (Entry& e : m_entries) {
        // An entry that was never read has no reference to bring up to date.
        if (e.reference) {
            e.reference->file = now;
        }
    }
    if (hasMembers(CompanionKind::Evolutions)) {
        Members& evo = members(CompanionKind::Evolutions);
        // The evolution archive may lie in another file, whose identity this replacement did not
        // touch.
        if (evo.evolutionFile->path == m_source.path) {
            evo.file = now;
        }
    }
}

// The records beside the species.

std::size_t PendingRecords::slot(CompanionKind kind)
{
    // The result indexes m_members, so the numbers must match the order and the size of that
    // array. Text has no slot and throws, which also makes hasMembers throw for it, as it asks for
    // the slot first.
    switch (kind) {
    case CompanionKind::Evolutions:
        return 0;
    case CompanionKind::LevelUpMoves:
        return 1;
    case CompanionKind::Text:
        break;
    }
    throw std::invalid_argument("the game's text holds no records of the document");
}

// Throws for an archive not handed over yet. Methods that must give a plain answer in that case,
// such as memberCount, isMemberPending and pendingMembers, ask hasMembers first.
PendingRecords::Members& PendingRecords::members(CompanionKind kind)
{
    auto& kept = m_members[slot(kind)];
    if (!kept) {
        throw std::out_of_range(std::string("the ") + std::string(companionKindName(kind)) +
                                " were not read");
    }
    return *kept;
}

const PendingRecords::Members& PendingRecords::members(CompanionKind kind) const
{
    // The cast saves a second copy of the lookup. The other overload changes nothing itself, and
    // the result goes out as const again.
    return const_cast<PendingRecords*>(this)->members(kind);
}

// The one way into m_members for both kinds. The count is checked before anything is changed, so a
// refused archive leaves the members, the history and the listeners alone.
void PendingRecords::adoptMembers(CompanionKind kind, Members read)
{
    if (hasMembers(kind)) {
        return;
    }
    const std::optional<int> count = companionMemberCount(*m_game, kind);
    // Where no count is given for this game and kind, the check is left out. Otherwise the numbers
    // must agree exactly: 9 members read against a count of 10 throws.
    if (count && static_cast<std::size_t>(*count) != read.reference.size()) {
        throw std::invalid_argument(std::string("the ") + std::string(companionKindName(kind)) +
                                    " hold " + std::to_string(read.reference.size()) +
                                    " members, not the game's " + std::to_string(*count));
    }
    // `pending` runs parallel to `reference`, with one empty slot for each member; the other
    // methods use one index for both.
    read.pending.assign(read.reference.size(), std::nullopt);
    // The empty list stands for all members of the kind here, not for none.
    m_history.forgetMembers(kind, {});
    m_members[slot(kind)] = std::move(read);
    notifyAll();
}

void PendingRecords::setEvolutions(EvolutionArchive archive)
{
    Members read;
    for (const RecordBytes& bytes : archive.bytes) {
        read.reference.push_back(asMember(bytes));
    }
    // Prefers the identity noted when the archive was read; only without one is the file asked
    // now. This must come before archive.file is moved from below.
    read.file = archive.file.file ? *archive.file.file : fileIdentity(archive.file.path);
    read.evolutionOffsets = std::move(archive.offsets);
    read.evolutionFile = std::move(archive.file);
    adoptMembers(CompanionKind::Evolutions, std::move(read));
}

void PendingRecords::setLevelUpLists(LevelUpFile file)
{
    Members read;
    for (int record = 0; record < file.memberCount(); ++record) {
        const std::span<const std::uint8_t> bytes = file.member(record);
        // The span looks into `file`, so the bytes are copied out here before the file object is
        // moved into `read`.
        read.reference.emplace_back(bytes.begin(), bytes.end());
    }
    read.levelUp = std::move(file);
    adoptMembers(CompanionKind::LevelUpMoves, std::move(read));
}

std::string PendingRecords::readMembers(CompanionKind kind)
{
    // This runs outside the try block, so asking for a kind without a slot throws to the caller
    // instead of coming back as a reason.
    if (hasMembers(kind)) {
        return {};
    }
    // The setters run inside the block too: a member count that does not fit the game throws
    // std::invalid_argument there and comes back as the returned reason.
    try {
        if (kind == CompanionKind::Evolutions) {
            std::string why;
            std::optional<EvolutionArchive> archive = evolutionArchiveOf(m_source, &why);
            if (!archive) {
                return why;
            }
            setEvolutions(std::move(*archive));
        } else {
            Checked<LevelUpFile> read = readLevelUpFile(m_source);
            if (!read) {
                return read.reason();
            }
            setLevelUpLists(std::move(read).take());
        }
    } catch (const FileAccessError& error) {
        return error.reason();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return {};
}

void PendingRecords::forgetMembers(CompanionKind kind)
{
    // With nothing held there is no change to tell, so the listeners are not called.
    if (!hasMembers(kind)) {
        return;
    }
    m_members[slot(kind)].reset();
    m_history.forgetMembers(kind, {});
    notifyAll();
}

bool PendingRecords::hasMembers(CompanionKind kind) const
{
    return m_members[slot(kind)].has_value();
}

int PendingRecords::memberCount(CompanionKind kind) const
{
    // Zero for an archive not read lets loops over the count, such as the one in allEvolutions,
    // run without asking first.
    return hasMembers(kind) ? static_cast<int>(members(kind).reference.size()) : 0;
}

const MemberBytes& PendingRecords::member(CompanionKind kind, int member) const
{
    const Members& m = members(kind);
    // A negative number becomes a huge index in this cast, so at() refuses it like one past the
    // end.
    const std::size_t i = static_cast<std::size_t>(member);
    const std::optional<MemberBytes>& pending = m.pending.at(i);
    return pending ? *pending : m.reference.at(i);
}

const MemberBytes& PendingRecords::savedMember(CompanionKind kind, int member) const
{
    return members(kind).reference.at(static_cast<std::size_t>(member));
}

bool PendingRecords::isMemberPending(CompanionKind kind, int member) const
{
    // The left side must come first: members() throws when the archive was not read.
    return hasMembers(kind) && members(kind).pending.at(static_cast<std::size_t>(member));
}

// Walks the slots from the first to the last, so the numbers come out ascending and each once.
std::vector<int> PendingRecords::pendingMembers(CompanionKind kind) const
{
    std::vector<int> pending;
    if (!hasMembers(kind)) {
        return pending;
    }
    const Members& m = members(kind);
    for (std::size_t i = 0; i < m.pending.size(); ++i) {
        if (m.pending[i]) {
            pending.push_back(static_cast<int>(i));
        }
    }
    return pending;
}

EvolutionRecord PendingRecords::evolutions(int record) const
{
    return decodeEvolutions(asRecord(member(CompanionKind::Evolutions, record)));
}

std::vector<EvolutionRecord> PendingRecords::allEvolutions() const
{
    std::vector<EvolutionRecord> all;
    const int count = memberCount(CompanionKind::Evolutions);
    all.reserve(static_cast<std::size_t>(count));
    for (int record = 0; record < count; ++record) {
        all.push_back(evolutions(record));
    }
    return all;
}

LevelUpList PendingRecords::levelUpList(int record) const
{
    return decodeLevelUp(member(CompanionKind::LevelUpMoves, record));
}

std::uint64_t PendingRecords::setMember(CompanionKind kind, int member, MemberBytes bytes,
                                        std::string text)
{
    RecordsChange change;
    // The old bytes are left empty because edit fills them in from the member's present state.
    change.members.push_back({kind, member, {}, std::move(bytes)});
    return edit(change, std::move(text));
}

MemberBytes PendingRecords::evolutionMember(const EvolutionRecord& evolutions)
{
    return asMember(encodeEvolutions(evolutions));
}

// Compares the wanted entries with the file's decoded list, not with the pending one. When they
// match, the saved bytes themselves are returned, so storeMember finds them equal to the reference
// and the member is no longer pending. The free function of the same name needs its namespace
// here, since this method hides it.
MemberBytes PendingRecords::levelUpMember(int record, std::span<const LevelUpEntry> entries) const
{
    const MemberBytes& saved = savedMember(CompanionKind::LevelUpMoves, record);
    const std::vector<LevelUpEntry> read = decodeLevelUp(saved).entries;
    // A list read with more than 20 may be shortened, never lengthened.
    if (entries.size() > static_cast<std::size_t>(kLevelUpLimit) && entries.size() > read.size()) {
        // Both conditions must hold to refuse. With a limit of 20, a saved list of 12 may grow to
        // 20 but not to 21, while a saved list of 23 may be written with 23 or 22 entries but not
        // with 24.
        throw std::invalid_argument("a level-up list holds at most 20 moves");
    }
    // Back to the file's list: the file's bytes, whatever their padding. Else as the games
    // write a list, into the space the file gives it (more when it needs more).
    return std::equal(entries.begin(), entries.end(), read.begin(), read.end())
               ? saved
               : morvane::levelUpMember(entries, saved.size());
}

std::uint64_t PendingRecords::setEvolutions(int record, const EvolutionRecord& evolutions,
                                            std::string text)
{
    return setMember(CompanionKind::Evolutions, record, evolutionMember(evolutions),
                     std::move(text));
}

std::uint64_t PendingRecords::setLevelUpList(int record, std::span<const LevelUpEntry> entries,
                                             std::string text)
{
    return setMember(CompanionKind::LevelUpMoves, record, levelUpMember(record, entries),
                     std::move(text));
}

// Keeps the rule that a member has pending bytes only while they differ from its reference. Edits,
// undo, redo and discard all store members through here.
void PendingRecords::storeMember(CompanionKind kind, int member, const MemberBytes& bytes)
{
    Members& m = members(kind);
    const std::size_t i = static_cast<std::size_t>(member);
    if (bytes == m.reference.at(i)) {
        m.pending.at(i).reset();
    } else {
        m.pending.at(i) = bytes;
    }
}

std::vector<int> PendingRecords::withEntriesOf(std::vector<int> entries,
                                               const std::vector<int>& records) const
{
    if (!records.empty()) {
        // Several list entries may name the same species record, so the whole list is searched
        // instead of stopping at the first match.
        for (int e = 0; e < entryCount(); ++e) {
            const int record = m_game->species[static_cast<std::size_t>(e)].record;
            if (std::find(records.begin(), records.end(), record) != records.end()) {
                entries.push_back(e);
            }
        }
    }
    // Sorting puts equal entries side by side, which std::unique needs. If entries 2 and 5 both
    // use record 3, then entries {5} with records {3} grow to {5, 2, 5} and end as {2, 5}.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

// The kind of each member change can be ignored, since a member's number is its species record in
// either archive. A record named twice does no harm, as withEntriesOf drops repeats.
std::vector<int> PendingRecords::entriesOf(const RecordsChange& change) const
{
    std::vector<int> records;
    for (const MemberChange& m : change.members) {
        records.push_back(m.member);
    }
    return withEntriesOf(change.entries, records);
}

// Joins the records of both kinds into one list; a record saved in both still gives each of its
// entries once.
std::vector<int> PendingRecords::entriesSaved(const SaveAllResult& result) const
{
    std::vector<int> records = result.savedEvolutions;
    records.insert(records.end(), result.savedLevelUp.begin(), result.savedLevelUp.end());
    return withEntriesOf(result.saved, records);
}

bool PendingRecords::anyPending() const
{
    if (!pendingEntries().empty()) {
        return true;
    }
    for (const auto& kept : m_members) {
        // A kind that was not read has no value in the array and must be skipped before its
        // pending list is looked at.
        if (kept && std::any_of(kept->pending.begin(), kept->pending.end(),
                                [](const auto& p) { return p.has_value(); })) {
            return true;
        }
    }
    return false;
}

std::vector<int> PendingRecords::entriesWithPending() const
{
    std::vector<int> records;
    // Text is left out on purpose: it has no slot, and asking for it would throw.
    for (const CompanionKind kind : {CompanionKind::Evolutions, CompanionKind::LevelUpMoves}) {
        const std::vector<int> pending = pendingMembers(kind);
        records.insert(records.end(), pending.begin(), pending.end());
    }
    return withEntriesOf(pendingEntries(), records);
}

} // namespace morvane
