/*
 * Unpacks a species' level-up moves from 16-bit words, packs them again, and reports what is odd
 * about a list. decodeLevelUp keeps the end marker's presence and the bytes behind it, so
 * encodeLevelUp can give back the same member. levelUpMember instead builds a fresh member with
 * its own marker and zero padding. The checks only describe a list and never change it.
 */
#include "LevelUpMoves.h"

#include "LevelUpText.h"

#include <algorithm>
#include <map>

namespace morvane {
namespace {

// The level sits above the 9 bits of the move: level 5 with move 33 gives 5 * 512 + 33 = 2593, or
// 0x0A21. Bits beyond either mask are dropped without an error.
std::uint16_t wordOf(const LevelUpEntry& entry)
{
    return static_cast<std::uint16_t>((entry.move & kLevelUpMoveMask) |
                                      ((entry.level & kLevelUpLevelMask) << 9));
}

// Low byte first, so 0x0A21 is stored as 21 0A.
void putWord(std::vector<std::uint8_t>& bytes, std::uint16_t word)
{
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

std::string entryText(const LevelUpEntry& entry, std::span<const std::string_view> moves)
{
    return std::to_string(entry.level) + " " + formatLevelUpMove(entry.move, moves);
}

} // namespace

LevelUpList decodeLevelUp(std::span<const std::uint8_t> member)
{
    LevelUpList list;
    list.ended = false;
    std::size_t at = 0;
    for (; at + 2 <= member.size(); at += 2) {
        const auto word = static_cast<std::uint16_t>(member[at] | (member[at + 1] << 8));
        // The marker must be tested before unpacking, or 0xFFFF would become an entry of level 127
        // and move 511.
        if (word == kLevelUpEnd) {
            list.ended = true;
            at += 2;
            break;
        }
        list.entries.push_back({word >> 9, word & kLevelUpMoveMask});
    }
    // Holds everything behind the marker. Without a marker it is empty, or the single last byte of
    // a member of odd length.
    list.tail.assign(member.begin() + static_cast<std::ptrdiff_t>(at), member.end());
    return list;
}

std::vector<std::uint8_t> encodeLevelUp(const LevelUpList& list)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * list.entries.size() + 2 + list.tail.size());
    for (const LevelUpEntry& entry : list.entries) {
        putWord(bytes, wordOf(entry));
    }
    // A list that was read without a marker is written without one, which keeps the member's
    // length.
    if (list.ended) {
        putWord(bytes, kLevelUpEnd);
    }
    bytes.insert(bytes.end(), list.tail.begin(), list.tail.end());
    return bytes;
}

std::size_t levelUpMemberSize(std::size_t count)
{
    // Two bytes for each entry and two for the marker, rounded up to a multiple of 4: 3 entries
    // give 8 bytes, 4 entries need 10 and give 12.
    return (2 * count + 5) & ~std::size_t{3};
}

std::vector<std::uint8_t> levelUpMember(std::span<const LevelUpEntry> entries, std::size_t space)
{
    std::vector<std::uint8_t> bytes;
    for (const LevelUpEntry& entry : entries) {
        putWord(bytes, wordOf(entry));
    }
    putWord(bytes, kLevelUpEnd);
    // A list that fits fills the given space exactly; a longer one takes its own rounded size.
    // Four entries need 10 bytes, so both a space of 12 and one of 8 give 12.
    bytes.resize(bytes.size() <= space ? space : levelUpMemberSize(entries.size()), 0);
    return bytes;
}

std::vector<LevelUpWarning> levelUpWarnings(const LevelUpList& list,
                                            std::span<const std::string_view> moves)
{
    using Kind = LevelUpWarningKind;
    std::vector<LevelUpWarning> warnings;
    const auto count = static_cast<int>(list.entries.size());
    std::map<std::pair<int, int>, int> seen; // (level, move) → first entry
    for (int i = 0; i < count; ++i) {
        const LevelUpEntry& entry = list.entries[static_cast<std::size_t>(i)];
        const std::string where =
            "entry " + std::to_string(i + 1) + " (" + entryText(entry, moves) + ")";
        if (entry.level < 1 || entry.level > kLastLevelUpLevel) {
            warnings.push_back(
                {Kind::Level, i,
                 where + ": level " + std::to_string(entry.level) + " is outside 1-100"});
        }
        if (entry.move < 1 || entry.move > kLastLevelUpMove) {
            warnings.push_back({Kind::Move, i,
                                where + ": move " + std::to_string(entry.move) +
                                    " is not one of the game's 1-467"});
        }
        // Compares with the entry just before only: levels 5, 9, 7, 8 give one warning, for the 7.
        if (i > 0 && entry.level < list.entries[static_cast<std::size_t>(i) - 1].level) {
            warnings.push_back(
                {Kind::OutOfOrder, i,
                 where + " comes after level " +
                     std::to_string(list.entries[static_cast<std::size_t>(i) - 1].level) +
                     ": the list is out of level order"});
        }
        // emplace keeps the index already stored, so a third copy also names the first entry, not
        // the second.
        const auto [first, added] = seen.emplace(std::pair(entry.level, entry.move), i);
        if (!added) {
            warnings.push_back({Kind::Twice, i,
                                where + " repeats entry " + std::to_string(first->second + 1) +
                                    ": the same move twice at one level"});
        }
    }
    if (count > kLevelUpLimit) {
        // Warnings about the whole list carry count as their index, one past the last entry.
        warnings.push_back({Kind::OverLimit, count,
                            std::to_string(count) +
                                " moves: the games read at most 20, the rest is never learnt"});
    }
    if (!list.ended) {
        warnings.push_back({Kind::NoEnd, count,
                            "the list has no end marker (0xFFFF): the member ends after " +
                                std::to_string(count) + " moves"});
    }
    return warnings;
}

bool levelUpFlawed(const LevelUpList& list)
{
    // Covers only a missing marker and values out of range. Wrong order, repeats and too many
    // entries do not count here, and an empty list with its marker is not flawed.
    return !list.ended || std::any_of(list.entries.begin(), list.entries.end(), [](const auto& e) {
        return e.level < 1 || e.level > kLastLevelUpLevel || e.move < 1 ||
               e.move > kLastLevelUpMove;
    });
}

} // namespace morvane
