// The Diamond/Pearl species list: its 498 entries in list order, with the record each one
// edits and where that record lies in the family's species archive of 501 members. The later
// families build their lists on it (games/).
#pragma once

#include "NarcArchive.h"
#include "RecordLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvane {

struct SpeciesEntry
{
    std::string_view name; // display name, UTF-8
    int recordNumber;      // 0-based index of the record in the archive
    std::int32_t recordOffset;
};

inline constexpr int kSpeciesCount = 498;
// The Diamond/Pearl species archive: its member count, where a record of it starts (record 0
// at 4060) and its size.
inline constexpr int kDiamondPearlMembers = 501;
constexpr std::int32_t diamondPearlRecordOffset(int recordNumber)
{
    return static_cast<std::int32_t>(standardFirstRecord(kDiamondPearlMembers)) +
           RecordLayout::kRecordSize * recordNumber;
}
inline constexpr std::int32_t kDiamondPearlArchiveSize =
    diamondPearlRecordOffset(kDiamondPearlMembers);

// The list entries, position 0 (Bulbasaur) to 497 (Arceus).
const std::array<SpeciesEntry, kSpeciesCount>& speciesTable();

// Record number of list position p (0-497), by the position ranges of the format;
// another position throws std::out_of_range.
int recordNumberForPosition(int position);

// List position of a display name, compared without regard to ASCII case.
std::optional<int> findSpecies(std::string_view name);

} // namespace morvane
