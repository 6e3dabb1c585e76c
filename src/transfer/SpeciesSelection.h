// The species a command addresses: one SPECIES (a list position, a name, dex:N or #N), or for
// `set` a selection of many (all, ranges, lists, and --where filters on their values).
#pragma once

#include "FieldTable.h"
#include "Games.h"
#include "RecordCodec.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

// A position in the game's species list (0-497 in Diamond/Pearl, 0-504 in the later games), a
// name of that list (ASCII case ignored) or its usual spelling for a form ("Giratina-Origin"
// for "Giratina (Origin)"), or dex:N / #N, a national dex number. A species with forms named
// alone ("Deoxys", dex:386) is its first form; for a name, `notes` (when given) gets a line
// saying so. Throws Refusal for anything else, suggesting the closest name of the list when
// one is close ("no species 'Charizrd'; did you mean Charizard?").
int positionOf(const std::string& species, const Game& game,
               std::vector<std::string>* notes = nullptr);
std::string nameOf(int position, const Game& game);
// The species record the list entry at `position` edits.
int recordOf(int position, const Game& game);

// The list positions a selection names, in list order without repeats: comma-separated items,
// each `all`, a SPECIES as above, a range of list positions `A-B`, or a range of dex numbers
// `dex:A-B` (`#A-B`). Throws Refusal for an unknown name or a range that is empty, reversed
// or reaches outside the list.
std::vector<int> selectedPositions(const std::string& selection, const Game& game,
                                   std::vector<std::string>* notes = nullptr);

// The keys --where takes, each followed by `after`: "type, ability, eggGroup or growthRate".
std::string whereKeyList(std::string_view after = {});

// One --where KEY=VALUE: the fields it looks at (either of the pair for types, abilities and
// egg groups) and the list entry they must show.
struct WhereFilter
{
    std::vector<FieldId> fields;
    int entry;
};

// Throws UsageError for a KEY other than those of whereKeyList() (ASCII case ignored), Refusal
// for a VALUE that is no entry of the key's list (its text or index).
WhereFilter whereFilter(const std::string& text, const Game& game);

// Whether the record passes every filter.
bool passes(const SpeciesRecord& record, const std::vector<WhereFilter>& filters);

} // namespace morvane::cli
