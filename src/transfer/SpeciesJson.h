// The export's JSON (built from the decoded record, RecordJson.h) read back as the assignments
// that would enter it again, and what the editor shows for the loaded species as text.
#pragma once

#include "FieldEntry.h"
#include "RecordJson.h"
#include "SpeciesEditor.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

// The export's two lists of checked machines, each by number within its group: "tms" holds
// TM01-TM92 (flags 0-91) as 1-92, "hms" HM01-HM08 (flags 92-99) as 1-8.
struct MachineGroup
{
    std::string_view key;
    int firstFlag;
    int count;
};
inline constexpr std::array<MachineGroup, 2> kMachineGroups = {{{"tms", 0, 92}, {"hms", 92, 8}}};

// Whether `key` is the key of one of those lists.
bool isMachineList(std::string_view key);

// What the export writes for a species (one of all zeros): every key an import accepts, and
// through the CSV's flattening every column.
const Json& exportShape();

// A value of the input that is refused: where it stands (a CSV column, a key path of the
// JSON: "baseStats.hp", "types.0", "tm05") and why.
struct RefusedValue
{
    std::string column;
    std::string reason;
};

// The FIELD=VALUE assignments that a species object of the export's layout asks for. Keys that
// are missing, lists at index -1 and the gender of a species without gender are left out.
// Throws Refusal for a key the export does not write; a value of the wrong kind is left out
// and added to `refused`.
std::vector<Assignment> assignmentsFrom(const Json& species, std::vector<RefusedValue>& refused);

// Where the value of a field stands in the export: "baseStats.hp", "types.1", "tm05" (the
// column of --tm-columns).
std::string exportColumnOf(const std::string& field);

// The species as the window shows it, one line per group of fields.
std::string speciesText(const SpeciesEditor& editor);

} // namespace morvane::cli
