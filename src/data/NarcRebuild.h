// An archive of the game's files rebuilt with some members changed in size: the members in
// between keep their bytes, every later member moves by the difference, and the member table,
// the data block's size and the archive's declared size follow. Everything else (the header,
// the name table, gaps between members, bytes past the data block) is kept as it was.
#pragma once

#include "Checked.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace morvane {

// The archive with each member of `members` (member number → its new bytes) replaced. Refused
// with the reason when the archive's chunks do not hold together, a member number is not in
// its table, a changed member shares bytes with another, or the result would not fit the
// table's 32-bit positions.
Checked<std::vector<std::uint8_t>>
rebuildNarc(std::span<const std::uint8_t> archive,
            const std::map<int, std::vector<std::uint8_t>>& members);

} // namespace morvane
