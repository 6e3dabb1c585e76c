/*
 * Judges evolution entries in two separate ways. One entry by itself is refused, with a sentence
 * giving the reason, when its words do not fit its method; a whole record is scanned for entries
 * that are usable but look like slips. The refusal looks at the target before the parameter, so an
 * entry wrong in both reports its target. The warnings need the whole decoded archive, because a
 * loop can run through the records of other species. Nothing here changes an entry or keeps state
 * between calls.
 */
#include "EvolutionChecks.h"

#include "EvolutionFamily.h"
#include "EvolutionMethods.h"
#include "EvolutionText.h"

#include <algorithm>
#include <deque>

namespace morvane {
namespace {

constexpr int kLastLevel = 100;
constexpr int kLastBeauty = 255; // the condition is one byte

std::string entryWord(int entry)
{
    // Entries are indexed from 0 but shown from 1: index 0 reads "Entry 1".
    return "Entry " + std::to_string(entry + 1);
}

std::string speciesText(int record, const EvolutionNames& names)
{
    return formatEvolutionTarget(record, names);
}

// The method decides which rule applies to the parameter word. A number without a method would
// count as None and pass, so the caller sorts those out first.
std::optional<std::string> parameterRefusal(const EvolutionEntry& entry,
                                            const EvolutionNames& names)
{
    const int p = entry.parameter;
    const std::string game(names.game().name);
    switch (evolutionParameter(entry.method)) {
    case EvolutionParameter::None:
        break;
    case EvolutionParameter::Level:
        if (p < 1 || p > kLastLevel) {
            return "Level " + std::to_string(p) + " is outside 1-100.";
        }
        break;
    case EvolutionParameter::Beauty:
        // The word is unsigned, so only the upper end needs a test: 0 and 255 pass, 256 is
        // refused.
        if (p > kLastBeauty) {
            return "A beauty value goes up to 255, not " + std::to_string(p) + ".";
        }
        break;
    case EvolutionParameter::Item:
        // The name is empty for item 0, for a number past the list's end and for an unused slot,
        // so this one test refuses all three.
        if (names.item(p).empty()) {
            return game + " has no item " + std::to_string(p) + ".";
        }
        break;
    case EvolutionParameter::Move:
        // Without a list of the game's move names, the moves every game has.
        if (p < 1 || p > kLastMove || (names.hasMoveNames() && names.move(p).empty())) {
            return game + " has no move " + std::to_string(p) + ".";
        }
        break;
    case EvolutionParameter::Species:
        // Only records 1-493 are given names, so 0, egg records and form records are refused here.
        if (names.species(p).empty()) {
            return game + " has no species " + std::to_string(p) +
                   " (a species is a record 1-493).";
        }
        break;
    }
    return std::nullopt;
}

// The species the walk from `start` through the records' evolutions reaches `goal` by, start
// and goal included; empty when it never does.
std::vector<int> pathBetween(std::span<const EvolutionRecord> records, int start, int goal)
{
    const int count = static_cast<int>(records.size());
    // Does two jobs: -1 marks a record not reached yet, any other value is the record it was
    // reached from.
    std::vector<int> cameFrom(records.size(), -1);
    std::deque<int> waiting;
    auto reached = [&](int r) {
        std::vector<int> path{r};
        // Follows the back links from the goal, then turns the result round. The start is the one
        // record that points to itself, and the chain of back links ends there.
        while (path.back() != start) {
            path.push_back(cameFrom[static_cast<std::size_t>(path.back())]);
        }
        std::reverse(path.begin(), path.end());
        return path;
    };
    // A target can be a valid species and still lie past the end of a short archive.
    if (start < 0 || start >= count) {
        return {};
    }
    cameFrom[static_cast<std::size_t>(start)] = start;
    waiting.push_back(start);
    while (!waiting.empty()) {
        const int r = waiting.front();
        waiting.pop_front();
        // Tested when a record is taken out, so a start equal to the goal gives a path of one.
        // Records come out in order of distance, which makes the path found a shortest one.
        if (r == goal) {
            return reached(r);
        }
        for (const EvolutionLink& link : evolvesInto(records, r)) {
            // Marking a record as it is queued lets it in only once, so the search ends even when
            // the records hold a loop that misses the goal. A link's target is at least 1, so only
            // the upper bound is checked.
            if (link.to < count && cameFrom[static_cast<std::size_t>(link.to)] < 0) {
                cameFrom[static_cast<std::size_t>(link.to)] = r;
                waiting.push_back(link.to);
            }
        }
    }
    return {};
}

} // namespace

std::optional<std::string> evolutionEntryRefusal(const EvolutionEntry& entry,
                                                 const EvolutionNames& names)
{
    if (entry.method == 0) {
        if (entry.empty()) {
            return std::nullopt;
        }
        return std::string("An entry without a method holds no parameter or target: clear it "
                           "with \"none\".");
    }
    // Has to come before the target check: an entry with method 30 and target 600 is kept as read,
    // not refused for its target.
    if (!findEvolutionMethod(entry.method)) {
        return std::nullopt;
    }
    if (entry.target < 1 || entry.target > kLastEvolutionTarget) {
        return "The target must be a species 1-493 (never an egg or a form record), not " +
               std::to_string(entry.target) + ".";
    }
    return parameterRefusal(entry, names);
}

std::vector<EvolutionWarning> evolutionWarnings(std::span<const EvolutionRecord> records,
                                                int record, const EvolutionNames& names)
{
    std::vector<EvolutionWarning> warnings;
    if (record < 0 || record >= static_cast<int>(records.size())) {
        return warnings;
    }
    const auto& entries = records[static_cast<std::size_t>(record)].entries;
    // For a form record this is its species' number, so the messages can name it; 0 means there is
    // no species to name and the record number is shown.
    const int self = nationalDexOfRecord(names.game(), record);
    const std::string selfName =
        self != 0 ? speciesText(self, names) : "record " + std::to_string(record);
    int gapStart = -1;
    for (int i = 0; i < kEvolutionEntries; ++i) {
        const EvolutionEntry& entry = entries[static_cast<std::size_t>(i)];
        if (entry.method == 0) {
            if (gapStart < 0) {
                gapStart = i;
            }
            continue;
        }
        // Reported only once a used entry follows, so unused entries at the end of a record give
        // no warning. With entries 2-4 unused, gapStart is 1 and i is 4: i is also the shown
        // number of the last unused entry, giving "Entries 2-4 are unused before entry 5".
        if (gapStart >= 0) {
            const std::string which =
                gapStart + 1 == i
                    ? entryWord(gapStart) + " is"
                    : "Entries " + std::to_string(gapStart + 1) + "-" + std::to_string(i) + " are";
            warnings.push_back({EvolutionWarningKind::Gap, gapStart,
                                which + " unused before entry " + std::to_string(i + 1) +
                                    ": the game still checks every entry."});
            // Lets a second gap further down get its own warning.
            gapStart = -1;
        }
        const auto target = evolutionTarget(entry);
        if (!target) {
            continue;
        }
        // Comparing with the national number also catches a form record whose target is its own
        // species, such as record 499 with target 413.
        if (*target == self || *target == record) {
            warnings.push_back({EvolutionWarningKind::IntoItself, i,
                                entryWord(i) + " evolves " + selfName + " into itself."});
            // Without this, the path search would start at its own goal and report the same entry
            // again as a loop.
            continue;
        }
        // Searches from the target back to this record. If 1 makes 2, 2 makes 3 and 3 makes 1, the
        // entry in record 1 yields the path 2, 3, 1, and the chain shown is 1, 2, 3, 1.
        const std::vector<int> loop = pathBetween(records, *target, record);
        if (!loop.empty()) {
            std::string chain = selfName;
            for (const int species : loop) {
                chain += " \u2192 " + speciesText(species, names);
            }
            warnings.push_back({EvolutionWarningKind::Loop, i,
                                entryWord(i) + " closes a loop in the family: " + chain + "."});
        }
    }
    return warnings;
}

} // namespace morvane
