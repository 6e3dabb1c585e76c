// The check of a family's machines: every TM/HM that an evolution cannot learn while the
// species it evolves from can, a frequent slip when machines are added to one species of a
// family and not to the next.
#pragma once

#include "ArchiveLayout.h"
#include "EvolutionRecord.h"
#include "Games.h"

#include <span>
#include <vector>

namespace morvane {

struct MachineGap
{
    int from;    // the species record that can learn the machine
    int to;      // a record it evolves into that cannot
    int machine; // the machine's flag, 0-99 (TM01 … TM92, HM01 … HM08)

    bool operator==(const MachineGap&) const = default;
};

// Every gap between a species and what its evolution record makes, ordered by `from`, then
// `to`, then machine. The form records of an evolution count as evolutions too (Burmy evolves
// into each Wormadam). `species` is the species archive and `evolutions` the evolution archive,
// both indexed by record; a record past either's end is not compared.
std::vector<MachineGap> familyMachineGaps(std::span<const RecordBytes> species,
                                          std::span<const EvolutionRecord> evolutions,
                                          const Game& game);

} // namespace morvane
