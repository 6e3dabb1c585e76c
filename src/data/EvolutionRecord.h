// A species' evolution record: the 44-byte member of the evolution archive that belongs to the
// species record of the same number. Seven entries {method, parameter, target} of three
// little-endian words each, then one more word that the games leave 0. Decoding and encoding
// keep every byte: a method the games do not know and the last word come back as they were.
#pragma once

#include "ArchiveLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvane {

inline constexpr int kEvolutionEntries = 7;
inline constexpr int kEvolutionEntrySize = 6;
inline constexpr int kEvolutionTrailer = kEvolutionEntries * kEvolutionEntrySize; // byte 42
// Evolution targets are species records 1-493, never an egg or a form record: the last species
// of every game's national list, whose records are their national numbers (the tests check
// both against each game's description). Read where no game is at hand (a file's content).
inline constexpr int kLastEvolutionTarget = 493;

struct EvolutionEntry
{
    std::uint16_t method = 0; // EvolutionMethods.h; 0: the entry is unused
    std::uint16_t parameter = 0;
    std::uint16_t target = 0; // the species record it evolves into

    // All three words zero, as the games' files hold an unused entry.
    bool empty() const { return method == 0 && parameter == 0 && target == 0; }
    bool operator==(const EvolutionEntry&) const = default;
};

struct EvolutionRecord
{
    // The games check all seven in order; an unused entry does not end the list, and when two
    // apply, the later one wins.
    std::array<EvolutionEntry, kEvolutionEntries> entries{};
    std::uint16_t trailer = 0; // bytes 42-43

    bool operator==(const EvolutionRecord&) const = default;
};

// The record that a member's 44 bytes hold, and the 44 bytes of a record;
// encodeEvolutions(decodeEvolutions(b)) == b for every b.
EvolutionRecord decodeEvolutions(const RecordBytes& bytes);
RecordBytes encodeEvolutions(const EvolutionRecord& record);

// Every member of an evolution archive decoded, index = species record.
std::vector<EvolutionRecord> decodeEvolutions(std::span<const RecordBytes> members);

// The species an entry makes: its target when the entry has a method and the target is a
// species record (1-493); nothing for an unused entry or a target the games cannot make.
std::optional<int> evolutionTarget(const EvolutionEntry& entry);

} // namespace morvane
