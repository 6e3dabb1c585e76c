// The generation's character table: one 16-bit code per character of the games' text, and the
// text each code stands for (UTF-8; the control codes as the escapes "\n", "\r", "\f"). Built
// into the program from tables/charmap.tsv at build time; decoder and encoder both use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvane::CharacterTable {

// The text of a code; nothing for a code the table does not hold.
std::optional<std::string_view> text(std::uint16_t code);

struct Match
{
    std::uint16_t code = 0;
    std::size_t length = 0; // bytes of the text taken
};
// The code of the longest table text that begins `text`; where the table gives one text to
// several codes (the full-width "ｚ" is 00DF and 00F5), the lowest code. Nothing when no table
// text begins it.
std::optional<Match> match(std::string_view text);

// How many codes the table holds.
std::size_t size();

} // namespace morvane::CharacterTable
