// Evolution families, found from the game's own evolution records (never from a built-in list):
// what a species evolves from and into, the family as a tree with its branches, and the
// records of a family, form records included, for edits that apply to a whole family.
// `records` is the evolution archive decoded, index = species record.
#pragma once

#include "EvolutionRecord.h"
#include "Games.h"

#include <span>
#include <vector>

namespace morvane {

// The national dex number of a record of the game: a species record 1-493 its own number, a
// form record its species' number (Wormadam (Sandy), record 499: 413); 0 for record 0, the
// egg records and a record the game's species list does not have.
int nationalDexOfRecord(const Game& game, int record);

// One entry that makes one species of another.
struct EvolutionLink
{
    int from;  // the record holding the entry
    int entry; // 0-6
    int to;    // the species it evolves into

    bool operator==(const EvolutionLink&) const = default;
};

// Every entry of every record that evolves into `species`, in record order, then entry order.
std::vector<EvolutionLink> evolvesFrom(std::span<const EvolutionRecord> records, int species);
// The entries of one record that make a species (EvolutionRecord.h: evolutionTarget).
std::vector<EvolutionLink> evolvesInto(std::span<const EvolutionRecord> records, int record);

struct FamilyNode
{
    int record = 0;
    // The entries of the parent's record that lead here: one, or more when several ways make
    // the same species (Burmy's and Wurmple's branches each have one). Empty at the root.
    std::vector<int> entries;
    // The species this one evolves into, in the order of their first entry.
    std::vector<FamilyNode> children;
    // The species appears above on its own branch (a loop in the records): not followed again.
    bool repeated = false;

    bool operator==(const FamilyNode&) const = default;
};

// The family of a record as a tree: its root is found by going back through what each species
// evolves from (the first record, when a hack gives several), and each species branches into
// everything its record makes. A record nothing evolves from and that makes nothing is a tree
// of one. For a form record, ask for its species (nationalDexOfRecord).
FamilyNode familyTree(std::span<const EvolutionRecord> records, int record);

// Every record of the record's family, in record order: everything connected to it by an
// evolution either way, and the form records of each member (the same national dex number:
// Burmy's family holds Wormadam's Sandy and Trash records). Records past the evolution
// archive's end are not taken.
std::vector<int> familyMembers(std::span<const EvolutionRecord> records, const Game& game,
                               int record);

// The species list positions of `positions` and of every species of their families, with the
// form records of each member, in list order without repeats: what an edit of a whole family
// changes. A position whose record has no national dex number stands alone.
std::vector<int> familyPositions(std::span<const EvolutionRecord> records, const Game& game,
                                 const std::vector<int>& positions);

// The records of the game that share this record's national dex number (the record itself
// among them, when the game's list has it), in record order.
std::vector<int> recordsOfSameSpecies(const Game& game, int record);

} // namespace morvane
