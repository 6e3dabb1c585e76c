/*
 * Turns evolution records into the text the command line prints; each public function returns a
 * finished string and prints nothing itself. Records are found by their index in the span, and
 * nameOfRecord supplies the names for all of these texts except a bare machine code. familyText
 * gets its tree from familyTree and lets appendNode walk it downwards, while machineGapsText joins
 * machineCode and the game's move name for each gap.
 */
#include "EvolutionTexts.h"

#include "EvolutionChecks.h"
#include "EvolutionFamily.h"
#include "EvolutionText.h"
#include "ValueLists.h"

namespace morvane::cli {
namespace {

// The species list's name of a record, forms included ("Wormadam (Sandy)").
std::string nameOfRecord(int record, const EvolutionNames& names)
{
    if (const std::string_view name = names.species(record); !name.empty()) {
        return std::string(name); // a species record 1-493 is its list entry's name
    }
    // A form has no name under its own record number, so the list is searched for the entry that
    // points at the record. A record found in neither place is named as an evolution target.
    for (const SpeciesListEntry& entry : names.game().species) {
        if (entry.record == record) {
            return std::string(entry.name);
        }
    }
    return formatEvolutionTarget(record, names);
}

// Prints the children of the node, not the node itself, so the caller writes the root's line. The
// indent is two spaces a level: 2 at depth 0, 4 at depth 1.
void appendNode(std::string& out, const FamilyNode& node, std::span<const EvolutionRecord> records,
                const EvolutionNames& names, int depth)
{
    for (const FamilyNode& child : node.children) {
        std::string ways;
        // The child's entries are positions in the parent's record, so each way is read from
        // node.record; several ways share one line, joined by "; ".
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
        // Not going below a repeated node is what ends the recursion when a family loops.
        if (!child.repeated) {
            appendNode(out, child, records, names, depth + 1);
        }
    }
}

} // namespace

std::string evolutionsText(std::span<const EvolutionRecord> records, int record,
                           const EvolutionNames& names)
{
    const auto row = [](std::string label, const std::string& value) {
        // Pads the label to 15 columns: "Evolutions" gets five spaces, and an empty label leaves
        // the column blank. A longer label would be cut.
        label.resize(15, ' ');
        return label + value + "\n";
    };
    std::string out;
    // The rest of the function indexes the records with this number, so one out of range ends here
    // with a single row.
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
        // The number is the slot's own, so with slots 1 and 3 used the rows read "1." and "3.".
        // Only the first row carries the label.
        out += row(any ? "" : "Evolutions",
                   std::to_string(i + 1) + ". " + formatEvolution(own.entries[i], names));
        any = true;
    }
    if (!any) {
        out += row("Evolutions", "(none)");
    }
    std::string from;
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
    const FamilyNode root = familyTree(records, record);
    std::string out = nameOfRecord(root.record, names) + "\n";
    appendNode(out, root, records, names, 0);
    return out;
}

std::string machineCode(int machine)
{
    // The flag indexes the captions unchecked, so it must lie in 0-99: 34 gives TM35 and 92 gives
    // HM01.
    return std::string(ValueLists::machineCaptions()[static_cast<std::size_t>(machine)]);
}

std::string machineGapsText(const std::vector<MachineGap>& gaps, const Game& game)
{
    const EvolutionNames names = evolutionNamesOf(game);
    std::string out;
    for (const MachineGap& gap : gaps) {
        // A flag beyond the game's move list leaves out the move in brackets; the line still names
        // the machine.
        const auto move = static_cast<std::size_t>(gap.machine);
        out += nameOfRecord(gap.from, names) + " \u2192 " + nameOfRecord(gap.to, names) + ": " +
               machineCode(gap.machine) +
               (move < game.machineMoves.size() ? " (" + std::string(game.machineMoves[move]) + ")"
                                                : std::string()) +
               "\n";
    }
    return out;
}

} // namespace morvane::cli
