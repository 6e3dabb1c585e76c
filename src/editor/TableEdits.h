// Edits of many records at once, as the species table makes them: one value typed into many
// cells, a block of tab-separated text pasted, a species' values copied onto others. Every
// value is checked first; when any is refused nothing changes.
#pragma once

#include "PendingRecords.h"
#include "RecordEntry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct CellEdit
{
    int entry;
    FieldId field;
    std::string text;
};

struct EditOutcome
{
    RecordsChange change; // empty when refused or when nothing changed
    // The first refusal, "Name: field=value: reason"; empty when every value was taken.
    std::string refusal;
    // Values taken, but not as given: "Name: field=value became …".
    std::vector<std::string> notes;

    bool refused() const { return !refusal.empty(); }
};

// Enters every cell (several cells of one record are entered in order), then puts the new
// records into `records` as one step of its history named `text` — or, when any value is
// refused or would leave a species with both abilities "None", changes nothing.
EditOutcome applyCells(PendingRecords& records, const std::vector<CellEdit>& cells,
                       std::string text = {});

// Rows of tab-separated cells, as a spreadsheet copies them; one line ending at the end does
// not make an empty row. "\r\n" and "\r" end lines too.
std::vector<std::vector<std::string>> parseTabText(std::string_view text);

// Where a block pastes into a target of `rows` by `columns` cells: `place(r, c, text)` for
// each, block row r going to target row r and block column c to target column c. A block of
// one cell goes into every row and column given; a block larger than the target is cut to it.
void placeBlock(
    std::size_t rows, std::size_t columns, const std::vector<std::vector<std::string>>& block,
    const std::function<void(std::size_t r, std::size_t c, const std::string& text)>& place);

// The cells a block pastes into, placed as above: rows[r] and columns[c] (nothing: a column
// that takes no value, skipped).
std::vector<CellEdit> pasteCells(const std::vector<int>& rows,
                                 const std::vector<std::optional<FieldId>>& columns,
                                 const std::vector<std::vector<std::string>>& block);

// `target` with every field of `source` (all 128, a missing gender too); the bits no field
// owns stay the target's. A list value no entry of the game's lists shows is copied as it is
// stored.
RecordBytes withFieldsOf(const RecordBytes& source, const RecordBytes& target, const Game& game);

// Every field of the `source` record's bytes onto each target, as one step named `text`.
EditOutcome copyRecordOnto(PendingRecords& records, const RecordBytes& source,
                           const std::vector<int>& targets, std::string text = {});

} // namespace morvane
