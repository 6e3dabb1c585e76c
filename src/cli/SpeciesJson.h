// What the editor shows for the loaded species, as JSON (the export format), as the
// assignments that would enter it again, and as text for a person to read.
#pragma once

#include "FieldEntry.h"
#include "SpeciesEditor.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace morvane::cli {

using Json = nlohmann::ordered_json;

// The species the editor loaded last, in the export's layout.
Json speciesJson(const SpeciesEditor& editor);

// The FIELD=VALUE assignments that a species object of the export's layout asks for. Keys that
// are missing, lists at index -1 and the gender of a species without gender are left out.
// Throws Refusal for a value of the wrong kind.
std::vector<Assignment> assignmentsFrom(const Json& species);

// The species as the window shows it, one line per group of fields.
std::string speciesText(const SpeciesEditor& editor);

} // namespace morvane::cli
