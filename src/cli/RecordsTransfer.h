// The command-line tool's formats over the records a window holds: what importing an export
// would change in them (with the lines `import` prints), and their export as `export` writes it.
// The window calls these; the checks and the texts are the command's own.
#pragma once

#include "CsvTable.h"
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

// The records of the source's list in list order as `export` writes them: JSON, or CSV with
// the machines in either shape.
std::string exportText(const SpeciesSource& source, const std::vector<RecordBytes>& records,
                       bool csv, MachineCells machines = MachineCells::List);

} // namespace morvane::cli
