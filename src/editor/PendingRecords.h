// The document of the open file: its source and game, the records of its species list, the
// edits not saved yet and the one undo history of them, shared by every window and command
// that edits them. A record read from the file is the reference its save compares the file
// with; an edit keeps the record's new bytes pending until a save writes them. A record is
// modified exactly while its bytes differ from its reference.
#pragma once

#include "EvolutionSource.h"
#include "LevelUpSave.h"
#include "RecordCodec.h"
#include "RecordFile.h"
#include "RecordsHistory.h"
#include "SpeciesSource.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

struct SaveAllResult
{
    std::vector<int> saved;                          // list entries, in list order
    std::vector<std::pair<int, std::string>> failed; // entry and why it was not saved
    std::string syncFailure; // written, but the system could not put them on the disk
    bool wroteAny = false;   // some record's bytes in the file may have changed
    // The companion members saved (species records, in order) by kind, and why those of a kind
    // were not saved (they stay pending; empty when they were, or none was pending).
    std::vector<int> savedEvolutions;
    std::vector<int> savedLevelUp;
    std::string evolutionsFailure;
    std::string levelUpFailure;
    // A level-up list needed more room: the level-up file was rebuilt and moved (levelUpMovedNote).
    bool levelUpMoved = false;

    bool anyFailed() const
    {
        return !failed.empty() || !evolutionsFailure.empty() || !levelUpFailure.empty();
    }
};

class PendingRecords
{
public:
    // No file yet: the lists of the first game (Diamond and Pearl).
    PendingRecords();

    // The file's source and its game, whose species list gives the entries. Forgets every
    // record, pending edit and step of the history (another file is a new document); nothing
    // is read yet. The source must name its lists' game
    // (source.listsGame()) and its records lie within the first 2 GB of the file, else
    // std::invalid_argument and nothing changes.
    void setSource(SpeciesSource source);
    const SpeciesSource& source() const { return m_source; }
    const std::string& path() const { return m_source.path; }
    // The game whose lists apply: the entries, the items, the machine moves.
    const Game& game() const { return *m_game; }

    // The number of entries of the game's species list.
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    // An entry's text in the species list.
    std::string_view name(int entry) const;
    // The 0-based position of an entry's record in the file, from the source.
    std::int32_t recordOffset(int entry) const;
    // The national dex number of an entry (a form has its species' number).
    int dexNumber(int entry) const { return nationalDex(*m_game, entry); }

    // Reads the record of every entry not known yet, in one read of the file. Throws
    // FileAccessError; then nothing changes.
    void readAll();
    bool allKnown() const;
    bool isKnown(int entry) const;
    // A fresh read of one record (the main window's load); an entry with pending edits keeps
    // the reference its edits were made against. A record another program changed since it
    // was read has its steps taken out of the history: their bytes are stale.
    void setReference(int entry, const RecordSnapshot& snapshot);
    const RecordSnapshot& reference(int entry) const;
    // Another save (the main window's) wrote the record: the snapshot is its reference now,
    // and what it did not write stays pending.
    void recordSaved(int entry, const RecordSnapshot& snapshot);
    // The file as the last read or save of a record saw it; nothing before the first.
    const std::optional<FileIdentity>& lastKnownFile() const { return m_lastFile; }

    // The record as it is now: its pending bytes, or what the file held.
    const RecordBytes& bytes(int entry) const;
    const SpeciesRecord& record(int entry) const;
    const SpeciesRecord& savedRecord(int entry) const; // as the file held it
    bool isPending(int entry) const;
    bool isEdited(int entry, FieldId field) const;
    std::vector<int> pendingEntries() const;

    // An edit: the records take the change's new bytes (equal to the reference they are no
    // longer pending) and the history a step named `text`. An edit of one field of one entry
    // merges into the step before it when that changed the same field. Returns the id of the
    // step that holds it; 0 when nothing changed.
    std::uint64_t edit(const RecordsChange& change, std::string text);
    // One record's new bytes as such an edit.
    std::uint64_t setBytes(int entry, const RecordBytes& bytes, std::string text = {});
    // The record written over its present bytes (keeping every bit no field owns), as an edit.
    std::uint64_t setRecord(int entry, const SpeciesRecord& record, std::string text = {});

