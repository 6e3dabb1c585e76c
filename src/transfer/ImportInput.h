// The input of "import": read with a size limit, parsed as JSON or CSV, and turned into one
// edit per species.
#pragma once

#include "FieldEntry.h"
#include "SpeciesJson.h"
#include "SpeciesSelection.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane::cli {

struct SpeciesEdit
{
    int position;
    std::vector<Assignment> assignments;
    // Whether the input says the species has no gender, when it says so. A differing answer
    // takes the gender away, or gives one with the ratio of gender.value.
    std::optional<bool> genderless;
    // Where the input gives it ("row 3", "entry 3"; empty for set), for the messages.
    std::string origin = {};
    // Its values refused while the input was read; they are not among the assignments.
    std::vector<RefusedValue> refused = {};
};

// The edits of an import, and the refusals of entries that name no species of the list.
struct ImportEdits
{
    std::vector<SpeciesEdit> edits;
    std::vector<std::string> refused;
    std::vector<std::string> notes; // how a name was taken ("Deoxys" is its first form)
    // The evolution entries an entry gives (its "evolutions", or its CSV's evoN cells as an
    // object "evo1" … "evo7"), by list position; CliEvolutions.h reads them.
    std::vector<std::pair<int, Json>> evolutions = {};
    // The level-up lists an entry gives (its "levelUpMoves", the JSON list or the CSV's text),
    // by list position; LevelUpJson.h reads them.
    std::vector<std::pair<int, Json>> levelUp = {};
};

// An input larger than this is refused before more of it is held in memory.
inline constexpr std::size_t kMaxImportBytes = 16 * 1024 * 1024;
// JSON nested deeper than this is refused while it is parsed (the export is 3 levels deep; the
// room above it is for record kinds added later).
inline constexpr int kMaxJsonDepth = 64;

// The text of IN ("-": standard input). Throws Refusal when it cannot be read or is too large.
std::string readImportText(const std::string& path, std::istream& in);

// The edits of an export's text (JSON when the name or the first character says so, CSV
// otherwise), species named in the game's list. Throws Refusal for a text that is not UTF-8
// (naming the line) or not of the export's shape as a whole; the refusals of single entries and
// values are collected, so that all of them can be reported at once.
ImportEdits editsFrom(const std::string& path, const std::string& text, const Game& game);

// Throws the Refusal of the values an import's plan refused, "Bulbasaur: …; Ivysaur: …" (its
// own last full stop dropped), ending "Nothing was written.".
[[noreturn]] void refuseImportedValues(std::string refused);

} // namespace morvane::cli
