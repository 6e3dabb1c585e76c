// The layout of one 44-byte species record, the same in every game. Where the records lie
// depends on the archive's member count, which is the game's (NarcArchive.h, Games.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvane::RecordLayout {

inline constexpr std::int32_t kRecordSize = 44;
// The 1-based file position that the byte-access routines take.
constexpr std::int32_t filePosition(std::int32_t recordOffset, int fieldOffset)
{
    return recordOffset + fieldOffset + 1;
}

// Field offsets within a record.
inline constexpr int kBaseStats = 0; // 6 bytes: HP, Attack, Defense, Speed, Sp. Atk, Sp. Def
inline constexpr int kTypes = 6;     // 2 bytes
inline constexpr int kCatchRate = 8;
inline constexpr int kBaseExp = 9;
inline constexpr int kEffortValues = 10; // word, 2 bits per stat, bits 12-15 unused
inline constexpr int kHeldItems = 12;    // 2 words
inline constexpr int kGender = 16;       // 0-254 female share / 254, 255 genderless
inline constexpr int kHatchSteps = 17;   // units of 256 steps
inline constexpr int kHappiness = 18;
inline constexpr int kGrowthRate = 19;
inline constexpr int kEggGroups = 20; // 2 bytes, stored value = list index + 1
inline constexpr int kAbilities = 22; // 2 bytes
inline constexpr int kRunChance = 24;
inline constexpr int kColor = 25;     // bit 7 is a separate flag
inline constexpr int kTmHmFlags = 28; // 13 bytes, 100 flags
inline constexpr int kTmHmBytes = 13;
inline constexpr int kGenderless = 255;

struct Field
{
    int offset;
    int width;
    std::string_view meaning;
};

// One row per field of the record, in offset order, including the bytes never touched
// (their meaning reads "none"); the rows cover the 44 bytes exactly once.
inline constexpr std::size_t kFieldCount = 26;
const std::array<Field, kFieldCount>& fields();

} // namespace morvane::RecordLayout
