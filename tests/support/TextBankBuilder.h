// Test helper: message banks and message archives built the way the games store them (the
// string table and every character under their keys, compressed names, commands), written from
// the format's description with no code of the program's own reader, so that the two check
// each other. Characters come from the repository's character table, read here on its own.
#pragma once

#include "Games.h"
#include "NdsImageBuilder.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

using Codes = std::vector<std::uint16_t>;

// The code of one character of the table (the first code where the table gives it two).
// Throws std::invalid_argument for a character the table lacks.
std::uint16_t characterCode(std::string_view character);
// The codes of UTF-8 text, one per character, without the end marker.
Codes codesOf(std::string_view text);
// A compressed name: 0xF100, then the characters (all below 0x1FF) 9 bits each in 15-bit
// units, the last unit filled with ones; without the end marker.
Codes compressedCodes(std::string_view text);
// A command: 0xFFFE, its number, the argument count, the arguments.
Codes commandCodes(std::uint16_t command, const std::vector<std::uint16_t>& arguments);

// A bank of these strings (each without its end marker: the builder adds 0xFFFF) under `key`.
std::vector<std::uint8_t> textBank(std::uint16_t key, const std::vector<Codes>& strings);
// The same with every string the codes of a text.
std::vector<std::uint8_t> textBank(std::uint16_t key, const std::vector<std::string>& strings);

// A message archive (NARC) of these banks, each member padded to 4 bytes.
std::vector<std::uint8_t> messageArchive(const std::vector<std::vector<std::uint8_t>>& banks);

// The message archive of one game: the bank count of the US release, empty banks but for the
// name lists at the US numbers (the English names as the release spells them: "BULBASAUR",
// "NIDORAN♀", "Poké Ball"), the upper-case copies of the move and ability lists after them,
// and decoys of the same counts (descriptions with line breaks and a command) elsewhere. One
// bank holds a compressed name and the full-width "ｚ" under both its codes.
struct GameText
{
    int bankCount = 0;
    std::map<int, std::vector<Codes>> banks; // the banks that are not empty

    explicit GameText(const Game& game);

    // The strings of a bank as texts (codes the table has, one per character).
    void setTexts(int bank, const std::vector<std::string>& texts);
    // Moves a bank to another number (the one there is overwritten).
    void move(int from, int to);

    std::vector<std::uint8_t> archive() const;
};

// The bank number of each list in a GameText, and the bank with the compressed name.
inline constexpr int kCompressedNameBank = 2;

// An image of the game (as gameImage) with this message archive at the game's path, and the
// Diamond-style decoy archive that Platinum and HeartGold/SoulSilver images carry, whose
// species names are all "DECOY".
// With a species archive, that one (else the stamped records of gameImage).
NdsImageBuilder gameImageWithText(const Game& game, const GameText& text,
                                  std::vector<std::uint8_t> speciesArchive = {});

} // namespace morvane::test
