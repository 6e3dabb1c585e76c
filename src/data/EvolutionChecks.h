// The checks an evolution entry passes before it is taken. What the games cannot use is
// refused with the reason (a target that is not a species 1-493, a level outside 1-100, an
// item, move or species the game does not have); what they can use but is likely a slip is
// taken and reported as a warning (an evolution into itself, a loop in a family, an unused
// entry before a used one).
#pragma once

#include "EvolutionNames.h"
#include "EvolutionRecord.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane {

// Why the game cannot take this entry; nothing when it can. An unused entry must be all zero.
// An entry of a method the games do not know (27 and up) is not checked: nobody knows what
// its words mean, and it is kept as it was read.
std::optional<std::string> evolutionEntryRefusal(const EvolutionEntry& entry,
                                                 const EvolutionNames& names);

enum class EvolutionWarningKind
{
    IntoItself, // the entry's target is the species itself
    Loop,       // following the family's evolutions from the target comes back to the species
    Gap,        // unused entries before a used one (the games still check every entry)
};

struct EvolutionWarning
{
    EvolutionWarningKind kind;
    int entry; // 0-6: the entry concerned (for a gap, the first unused one)
    std::string text;
};

// The warnings of one record of the evolution archive (`records`, index = species record), in
// entry order.
std::vector<EvolutionWarning> evolutionWarnings(std::span<const EvolutionRecord> records,
                                                int record, const EvolutionNames& names);

} // namespace morvane
