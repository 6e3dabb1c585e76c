// The evolution records of an opened file: the members of the evolution file its companions
// located, read and checked when a view first needs them, decoded by species record.
#pragma once

#include "EvolutionRecord.h"
#include "SpeciesSource.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The records, index = species record; nothing when the source has none, with the reason for
// the user in `why` (a lone species file, an image without the file, a file of another kind,
// a member that is not 44 bytes). Throws FileAccessError as reads do.
std::optional<std::vector<EvolutionRecord>> evolutionRecordsOf(const SpeciesSource& source,
                                                               std::string* why = nullptr);

} // namespace morvane
