// A species record in the export's JSON layout, built from the decoded record and the field
// table: the same object the editor's view of the species gives after loading it.
#pragma once

#include "RecordCodec.h"

#include <nlohmann/json.hpp>

namespace morvane::cli {

using Json = nlohmann::ordered_json;

// List entry `position` (0-497) holding `record`.
Json speciesJson(int position, const SpeciesRecord& record);

} // namespace morvane::cli
