/*
 * Turns evolution records into the JSON, CSV cells and console text of the command line, and maps
 * list positions to whole families. A record number indexes the span of records directly, while a
 * position indexes the game's species list, and only familyPositions converts between the two. The
 * formatters take records already read and the names built from a game, so callers obtain those
 * first. Console text names a species through the species list, so that forms stay distinct, and
 * the wording of a single evolution comes from formatEvolution throughout.
 */
#include "CliEvolutions.h"

#include "CliErrors.h"
#include "EvolutionChecks.h"
#include "EvolutionFamily.h"
#include "EvolutionMethods.h"
#include "EvolutionSource.h"
#include "EvolutionText.h"
#include "ValueLists.h"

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

// Decides the shape of "param" in the JSON: true gives an index with its text, false a bare
// number.
bool namesSomething(EvolutionParameter kind)
{
    return kind == EvolutionParameter::Item || kind == EvolutionParameter::Move ||
           kind == EvolutionParameter::Species;
}

// The species list's name of a record, forms included ("Wormadam (Sandy)").
std::string nameOfRecord(int record, const EvolutionNames& names)
{
    // The first list entry with this record wins. A record the list does not hold still gets a
    // name, from the evolution target formatter.
    for (const SpeciesListEntry& entry : names.game().species) {
        if (entry.record == record) {
            return std::string(entry.name);
        }
    }
    return formatEvolutionTarget(record, names);
}

// Writes the descendants of `node` depth first, one line per child, and not the node itself, so
// the caller prints the root. Children of the root (depth 0) are indented by two spaces, their own
// children by four.
void appendNode(std::string& out, const FamilyNode& node, std::span<const EvolutionRecord> records,
                const EvolutionNames& names, int depth)
{
    for (const FamilyNode& child : node.children) {
        std::string ways;
        // The entry numbers belong to the parent's record, since that is the species that evolves.
        // Several ways to reach the same child share one line, joined by "; ".
        for (const int entry : child.entries) {
            const EvolutionEntry& e = records[static_cast<std::size_t>(node.record)]
                                          .entries[static_cast<std::size_t>(entry)];
            if (!ways.empty()) {
                ways += "; ";
            }
            ways += formatEvolution(e, names);
        }
        out += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + ways;
        if (child.repeated) {
            out += " (shown above: the family loops)";
        }
        out += "\n";
        // A repeated child gets its line but is not descended into, so a family that loops back on
        // itself is not printed again below it.
        if (!child.repeated) {
            appendNode(out, child, records, names, depth + 1);
        }
    }
}

} // namespace

std::optional<std::vector<EvolutionRecord>> evolutionRecordsIfAny(const SpeciesSource& source,
                                                                  std::string* why)
{
    return evolutionRecordsOf(source, why);
}

std::vector<EvolutionRecord> readEvolutionRecords(const SpeciesSource& source)
{
    std::string why;
    auto records = evolutionRecordsIfAny(source, &why);
    if (!records) {
        // The optional variant reports its reason as text; here that reason becomes the message of
        // the refusal.
        throw Refusal("no evolution data: " + why);
    }
    return std::move(*records);
}

EvolutionNames evolutionNamesOf(const Game& game)
{
    return EvolutionNames(game, game.moves);
}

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

Json evolutionCsvColumns(const EvolutionRecord& record, const EvolutionNames& names)
{
    Json columns = Json::object();
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        const EvolutionEntry& e = record.entries[i];
        Json cells = Json::object();
        // An unused slot still writes its three keys, as nulls, so a record yields the same
        // columns however many of its slots are used.
        if (e.empty()) {
            cells["method"] = nullptr;
            cells["param"] = nullptr;
            cells["target"] = nullptr;
        } else {
            cells["method"] = evolutionMethodName(e.method);
            cells["param"] = formatEvolutionParameter(e.method, e.parameter, names);
            cells["target"] = formatEvolutionTarget(e.target, names);
        }
        // Columns count from 1: slot 0 becomes "evo1".
        columns["evo" + std::to_string(i + 1)] = std::move(cells);
    }
    return columns;
}

