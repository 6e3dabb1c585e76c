// A species record in the export's JSON layout, built from the decoded record and the field
// table: the same object the editor's view of the species gives after loading it.
#pragma once

#include "RecordCodec.h"

#include <nlohmann/json.hpp>
#include <string>

namespace morvane::cli {

using Json = nlohmann::ordered_json;

// Appends list entry `position` (0-497) holding `record` as one line of compact JSON, exactly
// as Json's dump() writes it. Written straight from the field table, without building a Json
// tree: the export writes 498 of these.
void appendSpeciesJson(std::string& out, int position, const SpeciesRecord& record);

// The same object as a Json tree.
Json speciesJson(int position, const SpeciesRecord& record);

} // namespace morvane::cli
