// A species archive built from its records (for tests and for the sample file), in the layout
// of the games' own files. Reading any archive walks its chunks instead: NarcArchive.h.
#pragma once

#include "RecordLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace morvane {

using RecordBytes = std::array<std::uint8_t, RecordLayout::kRecordSize>;

// The bytes of a complete archive (file header, allocation table of one member per record,
// name table, data block) holding these records.
std::vector<std::uint8_t> buildArchive(std::span<const RecordBytes> records);

} // namespace morvane
