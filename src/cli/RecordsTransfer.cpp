/*
 * Works on record bytes in memory: one function plans an import and collects the differences
 * without applying them, the other turns the records into one JSON or CSV text. Both take a
 * record's index as its species list position, so the records must be in list order.
 */
#include "RecordsTransfer.h"

#include "BulkEdit.h"
#include "FieldChanges.h"
#include "RecordJson.h"
#include "SpeciesSelection.h"

namespace morvane::cli {

ImportPreview previewImport(const std::string& path, const std::string& text,
                            const PendingRecords& records)
{
    const Game& game = records.game();
    ListRecords now{records.source(), {}, {}};
    for (int entry = 0; entry < records.entryCount(); ++entry) {
        now.records.push_back(records.bytes(entry));
    }
    const ImportEdits edits = editsFrom(path, text, game);
    // Values already refused while reading the text are passed along, so that the message can list
    // them together with those the plan refuses.
    const std::vector<PlannedRecord> plan = planEdits(now, edits.edits, true, &edits.refused);
    ImportPreview preview;
    preview.notes = edits.notes;
    std::size_t values = 0;
    // Notes are taken before the unchanged records are skipped: a value that became another may
    // leave the bytes as they were, and the user should still hear of it.
    for (const PlannedRecord& record : plan) {
        for (const EntryNote& n : record.notes) {
            preview.notes.push_back(nameOf(record.position, game) + ": " + n.field + "=" + n.given +
                                    " became " + n.became);
        }
        if (record.after == record.before) {
            continue;
        }
        for (const FieldChange& change :
             recordChanges(record.position, record.before, record.after, game)) {
            preview.lines.push_back(changeLine(change, game));
            ++values;
        }
        // The three lists run in parallel: the same index in each belongs to one record.
        preview.change.entries.push_back(record.position);
        preview.change.before.push_back(record.before);
        preview.change.after.push_back(record.after);
    }
    preview.summary = changeSummary(values, preview.change.entries.size(), game.species.size());
    return preview;
}

std::string exportText(const SpeciesSource& source, const std::vector<RecordBytes>& records,
                       bool csv, MachineCells machines)
{
    // The source must have its lists' game, since the pointer is followed unchecked.
    const Game& game = *source.listsGame();
    const auto count = static_cast<int>(records.size());
    std::string text = csv ? "" : "[\n";
    for (int p = 0; p < count; ++p) {
        const SpeciesRecord record = decode(records[static_cast<std::size_t>(p)], game);
        if (csv) {
            const Json species = speciesJson(source, p, record);
            // The header comes from the first species, so it appears once, ahead of the first row.
            text += (p == 0 ? csvHeader(species, machines) : "") + csvRow(species, machines);
        } else {
            appendSpeciesJson(text, source, p, record);
            text += p + 1 < count ? ",\n" : "\n]\n";
        }
    }
    return text;
}

} // namespace morvane::cli
