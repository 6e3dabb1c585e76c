// A personal.narc with the real layout and made-up species values, for trying the editor
// without a game file.
#pragma once

#include "Games.h"

#include <cstdint>
#include <vector>

namespace morvane::cli {

// The game's species archive, the same bytes on every call: every record of the species list
// holds plausible, invented values that every list of the game can show; the others (0, 494
// and 495) stay zero.
std::vector<std::uint8_t> sampleArchive(const Game& game = defaultGame());

} // namespace morvane::cli
