// One bank of the game's own text (a member of the message archive): its strings decoded to
// UTF-8 through the character table, and encoded back. A decoded string keeps the codes it was
// read with, so that a bank encoded again is the bank that was read, byte for byte.
#pragma once

#include "Checked.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct BankString
{
    // The text: the table's characters, "\n", "\r" and "\f" for the line and page breaks,
    // {cmd 0x0123 1,2} for a command with its arguments, \x1234 for a code the table lacks.
    std::string text;
    // The codes as the bank holds them once the key is taken off, up to and with the end
    // marker 0xFFFF (and whatever the string's length counts after it).
    std::vector<std::uint16_t> codes;
    // Stored as a compressed name: 0xF100, then 9-bit characters packed in 15-bit units.
    bool compressed = false;

    // Whether the string holds neither a line or page break nor a command: what a name is.
    bool isSingleLine() const;
};

struct TextBank
{
    std::uint16_t key = 0;
    std::vector<BankString> strings;
};

// Decodes a bank: u16 string count, u16 key, the table of {offset, length} pairs under the
// key, then each string's codes under its own running key. A damaged bank (a table or a
// string outside the bank, a string without its end marker, a command longer than its string)
// is refused with the reason.
Checked<TextBank> decodeBank(std::span<const std::uint8_t> bytes);

// The bank's bytes as the games lay a bank out (the table, then the strings one after the
// other in order), each string's codes under the bank's key.
std::vector<std::uint8_t> encodeBank(const TextBank& bank);

// The codes of a text written as BankString::text, ended by 0xFFFF; `compressed` packs them as
// a compressed name. One code per character: where the table gives a character two codes, the
// lower. A character the table lacks, a malformed escape or command, or (compressed) a command
// or a code above 0x1FE is refused with the reason.
Checked<std::vector<std::uint16_t>> encodeText(std::string_view text, bool compressed = false);

} // namespace morvane
