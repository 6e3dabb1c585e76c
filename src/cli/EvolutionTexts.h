// What the command line prints of the evolution records: the seven entries of a species in
// `show`, a family as a tree (`family`), the machines an evolution cannot learn while its
// pre-evolution can (`check --families`).
#pragma once

#include "CliEvolutions.h"
#include "FamilyMachines.h"

#include <span>
#include <string>
#include <vector>

namespace morvane::cli {

// What `show` prints for a record: its used entries in order ("Level 16 → Ivysaur"), what
// it evolves from, and the warnings of its record, one line each.
std::string evolutionsText(std::span<const EvolutionRecord> records, int record,
                           const EvolutionNames& names);

// The family of a record as `family` prints it: the root's name, then each evolution indented
// below the species it evolves from, with the way it happens ("  Level 16 → Charmeleon").
std::string familyText(std::span<const EvolutionRecord> records, int record,
                       const EvolutionNames& names);

// "TM35", "HM01" for a machine flag 0-99.
std::string machineCode(int machine);
// One line per gap: "Charmander → Charmeleon: TM35 (Flamethrower)".
std::string machineGapsText(const std::vector<MachineGap>& gaps, const Game& game);

} // namespace morvane::cli
