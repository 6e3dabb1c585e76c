// Checks whether a file is the Diamond/Pearl species archive that the fixed offsets assume,
// and builds such archives (for tests and for the sample file).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordLayout.h"

namespace morvane {

struct LayoutCheck
{
    bool ok = false;
    std::string reason; // empty when ok; otherwise a short sentence a user understands
};

// Reads only; never changes the file. Throws FileAccessError when the file cannot be read.
LayoutCheck checkArchiveLayout(const std::string& path);

using RecordBytes = std::array<std::uint8_t, RecordLayout::kRecordSize>;

// The bytes of a complete personal.narc with the real header layout (file header,
// allocation table of 501 members, name table, data block header) holding these records.
std::vector<std::uint8_t> buildArchive(const std::array<RecordBytes, RecordLayout::kRecordCount>& records);

} // namespace morvane