std::string evolutionsText(std::span<const EvolutionRecord> records, int record,
                           const EvolutionNames& names)
{
    // Pads the label to 15 characters, so "Evolutions" (10) gets five spaces and an empty label
    // lines up a continuation row. A label longer than 15 would be cut.
    const auto row = [](std::string label, const std::string& value) {
        label.resize(15, ' ');
        return label + value + "\n";
    };
    std::string out;
    // A record outside the file produces a row saying so instead of an exception, and nothing
    // below is reached with an index out of range.
    if (record < 0 || static_cast<std::size_t>(record) >= records.size()) {
        return row("Evolutions",
                   "(the evolution file has no record " + std::to_string(record) + ")");
    }
    const EvolutionRecord& own = records[static_cast<std::size_t>(record)];
    bool any = false;
    for (std::size_t i = 0; i < own.entries.size(); ++i) {
        if (own.entries[i].empty()) {
            continue;
        }
        // The number is the slot, not a running count: with slots 1 and 3 used the rows read "1."
        // and "3.". The label appears on the first used slot only.
        out += row(any ? "" : "Evolutions",
                   std::to_string(i + 1) + ". " + formatEvolution(own.entries[i], names));
        any = true;
    }
    if (!any) {
        out += row("Evolutions", "(none)");
    }
    std::string from;
    // Each link names the pre-evolution and the slot in that record, so the way it happens is read
    // from the other species' entries, not from `own`.
    for (const EvolutionLink& link : evolvesFrom(records, record)) {
        if (!from.empty()) {
            from += ", ";
        }
        from += nameOfRecord(link.from, names) + " (" +
                formatEvolution(records[static_cast<std::size_t>(link.from)]
                                    .entries[static_cast<std::size_t>(link.entry)],
                                names) +
                ")";
    }
    out += row("Evolves from", from.empty() ? std::string("(nothing)") : from);
    for (const EvolutionWarning& warning : evolutionWarnings(records, record, names)) {
        out += row("Warning", warning.text);
    }
    return out;
}

std::string familyText(std::span<const EvolutionRecord> records, int record,
                       const EvolutionNames& names)
{
    // The tree starts at the root of the family, which need not be the record asked for.
    const FamilyNode root = familyTree(records, record);
    std::string out = nameOfRecord(root.record, names) + "\n";
    appendNode(out, root, records, names, 0);
    return out;
}

std::string machineCode(int machine)
{
    // Indexes the captions without a range check, so `machine` must be a valid flag.
    return std::string(ValueLists::machineCaptions()[static_cast<std::size_t>(machine)]);
}

std::string machineGapsText(const std::vector<MachineGap>& gaps, const Game& game)
{
    const EvolutionNames names = evolutionNamesOf(game);
    std::string out;
    for (const MachineGap& gap : gaps) {
        const auto move = static_cast<std::size_t>(gap.machine);
        // When the game's move list is too short for this machine, the line ends after the code,
        // without a move in brackets.
        out += nameOfRecord(gap.from, names) + " \u2192 " + nameOfRecord(gap.to, names) + ": " +
               machineCode(gap.machine) +
               (move < game.machineMoves.size() ? " (" + std::string(game.machineMoves[move]) + ")"
                                                : std::string()) +
               "\n";
    }
    return out;
}

std::vector<int> familyPositions(std::span<const EvolutionRecord> records, const Game& game,
                                 const std::vector<int>& positions)
{
    // Collects records rather than positions, so two requested members of one family add nothing
    // twice.
    std::set<int> wanted;
    for (const int position : positions) {
        const int record = game.species[static_cast<std::size_t>(position)].record;
        const int dex = nationalDexOfRecord(game, record);
        // A record without a national number (0) has no family to look up and stands alone.
        const std::vector<int> members =
            dex == 0 ? std::vector<int>{record} : familyMembers(records, game, dex);
        wanted.insert(members.begin(), members.end());
        // Keeps the requested record even if the family lookup does not return it.
        wanted.insert(record);
    }
    // Walking the list, not the set, gives list order: requests for positions 5 and 2 come back
    // with 2 first.
    std::vector<int> result;
    for (std::size_t p = 0; p < game.species.size(); ++p) {
        if (wanted.count(game.species[p].record) > 0) {
            result.push_back(static_cast<int>(p));
        }
    }
    return result;
}

} // namespace morvane::cli
