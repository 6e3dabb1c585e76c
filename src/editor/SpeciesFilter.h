// Which rows the species table's filter box keeps: a dex number or range ("25", "1-151"), or
// a text found in the name, a type or an ability (without regard to case, ' matching ’).
#pragma once

#include "RecordCodec.h"

#include <string_view>

namespace morvane {

// Whether entry `entry` of the game's species list, whose record is `record`, is kept. An
// empty filter keeps every row. A range may be given either way round ("151-1").
bool matchesFilter(const Game& game, int entry, const SpeciesRecord& record,
                   std::string_view filter);

// The six base stats added up.
int statTotal(const SpeciesRecord& record);

} // namespace morvane
