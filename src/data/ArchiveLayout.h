// The fixed layout of the Diamond/Pearl species archive, and such archives built (for tests
// and for the sample file). Reading any archive walks its chunks instead: NarcArchive.h.
#pragma once

#include "RecordLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

// The pieces of the archive in front of the records, in file order. Their sizes add up to
// RecordLayout::kDataStart.
namespace NarcLayout {
inline constexpr std::int32_t kFileHeaderSize = 16;
inline constexpr std::int32_t kAllocationTableOffset = kFileHeaderSize;
inline constexpr std::int32_t kAllocationTableSize = 12 + 8 * RecordLayout::kRecordCount;
inline constexpr std::int32_t kNameTableOffset = kAllocationTableOffset + kAllocationTableSize;
inline constexpr std::int32_t kNameTableSize = 16;
inline constexpr std::int32_t kDataBlockOffset = kNameTableOffset + kNameTableSize;
inline constexpr std::int32_t kDataBlockHeaderSize = 8;
inline constexpr std::int32_t kArchiveSize =
    RecordLayout::kDataStart + RecordLayout::kRecordSize * RecordLayout::kRecordCount;
static_assert(kDataBlockOffset + kDataBlockHeaderSize == RecordLayout::kDataStart);
} // namespace NarcLayout

using RecordBytes = std::array<std::uint8_t, RecordLayout::kRecordSize>;

// The bytes of a complete personal.narc with the real header layout (file header,
// allocation table of 501 members, name table, data block header) holding these records.
std::vector<std::uint8_t>
buildArchive(const std::array<RecordBytes, RecordLayout::kRecordCount>& records);

} // namespace morvane
