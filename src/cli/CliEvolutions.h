// The evolution records as the command line shows and exports them: the seven entries of a
// species in `show`, in the export's JSON and CSV, a family as a tree (`family`), the
// machines an evolution cannot learn while its pre-evolution can (`check --families`), and
// the species of a family that `set --family` edits.
#pragma once

#include "EvolutionNames.h"
#include "EvolutionRecord.h"
#include "FamilyMachines.h"
#include "RecordJson.h"
#include "SpeciesSource.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane::cli {

// The evolution records of the source's game, index = species record: the members of the
// evolution file its companions located, read and checked. Throws Refusal saying why there
// are none (a lone species file, an image without the file, a file of another kind) and
// FileAccessError as reads do.
std::vector<EvolutionRecord> readEvolutionRecords(const SpeciesSource& source);
// The same, or nothing (with the reason in `why`) when the source has no usable evolution file.
std::optional<std::vector<EvolutionRecord>> evolutionRecordsIfAny(const SpeciesSource& source,
                                                                  std::string* why = nullptr);

// The names the entries refer to, from the game's lists (which follow the game's own text when
// it was read). Keeps views into the game: it must outlive the result.
EvolutionNames evolutionNamesOf(const Game& game);

// The seven entries in the export's layout, unused ones included so that positions are kept:
// {"method":{"index":4,"text":"level"},"param":16,"target":{"index":2,"text":"Ivysaur"}}.
// A parameter naming an item, move or species is {"index","text"} like the target; a level,
// a beauty value or a parameter the method does not use is a number.
Json evolutionsJson(const EvolutionRecord& record, const EvolutionNames& names);

// The entries as the export's CSV columns: an object {"evo1":{"method","param","target"} …
// "evo7"} that the CSV's flattening turns into evo1.method, evo1.param, evo1.target …
// evo7.target. The method is its command-line name, the parameter and target as the command
// line takes them; an unused entry is three empty cells.
Json evolutionCsvColumns(const EvolutionRecord& record, const EvolutionNames& names);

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

// The list positions of `positions` and of every species of their families, with the form
// records of each member, in list order without repeats.
std::vector<int> familyPositions(std::span<const EvolutionRecord> records, const Game& game,
                                 const std::vector<int>& positions);

} // namespace morvane::cli
