// The command-line tool's formats over the records a window holds: what importing an export
// would change in them (with the lines `import` prints), and their export as `export` writes it.
// The window calls these; the checks and the texts are the command's own.
#pragma once

#include "CsvTable.h"
#include "EvolutionRecord.h"
#include "LevelUpSave.h"
#include "PendingRecords.h"

#include <string>
#include <vector>

namespace morvane::cli {

struct ImportPreview
{
    RecordsChange change;           // the records whose bytes the import changes
    std::vector<std::string> lines; // "Pikachu: speed: 90 → 120"
    std::string summary;            // "30 values changed in 12 species; 486 species unchanged"
    std::vector<std::string> notes; // a name taken as a first form, a value that became another
};

// What importing `text` (the contents of `path`, read with readImportText) would change in the
// records as they are now, pending edits included. Every record must be known (readAll). Throws
// Refusal with the message `import` gives, every refused value listed; nothing changes.
ImportPreview previewImport(const std::string& path, const std::string& text,
                            const PendingRecords& records);

// Another file's records of the same species lists, held to compare the open file's with.
struct Comparison
{
    std::string path;
    std::vector<RecordBytes> records; // in list order
};

// Reads the records of `path` (an image or a lone file whose game shares the lists of the
// records'; a lone file that does not tell its game is taken as theirs). Throws Refusal naming
// the file for one that is no species data of those lists, FileAccessError as reads do.
Comparison readComparison(const std::string& path, const PendingRecords& records);

// What differs between the other file's records and these as they are now (pending edits
// included), as `diff` lists it: "Charizard: type2: Flying → Dragon".
struct Differences
{
    std::vector<std::string> lines;
    std::string summary;      // "4 values differ in 2 species"
    std::vector<int> entries; // those that differ
};
Differences differencesFrom(const PendingRecords& records, const Comparison& other);

// The change that gives these entries the other file's values in every field (the bits no
// field owns stay theirs); entries that show them already are left out.
RecordsChange revertChange(const PendingRecords& records, const Comparison& other,
                           const std::vector<int>& entries);

// The records of the source's list in list order as `export` writes them: JSON, or CSV with
// the machines in either shape. Given the game's evolution records (index = species record),
// each species also has its seven entries: "evolutions" in JSON, evo1.method … evo7.target
// in CSV. Given the game's level-up file, each species also has its list: "levelUpMoves" as
// [[level, {"index", "text"}], …] in JSON (left out for a record past the file's end), one
// "levelUpMoves" cell of its text form in CSV ("1 Tackle, 3 Growl"; empty past the end).
std::string exportText(const SpeciesSource& source, const std::vector<RecordBytes>& records,
                       bool csv, MachineCells machines = MachineCells::List,
                       const std::vector<EvolutionRecord>* evolutions = nullptr,
                       const LevelUpFile* levelUp = nullptr);

} // namespace morvane::cli
