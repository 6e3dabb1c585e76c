// The text form of an evolution entry, as the species table shows it and takes it typed:
// "Level 16 → Ivysaur", "Use Water Stone → Vaporeon", "Trade → Alakazam", and the parameter and
// target as the command line takes them. Every entry has a text that reads back as the same
// three words: a parameter the method does not use shows as "(parameter 5)", a method the
// games do not know as "method 31", a number without a name as "item 600".
#pragma once

#include "Checked.h"
#include "EvolutionNames.h"
#include "EvolutionRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// "" for an unused entry; otherwise the method's phrase with its parameter, " → ", the target.
std::string formatEvolution(const EvolutionEntry& entry, const EvolutionNames& names);

// The entry a text names. "" and "none" are the unused entry; a method phrase with its
// parameter, "→" or "->", and the target species otherwise ("level 16 -> ivysaur"; ASCII case
// and the spaces around the parts do not matter). Names are looked up in `names`; a number, or
// "item 83", "move 246", "species 2", stands for itself. The ranges the games accept are not
// checked here but by EvolutionChecks.h.
Checked<EvolutionEntry> parseEvolution(std::string_view text, const EvolutionNames& names);

// The parameter as the method's kind shows it: a level or beauty value as a number, an item,
// move or species by its name ("item 600" when it has none); a parameter the method does not
// use as its number.
std::string formatEvolutionParameter(int method, int parameter, const EvolutionNames& names);
// A parameter typed for the method: what its kind takes, or a number 0-65535.
Checked<std::uint16_t> parseEvolutionParameter(int method, std::string_view text,
                                               const EvolutionNames& names);

// A target species by its name ("species 600" when it has none), and typed: a name or a number.
std::string formatEvolutionTarget(int target, const EvolutionNames& names);
Checked<std::uint16_t> parseEvolutionTarget(std::string_view text, const EvolutionNames& names);

} // namespace morvane
