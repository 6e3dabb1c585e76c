// What differs between two versions of a species' record, field by field: the lines `set` and
// `import` print for what they change and `diff` for what two files hold differently.
#pragma once

#include "FieldTable.h"
#include "Games.h"
#include "RecordCodec.h"

#include <cstddef>
#include <string>
#include <vector>

namespace morvane::cli {

struct FieldChange
{
    int position;           // in the game's species list
    const FieldSpec* field; // nullptr: bits that no field owns (shown as bytes in hex)
    int from;               // the values as decoded (list index, steps, 0/1 …); 0 for bits
    int to;
    bool fromGenderless;
    bool toGenderless;
    std::string fromText; // as the window shows the value
    std::string toText;
};

// Every field whose stored bits differ between the two records, in field order, then the
// bits no field owns when they differ. Two values that show the same text (two unused item
// slots, "???") get their stored value beside it, so that no line reads "x → x".
std::vector<FieldChange> recordChanges(int position, const RecordBytes& before,
                                       const RecordBytes& after, const Game& game);

// "Pikachu: speed: 90 → 120"
std::string changeLine(const FieldChange& change, const Game& game);

// The name of the change's field as the command line names it ("speed", "type2"), "bytes"
// for the bits no field owns.
std::string changeFieldName(const FieldChange& change);

// "30 values changed in 12 species; 486 species unchanged"
std::string changeSummary(std::size_t values, std::size_t species, std::size_t listSize);
// The same with the level-up lists changed, each counted as a list beside the values:
// "2 values and 1 level-up list changed in 2 species; 496 species unchanged",
// "1 level-up list changed in 1 species; 497 species unchanged".
std::string changeSummary(std::size_t values, std::size_t lists, std::size_t species,
                          std::size_t listSize);

} // namespace morvane::cli
