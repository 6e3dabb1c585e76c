/*
 * Looks up names by number and numbers by name, in lists where the index is the number and slot 0
 * is never used. Species names are laid out by record once, in the constructor; items are read
 * from the game's list and moves from the list passed in.
 */
#include "EvolutionNames.h"

#include "AsciiCase.h"
#include "EvolutionRecord.h"

#include <algorithm>

namespace morvane {
namespace {

// The item slots the games leave unused are listed as "???".
constexpr std::string_view kUnusedItem = "???";

std::string_view nameAt(std::span<const std::string_view> names, int number)
{
    if (number < 1 || number >= static_cast<int>(names.size())) {
        return {};
    }
    return names[static_cast<std::size_t>(number)];
}

std::optional<int> find(std::span<const std::string_view> names, std::string_view name,
                        std::string_view unused = {})
{
    // An empty name would match a slot that has none, and the unused marker would match a slot
    // that is no real item.
    if (name.empty() || name == unused) {
        return std::nullopt;
    }
    // The first match wins when two slots share a name.
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (equalIgnoringAsciiCase(names[i], name)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace

// Move lists are cut to indexes 0-467, so a longer one names no move 468; taking the smaller size
// keeps a shorter list within its bounds.
EvolutionNames::EvolutionNames(const Game& game, std::span<const std::string_view> moves)
    : m_game(&game), m_species(kLastEvolutionTarget + 1),
      m_moves(moves.subspan(0, std::min<std::size_t>(moves.size(), kLastMove + 1)))
{
    // Form and egg records are skipped, and a species record the list lacks keeps an empty name.
    for (const SpeciesListEntry& entry : game.species) {
        if (entry.record >= 1 && entry.record <= kLastEvolutionTarget) {
            m_species[static_cast<std::size_t>(entry.record)] = entry.name;
        }
    }
}

std::string_view EvolutionNames::species(int record) const
{
    return nameAt(m_species, record);
}

std::string_view EvolutionNames::item(int number) const
{
    const std::string_view name = nameAt(m_game->items, number);
    return name == kUnusedItem ? std::string_view{} : name;
}

std::string_view EvolutionNames::move(int number) const
{
    return nameAt(m_moves, number);
}

std::optional<int> EvolutionNames::findSpecies(std::string_view name) const
{
    return find(m_species, name);
}

std::optional<int> EvolutionNames::findItem(std::string_view name) const
{
    return find(m_game->items, name, kUnusedItem);
}

std::optional<int> EvolutionNames::findMove(std::string_view name) const
{
    return find(m_moves, name);
}

} // namespace morvane
