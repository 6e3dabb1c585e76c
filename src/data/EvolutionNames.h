// The names an evolution entry refers to, by number and back: species (by record), held items
// and moves. Built from a game's lists, so the built-in lists serve today and the game's own
// names (a game description with the image's lists) plug in the same way.
#pragma once

#include "Games.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

// Moves are numbered 1-467 in all five games (0 is no move).
inline constexpr int kLastMove = 467;

class EvolutionNames
{
public:
    // The game's species and item lists, and these move names (index = move number; empty: the
    // moves go by number). Keeps views into the lists: they must outlive this object.
    explicit EvolutionNames(const Game& game, std::span<const std::string_view> moves = {});

    const Game& game() const { return *m_game; }

    // The name of a species record 1-493, of an item the game has, of a move 1-467; empty when
    // there is none (record 0, a form or egg record, item 0, an unused "???" item slot, a
    // number past the list's end, a move without a name list).
    std::string_view species(int record) const;
    std::string_view item(int number) const;
    std::string_view move(int number) const;
    // Whether moves have names here (otherwise they go by number, and any of 1-467 is one).
    bool hasMoveNames() const { return !m_moves.empty(); }

    // The number of a name (ASCII case ignored); nothing when no entry has it.
    std::optional<int> findSpecies(std::string_view name) const;
    std::optional<int> findItem(std::string_view name) const;
    std::optional<int> findMove(std::string_view name) const;

private:
    const Game* m_game;
    std::vector<std::string_view> m_species; // index = record, 0-493
    std::span<const std::string_view> m_moves;
};

} // namespace morvane