    // The one history. Undo and redo put a step's bytes back or make them again and return the
    // step (its entries show what changed); nothing when there is nothing to undo or redo.
    const RecordsHistory& history() const { return m_history; }
    const HistoryStep* undo();
    const HistoryStep* redo();

    // The records go back to their references, and the steps that touched only them leave
    // the history (the others forget them).
    void discard(const std::vector<int>& entries);
    void discardAll();

    // Writes every pending record with saveRecord, each compared with its reference first, and
    // syncs the file once at the end. A record that cannot be saved stays pending. The saved
    // bytes become the references; the history stays, and undoing past the save makes the
    // record modified again.
    //
    // With pending evolution records, the species records and the evolution records are one
    // save (saveArchives: all checked before anything is written, in one file or two). Pending
    // level-up lists are saved after them, when they succeeded (saveLevelUpLists, which may
    // move the level-up file; the source then holds the file as it is now).
    SaveAllResult saveAll();
    // The same for these entries: their species records and their species records' members.
    SaveAllResult save(const std::vector<int>& entries);

    // The records beside the species: the evolution records and level-up lists of the file's
    // companion archives, member number = species record. A view reads an archive when it
    // first needs it and hands it over here; from then on its members are records of this
    // document like the species': their edits are steps of the one history, pending until a
    // save, and saved with the species records (saveAll, save).
    //
    // The archive as read becomes the members' references; their pending edits and steps are
    // forgotten. A second call with the archive already known does nothing (use
    // forgetMembers first to read it again). The member count must be the species file's
    // record count (the companions check it), else std::invalid_argument.
    void setEvolutions(EvolutionArchive archive);
    void setLevelUpLists(LevelUpFile file);
    // Reads the archive of that kind from the source's companion file and hands it over,
    // unless the document holds it already. Empty, or why there is none (the file has no such
    // companion, it is damaged, it cannot be read).
    std::string readMembers(CompanionKind kind);
    // The archive of that kind is gone (another file, read again): members, edits and steps.
    void forgetMembers(CompanionKind kind);
    bool hasMembers(CompanionKind kind) const;
    int memberCount(CompanionKind kind) const;
    // A member as it is now (its pending bytes, or the file's) and as the file holds it. A kind
    // not known, or a member outside it, throws std::out_of_range.
    const MemberBytes& member(CompanionKind kind, int member) const;
    const MemberBytes& savedMember(CompanionKind kind, int member) const;
    bool isMemberPending(CompanionKind kind, int member) const;
    std::vector<int> pendingMembers(CompanionKind kind) const;
    // Decoded, as they are now.
    EvolutionRecord evolutions(int record) const;
    std::vector<EvolutionRecord> allEvolutions() const; // index = species record
    LevelUpList levelUpList(int record) const;
    // One member's new bytes as an edit (RecordsChange::members), a step named `text`; 0 when
    // nothing changed. A level-up list is written as the games write one (levelUpMember into
    // the member's present space).
    std::uint64_t setMember(CompanionKind kind, int member, MemberBytes bytes, std::string text);
    // The member bytes these values make, as setEvolutions and setLevelUpList write them (for
    // an edit of several members at once, RecordsChange::members).
    static MemberBytes evolutionMember(const EvolutionRecord& evolutions);
    MemberBytes levelUpMember(int record, std::span<const LevelUpEntry> entries) const;
    std::uint64_t setEvolutions(int record, const EvolutionRecord& evolutions, std::string text);
    std::uint64_t setLevelUpList(int record, std::span<const LevelUpEntry> entries,
                                 std::string text);
    // Any record of any kind pending.
    bool anyPending() const;
    // The species list entries a step changed: its species records' and its members' entries,
    // in list order.
    std::vector<int> entriesOf(const RecordsChange& change) const;
    // The species list entries a save wrote anything of, in list order: a species counts
    // once, whichever of its records were saved.
    std::vector<int> entriesSaved(const SaveAllResult& result) const;
    // The species list entries with something pending: their species record, or a member of
    // their species record (a form record's entry is its own); in list order.
    std::vector<int> entriesWithPending() const;

