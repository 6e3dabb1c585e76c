// The text form of a level-up list, as the table shows it, the command line prints it and both
// take it typed: "1 Tackle, 3 Growl, 7 Leech Seed". A move is named by the game's list (index =
// move number); one without a name shows as "move 500", which reads back as itself, so every
// list read has a text that gives its entries again. And the edits the command line and the
// window make: replace the list, add moves at their place by level, remove a move.
#pragma once

#include "Checked.h"
#include "LevelUpMoves.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The move's name, or "move N" when the list has none for it.
std::string formatLevelUpMove(int move, std::span<const std::string_view> moves);
// A move typed: its name as names are matched everywhere (case and accents do not matter), or
// "move N" for a number the games have (1-467).
Checked<int> parseLevelUpMove(std::string_view text, std::span<const std::string_view> moves);

// "1 Tackle, 3 Growl"; "" for an empty list.
std::string formatLevelUp(std::span<const LevelUpEntry> entries,
                          std::span<const std::string_view> moves);
// One entry typed: a level 1-100, spaces, a move ("7 Leech Seed", "7 move 73").
Checked<LevelUpEntry> parseLevelUpEntry(std::string_view text,
                                        std::span<const std::string_view> moves);
// A list typed: entries separated by commas, in the order given (nothing is sorted); "" and
// "none" are the empty list. More than 20 is refused with the reason.
Checked<std::vector<LevelUpEntry>> parseLevelUp(std::string_view text,
                                                std::span<const std::string_view> moves);

// Where a move learnt at `level` goes: after the last entry whose level is not above it, so
// that it follows every entry of its own level and nothing already there moves, in a list out
// of order too.
std::size_t levelUpInsertPlace(std::span<const LevelUpEntry> entries, int level);

struct LevelUpEdit
{
    enum class Kind
    {
        Replace, // moves=LIST
        Add,     // moves+=ENTRIES: each at its place by level
        Remove,  // moves-=MOVE (every entry of it) or moves-=LEVEL MOVE (that one)
    };
    Kind kind = Kind::Replace;
    std::vector<LevelUpEntry> entries; // Replace, Add
    int move = 0;                      // Remove
    std::optional<int> level;          // Remove: only the entry at this level
};

// The edit an operator and its text ask for ("=", "+=" or "-=").
Checked<LevelUpEdit> parseLevelUpEdit(std::string_view op, std::string_view text,
                                      std::span<const std::string_view> moves);
// The list after the edit. Refused with the reason: a list of more than 20 moves (unless the
// edit makes it no longer than it was), a removal of a move the list does not hold.
Checked<std::vector<LevelUpEntry>> applyLevelUpEdit(std::span<const LevelUpEntry> entries,
                                                    const LevelUpEdit& edit,
                                                    std::span<const std::string_view> moves);

// Whether the list holds the move at any level (the `learns` filter).
bool learnsMove(std::span<const LevelUpEntry> entries, int move);

} // namespace morvane
