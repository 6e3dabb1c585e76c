/*
 * Turns table edits into one change of whole records. Typed or pasted text is split into rows,
 * laid over the target cells and entered field by field into working copies, while a copied
 * species goes straight from bytes to bytes. Both routes end in changeTo, which compares old and
 * new bytes and makes the one edit call on the pending records, so a refusal found earlier leaves
 * them untouched.
 */
#include "TableEdits.h"

#include <algorithm>
#include <map>

namespace morvane {
namespace {

bool isAbility(FieldId field)
{
    return field == FieldId::ability1 || field == FieldId::ability2;
}

// The records' new bytes, in entry order, leaving out those that stay as they are.
template <typename NewBytes>
EditOutcome changeTo(PendingRecords& records, const std::vector<int>& entries, std::string text,
                     NewBytes newBytes)
{
    EditOutcome outcome;
    for (const int entry : entries) {
        const RecordBytes before = records.bytes(entry);
        const RecordBytes after = newBytes(entry, before);
        // An entry whose bytes come out the same is left out, so the three lists stay parallel and
        // hold real changes alone.
        if (after != before) {
            outcome.change.entries.push_back(entry);
            outcome.change.before.push_back(before);
            outcome.change.after.push_back(after);
        }
    }
    // Without this test an edit that alters nothing would still add a step to the history.
    if (!outcome.change.empty()) {
        records.edit(outcome.change, std::move(text));
    }
    return outcome;
}

} // namespace

EditOutcome applyCells(PendingRecords& records, const std::vector<CellEdit>& cells,
                       std::string text)
{
    std::map<int, SpeciesRecord> edited;
    std::map<int, bool> abilityEntered;
    std::vector<std::string> notes;
    for (const CellEdit& cell : cells) {
        // The record is fetched at its entry's first cell; later cells build on that working copy,
        // so when two cells name the same field the later one wins.
        auto [at, fresh] = edited.try_emplace(cell.entry);
        if (fresh) {
            at->second = records.record(cell.entry);
        }
        const std::string given = std::string(records.name(cell.entry)) + ": " +
                                  fieldSpec(cell.field).cliName + "=" + cell.text;
        const EntryResult result = enterField(at->second, cell.field, cell.text, records.game());
        if (!result.accepted) {
            return {{}, given + ": " + result.reason, {}};
        }
        if (!result.became.empty()) {
            notes.push_back(given + " became " + result.became);
        }
        abilityEntered[cell.entry] = abilityEntered[cell.entry] || isAbility(cell.field);
    }
    // Checked after all cells are in, since one cell may clear an ability that a later cell fills.
    // Entries with no ability cell are exempt, so a record that already has the problem can still
    // be edited elsewhere.
    for (const auto& [entry, record] : edited) {
        if (const std::string problem = abilityProblem(record);
            abilityEntered[entry] && !problem.empty()) {
            return {{}, std::string(records.name(entry)) + ": " + problem, {}};
        }
    }
    // The map iterates in ascending key order, which gives changeTo its entry order without
    // duplicates.
    std::vector<int> entries;
    for (const auto& item : edited) {
        entries.push_back(item.first);
    }
    EditOutcome outcome =
        changeTo(records, entries, std::move(text), [&](int entry, const RecordBytes& before) {
            return encodeRecord(edited.at(entry), before, records.game());
        });
    outcome.notes = std::move(notes);
    return outcome;
}

std::vector<std::vector<std::string>> parseTabText(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    // A row always starts with one empty cell, so row.back() and row.front() are valid; "a\tb\nc"
    // gives {a, b} and {c}.
    std::vector<std::string> row(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            row.emplace_back();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            rows.push_back(std::move(row));
            row.assign(1, std::string());
        } else {
            row.back() += c;
        }
    }
    // Text ending in a line break leaves one empty cell here, which is dropped; a last line
    // holding just a tab has two cells and is kept.
    if (row.size() > 1 || !row.front().empty()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

void placeBlock(
    std::size_t rows, std::size_t columns, const std::vector<std::vector<std::string>>& block,
    const std::function<void(std::size_t r, std::size_t c, const std::string& text)>& place)
{
    const bool single = block.size() == 1 && block.front().size() == 1;
    const std::size_t height = single ? rows : std::min(rows, block.size());
    for (std::size_t r = 0; r < height; ++r) {
        const std::vector<std::string>& line = block[single ? 0 : r];
        // Width is taken per line, so a short line in a ragged block leaves the rest of its target
        // row alone.
        const std::size_t width = single ? columns : std::min(columns, line.size());
        for (std::size_t c = 0; c < width; ++c) {
            place(r, c, line[single ? 0 : c]);
        }
    }
}

std::vector<CellEdit> pasteCells(const std::vector<int>& rows,
                                 const std::vector<std::optional<FieldId>>& columns,
                                 const std::vector<std::vector<std::string>>& block)
{
    std::vector<CellEdit> cells;
    placeBlock(rows.size(), columns.size(), block,
               [&](std::size_t r, std::size_t c, const std::string& text) {
                   // A skipped column still uses up its block column: with the middle of three
                   // columns empty, "1\t2\t3" places 1 and 3 and drops 2.
                   if (columns[c]) {
                       cells.push_back({rows[r], *columns[c], text});
                   }
               });
    return cells;
}

RecordBytes withFieldsOf(const RecordBytes& source, const RecordBytes& target, const Game& game)
{
    const SpeciesRecord values = decode(source, game);
    RecordBytes out = encodeRecord(values, target, game);
    for (const FieldSpec& field : fieldTable()) {
        // A negative list value has no entry index to encode, so the source's stored bytes are
        // copied instead.
        if (field.kind != FieldKind::List || values[field.id] >= 0) {
            continue;
        }
        for (int b = 0; b < field.width; ++b) {
            const auto at = static_cast<std::size_t>(field.offset + b);
            out[at] = source[at];
        }
        if (field.list == ValueList::Colors) { // bit 7 is a flag of its own, not the colour's
            const auto at = static_cast<std::size_t>(field.offset);
            // Replaces the byte just copied: source 0x1E over target 0x83 gives 0x9E.
            out[at] = static_cast<std::uint8_t>((source[at] & 0x7F) | (target[at] & 0x80));
        }
    }
    return out;
}

EditOutcome copyRecordOnto(PendingRecords& records, const RecordBytes& source,
                           const std::vector<int>& targets, std::string text)
{
    // Sorted and made unique for changeTo, which would otherwise list a repeated target twice: {5,
    // 2, 5} becomes {2, 5}.
    std::vector<int> entries = targets;
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return changeTo(records, entries, std::move(text), [&](int, const RecordBytes& before) {
        return withFieldsOf(source, before, records.game());
    });
}

} // namespace morvane
