// The names the game's own text gives its species, moves, abilities and items, found in the
// image's message archive by what the banks hold rather than by their numbers alone, and the
// game's lists with them: for a renamed species or a translated release, the lists follow the
// image; where its names are the built-in English ones in other letters ("PIKACHU",
// "Poké Ball"), the built-in spelling stays.
#pragma once

#include "ByteSource.h"
#include "Games.h"
#include "TextBank.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

struct SpeciesSource;

enum class NameKind
{
    Species,
    Moves,
    Abilities,
    Items
};
inline constexpr std::size_t kNameKinds = 4;

// "species names", "move names", "ability names", "item names".
std::string_view nameKindText(NameKind kind);

// Whether a decoded bank holds the list of `kind` for this game: the count, string 0, names
// on one line each (species: 496 strings, "-----" first, the two egg names at 494 and 495;
// moves: 468, "-" first; abilities: 124, "-" first; items: the game's item count).
bool holdsNames(const TextBank& bank, NameKind kind, const Game& game);

// What was found for one list.
struct NameBankChoice
{
    std::optional<int> bank; // the bank read, if one was taken
    bool differs = false;    // its names are not the built-in ones: the list follows the image
    std::string note;        // why no bank was taken, when none was
};

class GameNames
{
public:
    // Reads the message archive that lies at [start, start + length) of the source, looks for
    // each list at the US bank number first and searches the archive when that bank does not
    // hold it. A damaged archive or a list found nowhere (or in banks that disagree) keeps the
    // built-in list and says why. Throws FileAccessError when the source cannot be read.
    static std::shared_ptr<const GameNames> read(ByteSource& source, std::int64_t start,
                                                 std::int64_t length, const Game& game);

    GameNames(const GameNames&) = delete;
    GameNames& operator=(const GameNames&) = delete;

    // The game with the image's names in the lists that differ, the built-in ones elsewhere.
    const Game& game() const { return m_game; }
    // The game as built in.
    const Game& builtIn() const { return *m_builtIn; }
    const NameBankChoice& choice(NameKind kind) const
    {
        return m_choices[static_cast<std::size_t>(kind)];
    }
    // Whether any list follows the image.
    bool anyDiffers() const;
    // One line per list for `check` and the status bar: "species names: bank 362 (the
    // image's names)", "move names: bank 588 (the built-in names)", "ability names: built-in
    // (no bank of the message archive holds them)".
    std::vector<std::string> report() const;

private:
    explicit GameNames(const Game& game);

    const Game* m_builtIn;
    Game m_game;
    std::array<NameBankChoice, kNameKinds> m_choices;
    // The texts the game's spans point into.
    std::vector<std::string> m_speciesNames; // by list position
    std::vector<SpeciesListEntry> m_species;
    std::vector<std::string> m_texts[kNameKinds];
    std::vector<std::string_view> m_items;
    std::vector<std::string_view> m_abilities;
    std::vector<std::string_view> m_machineMoves;
    std::vector<std::string_view> m_moves;

    void take(NameKind kind, int number, const TextBank& bank);
};

// The names of the image the source was opened from, read from its message archive; nullptr
// for a source without one (a lone archive, an image with no text at the game's path). Throws
// FileAccessError when the file cannot be read or is no longer the one that was opened.
std::shared_ptr<const GameNames> readGameNames(const SpeciesSource& source);

} // namespace morvane
