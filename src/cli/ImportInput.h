// The input of "import": read with a size limit, parsed as JSON or CSV, and turned into one
// edit per species.
#pragma once

#include "FieldEntry.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace morvane::cli {

struct SpeciesEdit
{
    int position;
    std::vector<Assignment> assignments;
    // Whether the input says the species has no gender, when it says so. The editor can
    // neither give a species a gender nor take it away, so a differing answer is refused.
    std::optional<bool> genderless;
};

// An input larger than this is refused before more of it is held in memory.
inline constexpr std::size_t kMaxImportBytes = 16 * 1024 * 1024;

// A position in the game's species list (0-497 in Diamond/Pearl) or a species name of that
// list; throws Refusal for anything else.
int positionOf(const std::string& species, const Game& game);
std::string nameOf(int position, const Game& game);

// The text of IN ("-": standard input). Throws Refusal when it cannot be read or is too large.
std::string readImportText(const std::string& path, std::istream& in);

// The edits of an export's text (JSON when the name or the first character says so, CSV
// otherwise), species named in the game's list. Throws Refusal for anything the export would
// not have written.
std::vector<SpeciesEdit> editsFrom(const std::string& path, const std::string& text,
                                   const Game& game);

} // namespace morvane::cli
