/*
 * Turns a species' evolution entries into JSON or CSV cells, reads them back from command values
 * or an import, and plans the changed ones for the save. Input takes one path: words are parsed or
 * range-checked, then checkEntries compares the finished record with the one before it and tests
 * the changed entries. Planning encodes each edited record and keeps it only if its bytes differ
 * from the archive's. An entry's method has to be known before its parameter, because it decides
 * how the parameter is read and shown. Unusable values leave as Refusal, malformed field names as
 * UsageError.
 */
#include "CliEvolutions.h"

#include "AsciiCase.h"
#include "CliErrors.h"
#include "EvolutionChecks.h"
#include "EvolutionMethods.h"
#include "EvolutionSource.h"
#include "EvolutionText.h"
#include "SpeciesSelection.h"

#include <algorithm>
#include <set>

namespace morvane::cli {
namespace {

Json indexed(int index, std::string text)
{
    Json value = Json::object();
    value["index"] = index;
    value["text"] = std::move(text);
    return value;
}

bool namesSomething(EvolutionParameter kind)
{
    return kind == EvolutionParameter::Item || kind == EvolutionParameter::Move ||
           kind == EvolutionParameter::Species;
}

} // namespace

std::vector<EvolutionRecord> readEvolutionRecords(const SpeciesSource& source)
{
    std::string why;
    auto records = evolutionRecordsOf(source, &why);
    if (!records) {
        throw Refusal("no evolution data: " + why);
    }
    return std::move(*records);
}

EvolutionNames evolutionNamesOf(const Game& game)
{
    return EvolutionNames(game, game.moves);
}

// Entry i of the record becomes element i of the array, with none skipped, because
// importedEvolutions assigns them back by position.
Json evolutionsJson(const EvolutionRecord& record, const EvolutionNames& names)
{
    Json entries = Json::array();
    for (const EvolutionEntry& e : record.entries) {
        Json entry = Json::object();
        entry["method"] = indexed(e.method, evolutionMethodName(e.method));
        if (namesSomething(evolutionParameter(e.method))) {
            entry["param"] =
                indexed(e.parameter, formatEvolutionParameter(e.method, e.parameter, names));
        } else {
            entry["param"] = e.parameter;
        }
        entry["target"] = indexed(e.target, formatEvolutionTarget(e.target, names));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Keys count from 1 while the record counts from 0: entries[0] becomes evo1. They have to match
// the names evolutionCsvColumnNames lists, since the CSV import checks its header against those.
Json evolutionCsvColumns(const EvolutionRecord& record, const EvolutionNames& names)
{
    Json columns = Json::object();
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        const EvolutionEntry& e = record.entries[i];
        Json cells = Json::object();
        // Nulls become blank cells in the CSV, and a blank method is what importedEntry reads as
        // an unused entry.
        if (e.empty()) {
            cells["method"] = nullptr;
            cells["param"] = nullptr;
            cells["target"] = nullptr;
        } else {
            cells["method"] = evolutionMethodName(e.method);
            cells["param"] = formatEvolutionParameter(e.method, e.parameter, names);
            cells["target"] = formatEvolutionTarget(e.target, names);
        }
        columns["evo" + std::to_string(i + 1)] = std::move(cells);
    }
    return columns;
}

std::vector<std::string> evolutionCsvColumnNames()
{
    std::vector<std::string> names;
    for (int entry = 1; entry <= kEvolutionEntries; ++entry) {
        for (const char* part : {"method", "param", "target"}) {
            names.push_back("evo" + std::to_string(entry) + "." + part);
        }
    }
    return names;
}

bool isEvolutionCsvColumn(std::string_view column)
{
    const std::vector<std::string> names = evolutionCsvColumnNames();
    return std::find(names.begin(), names.end(), column) != names.end();
}

std::optional<EvolutionAssignment> evolutionAssignment(std::string_view text)
{
    const auto equals = text.find('=');
    // Without an equals sign the field is the whole text, so a bare "evo1" passes the prefix test
    // and is refused below with the shape message.
    const std::string_view field = text.substr(0, equals);
    if (field.size() < 3 || !equalIgnoringAsciiCase(field.substr(0, 3), "evo")) {
        return std::nullopt;
    }
    const auto shape = [&] {
        return UsageError("\"" + std::string(field) +
                          "\" is no evolution field: evo1 … evo7, or evoN.method, evoN.param, "
                          "evoN.target");
    };
    // One digit from 1 to kEvolutionEntries is allowed: with seven entries evo0 and evo8 stop
    // here. evo12 passes as entry 1 and is refused further down, since its part "2" matches none.
    if (equals == std::string_view::npos || field.size() < 4 || field[3] < '1' ||
        field[3] > '0' + kEvolutionEntries) {
        throw shape();
    }
    EvolutionAssignment a;
    a.entry = field[3] - '1';
    a.value = std::string(text.substr(equals + 1));
    const std::string_view part = field.substr(4);
    if (part.empty()) {
        a.part = EvolutionAssignment::Part::Whole;
    } else if (equalIgnoringAsciiCase(part, ".method")) {
        a.part = EvolutionAssignment::Part::Method;
    } else if (equalIgnoringAsciiCase(part, ".param")) {
        a.part = EvolutionAssignment::Part::Param;
    } else if (equalIgnoringAsciiCase(part, ".target")) {
        a.part = EvolutionAssignment::Part::Target;
    } else {
        throw shape();
    }
    return a;
}

namespace {

// Unwraps a checked parse result, or throws a Refusal with the field in front of the reason.
// Despite the name there is no fallback value.
template <typename T> T valueOr(const Checked<T>& checked, const std::string& field)
{
    if (!checked) {
        throw Refusal(field + ": " + checked.reason());
    }
    return *checked;
}

// Entries are numbered from 0 in the code and from 1 for users: (1, "param") gives evo2.param.
// Without a part the result is evo2, which is also the key of that entry's CSV cells.
std::string entryField(int entry, const char* part = nullptr)
{
    return "evo" + std::to_string(entry + 1) + (part != nullptr ? std::string(".") + part : "");
}

void checkEntries(const EvolutionRecord& before, const EvolutionRecord& after,
                  const EvolutionNames& names)
{
    for (std::size_t i = 0; i < after.entries.size(); ++i) {
        if (after.entries[i] == before.entries[i]) {
            continue; // what the file holds is kept, whatever it is
        }
        if (const auto why = evolutionEntryRefusal(after.entries[i], names)) {
            throw Refusal(entryField(static_cast<int>(i)) + ": " + *why);
        }
    }
}

// One word of an imported entry: an {"index","text"} object's index, a number, or a text read
// by `parse`.
template <typename Parse>
std::uint16_t importedWord(const Json& value, const std::string& field, Parse parse)
{
    // The index wins over the text, so editing only the text of an exported pair changes nothing.
    // An object without a whole-number index falls through to the last throw, even when it has a
    // text.
    if (value.is_object() && value.contains("index") && value["index"].is_number_integer()) {
        const auto index = value["index"].get<long long>();
        // Tested before narrowing: 65535 fits, while 65536 would become 0 in the cast.
        if (index < 0 || index > 0xFFFF) {
            throw Refusal(field + ": " + std::to_string(index) + " is not a stored number");
        }
        return static_cast<std::uint16_t>(index);
    }
    if (value.is_number_integer()) {
        // Wrapped as an object so that a bare number goes through the same range test; the
        // recursion is one level deep.
        return importedWord(Json{{"index", value}}, field, parse);
    }
    if (value.is_string()) {
        return parse(value.get<std::string>());
    }
    if (value.is_null()) {
        // importedEntry passes null for a part the entry lacks, so a missing param or target is
        // stored as 0.
        return 0;
    }
    throw Refusal(field + ": " + jsonText(value) + " is neither a number nor a text");
}

// Reads the words in the order method, param, target. A param given as text can only be understood
// once e.method is set, because the parsing lambda looks at it when called.
EvolutionEntry importedEntry(const Json& entry, int index, const EvolutionNames& names)
{
    if (!entry.is_object()) {
        throw Refusal(entryField(index) + ": " + jsonText(entry) + " is not an entry");
    }
    const auto word = [&](const char* part) { return entry.contains(part) ? entry[part] : Json(); };
    const Json method = word("method");
    // Without a method the whole entry is unused: a param or target given beside it is ignored,
    // not refused.
    if (method.is_null() || (method.is_string() && method.get<std::string>().empty())) {
        return {}; // an unused entry: the CSV's three empty cells
    }
    EvolutionEntry e;
    e.method = importedWord(method, entryField(index, "method"), [&](const std::string& text) {
        const auto number = parseEvolutionMethod(text);
        if (!number) {
            throw Refusal(entryField(index, "method") + ": \"" + text + "\" is no method");
        }
        return static_cast<std::uint16_t>(*number);
    });
    e.parameter =
        importedWord(word("param"), entryField(index, "param"), [&](const std::string& text) {
            return valueOr(parseEvolutionParameter(e.method, text, names),
                           entryField(index, "param"));
        });
    e.target =
        importedWord(word("target"), entryField(index, "target"), [&](const std::string& text) {
            return valueOr(parseEvolutionTarget(text, names), entryField(index, "target"));
        });
    return e;
}

std::string wordText(const EvolutionEntry& e, int part, const EvolutionNames& names)
{
    if (e.empty()) {
        return "none"; // an unused entry
    }
    switch (part) {
    case 0:
        return evolutionMethodName(e.method);
    case 1:
        return formatEvolutionParameter(e.method, e.parameter, names);
    default:
        return formatEvolutionTarget(e.target, names);
    }
}

} // namespace

// Works on its own copy, so a throw leaves the caller's record as it was. Values are applied in
// the order given, and a param is read by the method the entry has at that moment: evo1.method has
// to come before evo1.param when both change.
EvolutionRecord withEvolutionValues(EvolutionRecord record,
                                    const std::vector<EvolutionAssignment>& values,
                                    const EvolutionNames& names)
{
    const EvolutionRecord before = record;
    for (const EvolutionAssignment& a : values) {
        EvolutionEntry& e = record.entries[static_cast<std::size_t>(a.entry)];
        switch (a.part) {
        case EvolutionAssignment::Part::Whole:
            e = valueOr(parseEvolution(a.value, names), entryField(a.entry));
            break;
        case EvolutionAssignment::Part::Method: {
            const auto method = parseEvolutionMethod(a.value);
            if (!method) {
                throw Refusal(entryField(a.entry, "method") + ": \"" + a.value + "\" is no method");
            }
            e.method = static_cast<std::uint16_t>(*method);
            // Clearing the method alone would leave the old param and target behind. Later values
            // in the list then apply to the cleared entry.
            if (e.method == 0) {
                e = {}; // an unused entry is all zero
            }
            break;
        }
        case EvolutionAssignment::Part::Param:
            e.parameter = valueOr(parseEvolutionParameter(e.method, a.value, names),
                                  entryField(a.entry, "param"));
            break;
        case EvolutionAssignment::Part::Target:
            e.target = valueOr(parseEvolutionTarget(a.value, names), entryField(a.entry, "target"));
            break;
        }
    }
    // Checked once at the end: between evo1.method and evo1.param the entry may hold words that do
    // not belong together.
    checkEntries(before, record, names);
    return record;
}

EvolutionRecord importedEvolutions(const Json& given, EvolutionRecord record,
                                   const EvolutionNames& names)
{
    const EvolutionRecord before = record;
    if (given.is_array()) {
        if (given.size() != static_cast<std::size_t>(kEvolutionEntries)) {
            throw Refusal("evolutions: " + std::to_string(given.size()) +
                          " entries; the export has all seven, unused ones included");
        }
        for (int i = 0; i < kEvolutionEntries; ++i) {
            record.entries[static_cast<std::size_t>(i)] =
                importedEntry(given[static_cast<std::size_t>(i)], i, names);
        }
    } else if (given.is_object()) {
        // The CSV's cells: an entry without a column keeps what the file holds, and so does a
        // part of a used entry whose column is missing (a sheet of evo1.param alone changes
        // only the parameter).
        for (int i = 0; i < kEvolutionEntries; ++i) {
            const std::string key = entryField(i);
            if (!given.contains(key)) {
                continue;
            }
            Json cells = given[key];
            const EvolutionEntry& now = record.entries[static_cast<std::size_t>(i)];
            // An unused entry is not filled in: its method would arrive as the number 0, which
            // importedEntry takes for a given method, and a lone param would then be stored. Left
            // alone, cells without a method keep the entry unused.
            if (cells.is_object() && !now.empty()) {
                const std::pair<const char*, std::uint16_t> parts[] = {
                    {"method", now.method}, {"param", now.parameter}, {"target", now.target}};
                for (const auto& [part, word] : parts) {
                    // A blank cell counts as present, so a blank evo1.method clears the entry
                    // while a missing column keeps its method.
                    if (!cells.contains(part)) {
                        cells[part] = word;
                    }
                }
            }
            record.entries[static_cast<std::size_t>(i)] = importedEntry(cells, i, names);
        }
    } else {
        throw Refusal("evolutions: " + jsonText(given) + " is not a list of entries");
    }
    checkEntries(before, record, names);
    return record;
}

const EvolutionRecord& evolutionRecordAt(const EvolutionArchive& archive, const Game& game,
                                         int position)
{
    // The archive is indexed by record number, not by list position, so recordOf has to translate
    // first. The reference returned points into the archive and lasts only as long as it does.
    const auto record = static_cast<std::size_t>(recordOf(position, game));
    if (record >= archive.records.size()) {
        throw Refusal(nameOf(position, game) + ": the evolution file has no record " +
                      std::to_string(record));
    }
    return archive.records[record];
}

EvolutionArchive evolutionArchiveForEdit(const SpeciesSource& source)
{
    std::string why;
    auto archive = evolutionArchiveOf(source, &why);
    if (!archive) {
        throw Refusal("no evolution data: " + why + ". Nothing was written.");
    }
    return std::move(*archive);
}

EvolutionPlan planEvolutions(const EvolutionArchive& archive, const Game& game,
                             const std::vector<std::pair<int, EvolutionRecord>>& edited)
{
    const EvolutionNames names = evolutionNamesOf(game);
    EvolutionPlan plan;
    plan.save.confirmed = archive.file.confirmed;
    plan.save.path = archive.file.path;
    plan.save.file = archive.file.file;
    for (const auto& [position, after] : edited) {
        const auto record = static_cast<std::size_t>(recordOf(position, game));
        const RecordBytes bytes = encodeEvolutions(after);
        // The encoded bytes decide what counts as a change, so an edit that ends where it began is
        // not written. Bytes, offsets and records share one index, and .at() throws for a record
        // past the end.
        if (bytes == archive.bytes.at(record)) {
            continue;
        }
        const std::string name = nameOf(position, game);
        plan.save.records.push_back(PlannedEvolution{
            name + " (evolutions)", archive.offsets.at(record), archive.bytes[record], bytes});
        const auto lines = evolutionChangeLines(name, archive.records[record], after, names);
        plan.lines.insert(plan.lines.end(), lines.begin(), lines.end());
        plan.positions.push_back(position);
    }
    return plan;
}

EvolutionPlan plannedImportEvolutions(const SpeciesSource& source, const ImportEdits& edits)
{
    if (edits.evolutions.empty()) {
        return {};
    }
    std::string why;
    const auto archive = evolutionArchiveOf(source, &why);
    if (!archive) {
        EvolutionPlan none;
        // A note instead of a throw, so the caller can still go ahead with the rest of the import.
        none.note = "the input's evolutions were not imported: " + why;
        return none;
    }
    return plannedImportEvolutions(*archive, *source.listsGame(), edits);
}

EvolutionPlan plannedImportEvolutions(const EvolutionArchive& archive, const Game& game,
                                      const ImportEdits& edits)
{
    if (edits.evolutions.empty()) {
        return {};
    }
    const EvolutionNames names = evolutionNamesOf(game);
    std::vector<std::pair<int, EvolutionRecord>> edited;
    std::string refused;
    for (const auto& [position, given] : edits.evolutions) {
        // Each entry is tried even after one has failed, and the reasons are joined with
        // semicolons. Only Refusal is collected; other exceptions leave at once.
        try {
            edited.emplace_back(
                position,
                importedEvolutions(given, evolutionRecordAt(archive, game, position), names));
        } catch (const Refusal& refusal) {
            refused += std::string(refused.empty() ? "" : "; ") + nameOf(position, game) + ": " +
                       refusal.what();
        }
    }
    // `edited` lacks the refused positions, so planning from it would save just part of the
    // import.
    if (!refused.empty()) {
        refuseImportedValues(std::move(refused));
    }
    return planEvolutions(archive, game, edited);
}

// Removes what it returns, so later readers of the species do not meet these keys. When
// "evolutions" is there, evoN keys beside it stay where they are. A null under it still counts as
// given, and importedEvolutions refuses it.
std::optional<Json> takeEvolutionInput(Json& species)
{
    if (species.contains("evolutions")) {
        Json given = std::move(species["evolutions"]);
        species.erase("evolutions");
        return given;
    }
    Json cells = Json::object();
    for (int i = 0; i < kEvolutionEntries; ++i) {
        const std::string key = entryField(i);
        if (species.contains(key)) {
            cells[key] = std::move(species[key]);
            species.erase(key);
        }
    }
    return cells.empty() ? std::nullopt : std::optional<Json>(std::move(cells));
}

std::vector<std::string> evolutionChangeLines(const std::string& species,
                                              const EvolutionRecord& before,
                                              const EvolutionRecord& after,
                                              const EvolutionNames& names)
{
    static constexpr const char* kParts[] = {"method", "param", "target"};
    std::vector<std::string> lines;
    for (int i = 0; i < kEvolutionEntries; ++i) {
        const EvolutionEntry& b = before.entries[static_cast<std::size_t>(i)];
        const EvolutionEntry& a = after.entries[static_cast<std::size_t>(i)];
        // One index serves these arrays, kParts and the cases in wordText, so all of them must
        // keep the order method, param, target.
        const std::uint16_t bw[] = {b.method, b.parameter, b.target};
        const std::uint16_t aw[] = {a.method, a.parameter, a.target};
        for (int part = 0; part < 3; ++part) {
            // Raw numbers are compared, then each side is shown by its own method. If the method
            // changes and the param stays 5, only the method gets a line, even where the 5 now
            // reads differently.
            if (bw[part] != aw[part]) {
                lines.push_back(species + ": " + entryField(i, kParts[part]) + ": " +
                                wordText(b, part, names) + " \u2192 " + wordText(a, part, names));
            }
        }
    }
    return lines;
}

} // namespace morvane::cli
