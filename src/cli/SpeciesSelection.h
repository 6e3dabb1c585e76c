// The species a command addresses: one SPECIES (a list position, a name, dex:N or #N), or for
// `set` a selection of many (all, ranges, lists, and --where filters on their values).
#pragma once

#include "FieldTable.h"
#include "RecordCodec.h"
#include "SpeciesTable.h"

#include <span>
#include <string>
#include <vector>

namespace morvane::cli {

// The entries of the open file's species list, in list order.
std::span<const SpeciesEntry> listEntries();

// A list position (0-497), a name (ASCII case ignored), or dex:N / #N, a national dex number
// (the first form of a species with several); throws Refusal for anything else.
int positionOf(const std::string& species);
std::string nameOf(int position);

// The list positions a selection names, in list order without repeats: comma-separated items,
// each `all`, a SPECIES as above, a range of list positions `A-B`, or a range of dex numbers
// `dex:A-B` (`#A-B`). Throws Refusal for an unknown name or a range that is empty, reversed
// or reaches outside the list.
std::vector<int> selectedPositions(const std::string& selection);

// One --where KEY=VALUE: the fields it looks at (either of the pair for types, abilities and
// egg groups) and the list entry they must show.
struct WhereFilter
{
    std::vector<FieldId> fields;
    int entry;
};

// Throws UsageError for a KEY other than type, ability, eggGroup or growthRate (ASCII case
// ignored), Refusal for a VALUE that is no entry of the key's list (its text or index).
WhereFilter whereFilter(const std::string& text);

// Whether the record passes every filter.
bool passes(const SpeciesRecord& record, const std::vector<WhereFilter>& filters);

} // namespace morvane::cli
