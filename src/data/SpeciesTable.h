// The 498 entries of the species list, in list order, with the record each one edits.
#pragma once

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

// The list entries, position 0 (Bulbasaur) to 497 (Arceus).
const std::array<SpeciesEntry, kSpeciesCount>& speciesTable();

// Record number of list position p (0-497), by the position ranges of the format;
// another position throws std::out_of_range.
int recordNumberForPosition(int position);

// List position of a display name, compared without regard to ASCII case.
std::optional<int> findSpecies(std::string_view name);

inline constexpr int kNationalDexCount = 493;

// The national dex number (1-493) of list position p (0-497): the record number for records
// 1-493, which are in national order; the extra forms (Deoxys Attack, Defense and Speed,
// Wormadam Sandy and Trash) take their species' number (386, 413). Another position throws
// std::out_of_range.
int nationalDex(int listPosition);

// The first list position with this national dex number (for a species with forms, its first
// form); nothing for a number outside 1-493.
std::optional<int> findNationalDex(int dex);

} // namespace morvane
