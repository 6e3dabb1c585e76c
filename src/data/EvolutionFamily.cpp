/*
 * Works out families from the decoded evolution records. Links are read from the entries through
 * evolutionTarget, so unused entries and targets outside 1-493 take no part. The tree climbs
 * backwards to a root and then grows down along the links, while the member list spreads both ways
 * and across records that share a national dex number. Records can hold loops, so each of these
 * walks remembers where it has been.
 */
#include "EvolutionFamily.h"

#include <algorithm>
#include <deque>
#include <set>

namespace morvane {
namespace {

int size(std::span<const EvolutionRecord> records)
{
    return static_cast<int>(records.size());
}

// Builds the subtree depth first. `branch` holds the records from the root down to this one's
// parent, and is the same again when the call returns.
FamilyNode grow(std::span<const EvolutionRecord> records, int record, std::vector<int>& branch)
{
    FamilyNode node;
    node.record = record;
    // Only the ancestors are compared, so a species reached by two different branches appears in
    // both, unmarked. If 1 makes 2 and 2 makes 1, the tree from 1 is 1, 2, then 1 again as a
    // repeated leaf.
    if (std::find(branch.begin(), branch.end(), record) != branch.end()) {
        node.repeated = true;
        return node;
    }
    branch.push_back(record);
    std::vector<std::pair<int, std::vector<int>>> targets; // species, entries leading there
    for (const EvolutionLink& link : evolvesInto(records, record)) {
        // Groups the entries by species while keeping the order of first appearance: entries 0, 1,
        // 2 leading to 5, 6, 5 become 5 with {0, 2} and 6 with {1}.
        auto found = std::find_if(targets.begin(), targets.end(),
                                  [&](const auto& t) { return t.first == link.to; });
        if (found == targets.end()) {
            targets.push_back({link.to, {}});
            // Adding an element can move the vector's storage, so the iterator is taken afresh.
            found = targets.end() - 1;
        }
        found->second.push_back(link.entry);
    }
    for (auto& [species, entries] : targets) {
        FamilyNode child = grow(records, species, branch);
        // These entries belong to the parent's record, so the parent fills them in after the child
        // is built, for a repeated child as well.
        child.entries = std::move(entries);
        node.children.push_back(std::move(child));
    }
    // Takes this record off again so that its siblings do not see it as an ancestor.
    branch.pop_back();
    return node;
}

// The first record, in record order, with an entry that makes `species`; -1 when none has.
// What the climb to a family's root asks at each step: one pass that stops at the first, with
// nothing gathered (evolvesFrom collects every link of every record, and a tree of every species
// asked that of each record again and again).
int firstSourceOf(std::span<const EvolutionRecord> records, int species)
{
    // Only a species record is a target: no record makes any other.
    if (species < 1 || species > kLastEvolutionTarget) {
        return -1;
    }
    for (int r = 0; r < size(records); ++r) {
        for (const EvolutionEntry& entry : records[static_cast<std::size_t>(r)].entries) {
            // An entry that makes nothing gives an empty optional, which equals no number.
            if (evolutionTarget(entry) == species) {
                return r;
            }
        }
    }
    return -1;
}

} // namespace

int nationalDexOfRecord(const Game& game, int record)
{
    if (record >= 1 && record <= kLastEvolutionTarget) {
        return record;
    }
    // Only records outside 1-493 get here; nationalDex goes by list position, so the record's
    // position is found first.
    for (std::size_t p = 0; p < game.species.size(); ++p) {
        if (game.species[p].record == record) {
            return nationalDex(game, static_cast<int>(p));
        }
    }
    return 0;
}

std::vector<int> recordsOfSameSpecies(const Game& game, int record)
{
    const int dex = nationalDexOfRecord(game, record);
    std::vector<int> same;
    // Without a national dex number the loop does not run, so such a record is grouped with
    // nothing.
    for (std::size_t p = 0; p < game.species.size() && dex != 0; ++p) {
        if (nationalDex(game, static_cast<int>(p)) == dex) {
            same.push_back(game.species[p].record);
        }
    }
    std::sort(same.begin(), same.end());
    return same;
}

std::vector<EvolutionLink> evolvesInto(std::span<const EvolutionRecord> records, int record)
{
    std::vector<EvolutionLink> links;
    // Lets callers ask about a record past the archive's end. The tree relies on it: such a
    // species becomes a leaf.
    if (record < 0 || record >= size(records)) {
        return links;
    }
    const auto& entries = records[static_cast<std::size_t>(record)].entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const auto target = evolutionTarget(entries[i])) {
            links.push_back({record, static_cast<int>(i), *target});
        }
    }
    return links;
}

