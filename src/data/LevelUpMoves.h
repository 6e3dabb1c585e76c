// A species' level-up moves: the member of the level-up archive that belongs to the species
// record of the same number. A list of little-endian words, move | level << 9 (the move in bits
// 0-8, the level in bits 9-15), ended by 0xFFFF and padded with 0x0000 to a multiple of 4.
// Decoding keeps every byte: a member that does not end, a level or a move the games cannot
// use, and the padding come back as they were read; the checks report them, nothing repairs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The games read at most 20 moves of a list (their buffers hold 20 and the end marker).
inline constexpr int kLevelUpLimit = 20;
inline constexpr int kLastLevelUpLevel = 100;
inline constexpr int kLastLevelUpMove = 467;
inline constexpr std::uint16_t kLevelUpEnd = 0xFFFF;
// The largest level and move a word can hold.
inline constexpr int kLevelUpLevelMask = 0x7F;
inline constexpr int kLevelUpMoveMask = 0x1FF;

struct LevelUpEntry
{
    int level = 0; // 0-127 as stored; the games use 1-100
    int move = 0;  // 0-511 as stored; the games have 1-467

    bool operator==(const LevelUpEntry&) const = default;
};

struct LevelUpList
{
    std::vector<LevelUpEntry> entries;
    // Whether the entries are followed by the end marker; a member that runs out first is kept
    // as it is.
    bool ended = true;
    // The bytes after the marker (the padding), or after the last whole word of a member without
    // one (an odd last byte).
    std::vector<std::uint8_t> tail;

    bool operator==(const LevelUpList&) const = default;
};

// The list a member holds, and the member's bytes of a list:
// encodeLevelUp(decodeLevelUp(b)) == b for every b.
LevelUpList decodeLevelUp(std::span<const std::uint8_t> member);
std::vector<std::uint8_t> encodeLevelUp(const LevelUpList& list);

// The size the games give a member of `count` moves: the words, the marker, padding to 4.
std::size_t levelUpMemberSize(std::size_t count);
// The member of these entries as written into a space of `space` bytes: the words, the end
// marker and 0x0000 up to `space`, or up to levelUpMemberSize when they need more room.
std::vector<std::uint8_t> levelUpMember(std::span<const LevelUpEntry> entries, std::size_t space);

enum class LevelUpWarningKind
{
    NoEnd,      // the member ends before the end marker
    Level,      // a level of 0 or above 100
    Move,       // a move the games do not have (0, or above 467)
    OverLimit,  // more than 20 moves: the games read only the first 20
    OutOfOrder, // a level lower than the one before it
    Twice,      // a move listed twice at one level
};

struct LevelUpWarning
{
    LevelUpWarningKind kind;
    int entry; // the entry concerned (0-based; for NoEnd and OverLimit, the entry count)
    std::string text;
};

// What is wrong or unusual in a list, in entry order, each once: the flaws of what was read
// (no end, a level or move out of range) and what the games mishandle (over 20, out of order,
// one move twice at a level). `moves` names the moves (index = move number) for the texts.
std::vector<LevelUpWarning> levelUpWarnings(const LevelUpList& list,
                                            std::span<const std::string_view> moves);

// Whether a list was read as it is and is flagged: no end, a level or a move out of range.
bool levelUpFlawed(const LevelUpList& list);

} // namespace morvane
