// Edits of many species at once, as `set` with a selection and `import` make them: every
// record read in one piece, every edit entered and checked in memory before anything is
// written, then each changed record saved with the safety of a save, one fsync at the end.
#pragma once

#include "FileIdentity.h"
#include "ImportInput.h"
#include "SpeciesSource.h"

#include <iosfwd>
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

// Saves each planned record against the bytes it was planned from, then syncs the file once.
// A failure throws Refusal naming the species saved and those not saved.
void savePlanned(const ListRecords& read, const std::vector<PlannedRecord>& plan);

// "Pikachu: hm05: 0 → 1", one line for each field a planned record changes; returns how many.
std::size_t listChanges(std::ostream& out, const Game& game,
                        const std::vector<PlannedRecord>& plan);

// "morvane-cli: FILE: Pikachu: hatchSteps=5300 became 5376" for each note.
void reportNotes(std::ostream& err, const std::string& file, const Game& game,
                 const std::vector<PlannedRecord>& plan);

} // namespace morvane::cli
