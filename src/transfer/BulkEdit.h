// Edits of many species at once, as `set` with a selection and `import` make them: every
// record read in one piece, every edit entered and checked in memory before anything is
// written, then each changed record saved with the safety of a save, one fsync at the end.
#pragma once

#include "Backup.h"
#include "CliErrors.h"
#include "FileIdentity.h"
#include "ImportInput.h"
#include "SpeciesSource.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace morvane::cli {

// The records of the game's species list in list order, and the file they were read from.
struct ListRecords
{
    SpeciesSource source; // its lists' game is known
    FileIdentity identity;
    std::vector<RecordBytes> records;

    const std::string& file() const { return source.path; }
    const Game& game() const { return *source.listsGame(); }
};

// Throws FileAccessError as every read does, when the file kept changing while it was read, or
// when it no longer resolves to the same places (another file put in its place since `source`
// was resolved; one that is not a species archive only passes when `forced`, as --force).
ListRecords readListRecordsOf(const SpeciesSource& source, bool forced);

struct PlannedRecord
{
    int position;
    RecordBytes before;
    RecordBytes after; // differs from `before`
    std::vector<EntryNote> notes;
};

// Enters each edit into the editor over its record as read; with `skipShown`, values it already
// shows are not entered again. Only records whose bytes change are planned. A refused value
// throws Refusal naming the species: at the first species with one, or, given `everyRefusal`
// (the refusals found while the input was read), once every edit has been entered, listing
// all of them.
std::vector<PlannedRecord> planEdits(const ListRecords& read, const std::vector<SpeciesEdit>& edits,
                                     bool skipShown,
                                     const std::vector<std::string>* everyRefusal = nullptr);

// A save that wrote nothing: a backup copy it made is no use and is removed again.
class SaveRefusal : public Refusal
{
public:
    SaveRefusal(const std::string& message, bool nothingWritten)
        : Refusal(message), m_nothingWritten(nothingWritten)
    {}
    bool nothingWritten() const noexcept { return m_nothingWritten; }

private:
    bool m_nothingWritten;
};

// First keeps the copies `backup` asks for (--backup, --backup-new); then saves each planned record
// against the bytes it was planned from, each save confirming under the lock that the file is
// still the source it was resolved as, then syncs the file once. A failure throws SaveRefusal
// naming the species saved and those not saved; a copy made for a save that then wrote
// nothing is removed. A failed final sync does not throw: the species written are all saved
// as far as the file goes, and the returned message says they may not be on the disk.
// Evolution records to save with them: each compared with the bytes it was planned from as the
// species records are, and the evolution file's own confirmed bytes checked under the lock.
// In the same file (an image's evolution file) they are saved with the species records under
// its one lock. In a file of their own (an extracted tree's evolution file, one chosen with
// --evolutions) the save is one save across the two files (saveArchives): both locked and
// every record checked before anything is written, then the files committed one after the
// other; a failure names the records each file holds. The backups asked for are made of each
// file written.
struct PlannedEvolution
{
    std::string label; // "Bulbasaur (evolutions)"
    std::int64_t offset;
    RecordBytes before;
    RecordBytes after;
};
struct EvolutionSave
{
    std::vector<PlannedEvolution> records;
    SourceCheck confirmed;
    std::string path;                 // the file that holds them; empty: the species file
    std::optional<FileIdentity> file; // that file as it was read
};
std::optional<std::string> savePlanned(const ListRecords& read,
                                       const std::vector<PlannedRecord>& plan,
                                       const BackupRequest& backup,
                                       const EvolutionSave* evolutions = nullptr);

// "Pikachu: hm05: 0 → 1", one line for each field a planned record changes; returns how many.
std::size_t listChanges(std::ostream& out, const Game& game,
                        const std::vector<PlannedRecord>& plan);

// "morvane-cli: FILE: Pikachu: hatchSteps=5300 became 5376" for each note.
void reportNotes(std::ostream& err, const std::string& file, const Game& game,
                 const std::vector<PlannedRecord>& plan);

} // namespace morvane::cli
