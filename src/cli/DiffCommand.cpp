/*
 * Compares two species sources record by record and prints each changed field as a text line, a
 * JSON object or a CSV row. Both files are opened and must belong to the same game family before
 * any record is read. The changes are gathered in list order, formatted into one string and
 * written at the end, so a failure on the way prints nothing. The return value tells equal from
 * different; trouble is thrown.
 */
#include "DiffCommand.h"

#include "CliErrors.h"
#include "CliSource.h"
#include "CsvTable.h"
#include "FieldChanges.h"
#include "RecordJson.h"
#include "RecordReader.h"
#include "SpeciesSelection.h"

#include <ostream>

namespace morvane::cli {
namespace {

constexpr const char* kNothingCompared = "Nothing was compared.";
constexpr const char* kNothingComparedForced =
    "Its values would be no species' (--force compares it anyway, past the end as 0).";

// Failures name the file they are about: there are two.
SpeciesSource compared(const CommandLine& line, const std::string& file)
{
    // Only a Refusal gets the file's name put in front; other exceptions pass through unchanged.
    try {
        return openSource(line, file, kNothingCompared, kNothingComparedForced);
    } catch (const Refusal& refusal) {
        throw Refusal(file + ": " + refusal.what());
    }
}

// A changed value as the export writes it: a list entry with its index and text, a number,
// "genderless" for a species without gender, the bits no field owns as their hex text.
Json valueJson(const FieldChange& change, bool after)
{
    const int value = after ? change.to : change.from;
    const std::string& text = after ? change.toText : change.fromText;
    // Without a field there is no kind to look at, so this test must come before those that read
    // change.field.
    if (change.field == nullptr) {
        return text;
    }
    if (change.field->kind == FieldKind::Gender &&
        (after ? change.toGenderless : change.fromGenderless)) {
        return "genderless";
    }
    if (change.field->kind == FieldKind::List) {
        // A negative index has no list entry, so its text stays null.
        Json entry = {{"index", value}, {"text", nullptr}};
        if (value >= 0) {
            entry["text"] = text;
        }
        return entry;
    }
    return value;
}

// The order of the keys here is the order of the CSV columns. `texts` selects display texts for
// both values, which CSV uses; JSON gets typed values from valueJson.
Json changeJson(const FieldChange& change, const Game& game, bool texts)
{
    Json row = Json::object();
    row["position"] = change.position;
    row["name"] = nameOf(change.position, game);
    row["field"] = changeFieldName(change);
    row["from"] = texts ? Json(change.fromText) : valueJson(change, false);
    row["to"] = texts ? Json(change.toText) : valueJson(change, true);
    return row;
}

} // namespace

int diffCommand(const CommandLine& line, CliStreams& io)
{
    if (line.operands.size() != 2) {
        throw UsageError("\"diff\" takes A B");
    }
    // An absent --format equals neither word, so without --json the plain lines are printed.
    const bool csv = line.format == "csv";
    if (line.json && csv) {
        throw UsageError("--json and --format csv ask for two different outputs; give one");
    }
    const bool json = line.json || line.format == "json";
    const SpeciesSource a = compared(line, line.operands[0]);
    const SpeciesSource b = compared(line, line.operands[1]);
    // Names and fields are shown as A's game has them, also when B is the other game of the
    // family.
    const Game& game = *a.listsGame();
    if (b.listsGame()->family != game.family) {
        throw Refusal(
            line.operands[0] + " holds " + std::string(familyName(game.family)) + " species and " +
            line.operands[1] + " " + std::string(familyName(b.listsGame()->family)) +
            " ones; their lists differ, so their records cannot be compared. " + kNothingCompared);
    }
    const std::vector<RecordBytes> before = readListRecords(a);
    const std::vector<RecordBytes> after = readListRecords(b);
    std::vector<FieldChange> changes;
    // Indexing `after` by the positions of `before` relies on the family check above, which
    // ensures that both lists are the same.
    for (std::size_t p = 0; p < before.size(); ++p) {
        auto record = recordChanges(static_cast<int>(p), before[p], after[p], game);
        changes.insert(changes.end(), std::make_move_iterator(record.begin()),
                       std::make_move_iterator(record.end()));
    }
    std::string text;
    if (json) {
        Json rows = Json::array();
        for (const FieldChange& change : changes) {
            rows.push_back(changeJson(change, game, false));
        }
        text = rows.dump(2) + "\n";
    } else if (csv) {
        // An empty change supplies the column names, so the header is printed even when nothing
        // differs.
        const FieldChange none{0, nullptr, 0, 0, false, false, {}, {}};
        text = csvHeader(changeJson(none, game, true));
        for (const FieldChange& change : changes) {
            text += csvRow(changeJson(change, game, true));
        }
    } else {
        for (const FieldChange& change : changes) {
            text += changeLine(change, game) + "\n";
        }
    }
    io.out << text;
    return changes.empty() ? 0 : 1;
}

} // namespace morvane::cli
