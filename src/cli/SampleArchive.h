// A personal.narc with the real layout and made-up species values, for trying the editor
// without a game file.
#pragma once

#include <cstdint>
#include <vector>

namespace morvane::cli {

// The same bytes on every call: every offered record holds plausible, invented values that
// every list can show; records 0, 494 and 495 stay zero.
std::vector<std::uint8_t> sampleArchive();

} // namespace morvane::cli