    // Told the entries whose records changed (an edit, an undo, a save); all of them after a
    // read or setSource. A member's change tells every list entry of its species record.
    using Listener = std::function<void(const std::vector<int>& entries)>;
    void setListener(int id, Listener listener);
    void removeListener(int id);

private:
    struct Entry
    {
        std::optional<RecordSnapshot> reference;
        SpeciesRecord saved;
        std::optional<RecordBytes> pending;
        SpeciesRecord current;
    };
    const SpeciesListEntry& listEntry(int entry) const;
    Entry& at(int entry);
    const Entry& at(int entry) const;
    void notify(const std::vector<int>& entries) const;
    // Every entry of the list changed (another file, an archive read or forgotten).
    void notifyAll() const;
    void store(int entry, const RecordBytes& bytes);
    void put(const RecordsChange& change, bool after);
    void markSaved(int entry, const RecordSnapshot& snapshot, SaveAllResult& result);
    // These entries' pending bytes were written together: each is saved, with the file as it
    // is now as its reference.
    void markWritten(std::span<const int> entries, SaveAllResult& result);
    // The members of one companion archive a view handed over.
    struct Members
    {
        std::vector<MemberBytes> reference; // as the file holds them
        std::vector<std::optional<MemberBytes>> pending;
        // Where they lie: the evolution archive's file and each member's first byte in it; the
        // level-up archive as read.
        std::optional<CompanionFile> evolutionFile;
        std::vector<std::int64_t> evolutionOffsets;
        std::optional<LevelUpFile> levelUp;
        FileIdentity file; // the file that holds them, as the references were read
    };
    static std::size_t slot(CompanionKind kind);
    Members& members(CompanionKind kind);
    const Members& members(CompanionKind kind) const;
    void adoptMembers(CompanionKind kind, Members read);
    void storeMember(CompanionKind kind, int member, const MemberBytes& bytes);
    // `entries` and every list entry of these species records, in list order, each once.
    std::vector<int> withEntriesOf(std::vector<int> entries, const std::vector<int>& records) const;
    // The parts of a save: the species records alone (as before any member was pending), the
    // species and evolution records as one save, then the level-up lists.
    void saveSpecies(const std::vector<int>& pending, SaveAllResult& result);
    void saveWithEvolutions(const std::vector<int>& pending, const std::vector<int>& evolutions,
                            SaveAllResult& result);
    void saveLevelUp(const std::vector<int>& lists, SaveAllResult& result);
    // After the file was replaced or grew (a level-up list moved): every reference takes the
    // file as it is now.
    void fileReplaced();
    // Saves the pending records in one go (saveRecords), telling `result`; returns those to
    // save one by one (one record was refused before anything was written).
    std::vector<int> saveTogether(const std::vector<int>& entries, SaveAllResult& result);

    SpeciesSource m_source;
    const Game* m_game = nullptr;
    std::optional<FileIdentity> m_lastFile;
    std::vector<Entry> m_entries;
    std::vector<std::pair<int, Listener>> m_listeners;
    RecordsHistory m_history;
    std::array<std::optional<Members>, 2> m_members; // evolutions, level-up lists
};

// The one field whose value differs between two records' bytes; nothing when none or several
// differ (bits no field owns do not count).
std::optional<FieldId> changedField(const RecordBytes& before, const RecordBytes& after,
                                    const Game& game);

// The bytes of a record whose values are `record` in the game, written over `before`.
RecordBytes encodeRecord(const SpeciesRecord& record, const RecordBytes& before, const Game& game);

} // namespace morvane