std::vector<EvolutionLink> evolvesFrom(std::span<const EvolutionRecord> records, int species)
{
    std::vector<EvolutionLink> links;
    for (int r = 0; r < size(records); ++r) {
        for (const EvolutionLink& link : evolvesInto(records, r)) {
            if (link.to == species) {
                links.push_back(link);
            }
        }
    }
    return links;
}

FamilyNode familyTree(std::span<const EvolutionRecord> records, int record)
{
    // Holds the starting record too, so a loop ends the climb. If 1 makes 2 and 2 makes 1, asking
    // for 1 climbs to 2, finds 1 again and stops with 2 as the root. Every step goes back along a
    // link, so the root still leads down to the record asked for.
    std::vector<int> climbed{record};
    int root = record;
    for (;;) {
        const int from = firstSourceOf(records, root);
        if (from < 0 || std::find(climbed.begin(), climbed.end(), from) != climbed.end()) {
            break;
        }
        root = from;
        climbed.push_back(root);
    }
    std::vector<int> branch;
    return grow(records, root, branch);
}

std::vector<int> familyMembers(std::span<const EvolutionRecord> records, const Game& game,
                               int record)
{
    if (record < 0 || record >= size(records)) {
        return {};
    }
    // What each record evolves from, found once for the whole walk.
    std::vector<std::vector<int>> sources(records.size());
    for (int r = 0; r < size(records); ++r) {
        for (const EvolutionLink& link : evolvesInto(records, r)) {
            if (link.to < size(records)) {
                sources[static_cast<std::size_t>(link.to)].push_back(r);
            }
        }
    }
    std::vector<bool> seen(records.size(), false);
    std::deque<int> waiting{record};
    seen[static_cast<std::size_t>(record)] = true;
    // Queues a record at most once. The range test matters for form records, which come from the
    // game's list and may lie past the archive's end.
    auto visit = [&](int r) {
        if (r >= 0 && r < size(records) && !seen[static_cast<std::size_t>(r)]) {
            seen[static_cast<std::size_t>(r)] = true;
            waiting.push_back(r);
        }
    };
    while (!waiting.empty()) {
        const int r = waiting.front();
        waiting.pop_front();
        for (const EvolutionLink& link : evolvesInto(records, r)) {
            visit(link.to);
        }
        for (const int source : sources[static_cast<std::size_t>(r)]) {
            visit(source);
        }
        // No entry can target a form record, so one with no link into the family would be left out
        // without this step. Once queued, its own entries widen the family too.
        for (const int form : recordsOfSameSpecies(game, r)) {
            visit(form);
        }
    }
    std::vector<int> members;
    // Reading the marks in index order gives record order without a sort.
    for (int r = 0; r < size(records); ++r) {
        if (seen[static_cast<std::size_t>(r)]) {
            members.push_back(r);
        }
    }
    return members;
}

std::vector<int> familyPositions(std::span<const EvolutionRecord> records, const Game& game,
                                 const std::vector<int>& positions)
{
    // Gathers records, not positions, so families that overlap are merged.
    std::set<int> wanted;
    for (const int position : positions) {
        // Each position must be a valid index into the game's species list; it is not checked
        // here.
        const int record = game.species[static_cast<std::size_t>(position)].record;
        const int dex = nationalDexOfRecord(game, record);
        // The walk starts from the species record even when the position holds a form. A record
        // without a number skips the walk and stands alone.
        const std::vector<int> members =
            dex == 0 ? std::vector<int>{record} : familyMembers(records, game, dex);
        wanted.insert(members.begin(), members.end());
        // The family may lack the record itself when it lies past the archive's end; the position
        // asked for must still be in the result.
        wanted.insert(record);
    }
    std::vector<int> result;
    for (std::size_t p = 0; p < game.species.size(); ++p) {
        if (wanted.count(game.species[p].record) > 0) {
            result.push_back(static_cast<int>(p));
        }
    }
    return result;
}

} // namespace morvane
