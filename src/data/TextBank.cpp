/*
 * Converts a text bank between its stored bytes and strings a user can read and type. decodeBank
 * undoes the XOR on the table and the characters, then decodeString turns the 16-bit codes into
 * text and keeps the codes beside it. encodeText turns typed text back into codes, and encodeBank
 * lays the codes out as bytes under the same keys. The codes are what gets written, not the text,
 * so an edited text must pass through encodeText and be stored as codes before encodeBank. A
 * damaged bank or text that cannot be encoded comes back as a refused result with its reason.
 */
#include "TextBank.h"

#include "CharacterTable.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace morvane {
namespace {

using LittleEndian::u16;
using LittleEndian::u32;

constexpr std::uint16_t kEnd = 0xFFFF;
// Followed by an id, an argument count and that many arguments, so a command takes three codes
// plus its arguments.
constexpr std::uint16_t kCommand = 0xFFFE;
// Marks a compressed name only as a string's first code; further on it is handled like any other
// character code.
constexpr std::uint16_t kCompressed = 0xF100;
// Nine one-bits, the largest value a packed character can have, so packed characters stop at
// 0x1FE.
constexpr std::uint16_t kCompressedEnd = 0x1FF;
constexpr std::uint16_t kLineBreak = 0xE000;
constexpr std::uint16_t kParagraph = 0x25BC;
constexpr std::uint16_t kPageBreak = 0x25BD;
// Two 16-bit values: the string count, then the bank's key.
constexpr std::int64_t kHeaderSize = 4;
// Two 32-bit values: the string's offset from the bank's first byte, then its length in 16-bit
// codes.
constexpr std::int64_t kEntrySize = 8;

// The key of entry i's offset and length (i from 1), in both halves of each.
std::uint32_t tableKey(std::uint32_t i, std::uint16_t key)
{
    // Unsigned wrap-around is harmless here, since only the low 16 bits are kept. With i = 1 and
    // key = 1, k is 0x02FD and the result 0x02FD02FD.
    const std::uint32_t k = (765u * i * key) & 0xFFFFu;
    return k | (k << 16);
}

// The running key of string i's first character (i from 1); each character adds 18749.
std::uint16_t firstCharacterKey(std::uint32_t i)
{
    // For i = 1 this gives 596947 mod 65536 = 7123, so the second character's key is 7123 + 18749
    // = 25872. The key depends on the string's place in the bank and not on the bank's key, so
    // moving a string changes its stored bytes.
    return static_cast<std::uint16_t>((i * 596947u) & 0xFFFFu);
}
constexpr std::uint16_t kCharacterStep = 18749;

// Always four digits, as hexDigits accepts no other length; the buffer has room for them and the
// terminating zero.
std::string hex4(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

// A code without a table entry becomes an escape such as \x01AF, which encodeText reads back as
// the same code, so unknown characters survive an edit.
void appendCharacter(std::string& text, std::uint16_t code)
{
    if (const auto character = CharacterTable::text(code)) {
        text += *character;
    } else {
        text += "\\x";
        text += hex4(code);
    }
}

// A compressed name's characters: 15 bits of each unit after 0xF100, read 9 bits at a time
// until 0x1FF or the end marker.
std::string decodeCompressed(std::span<const std::uint16_t> codes)
{
    std::string text;
    std::uint32_t container = 0;
    int bits = 0;
    // Starts at 1 to skip the 0xF100 marker. At most 8 bits are left over from the previous unit,
    // so the container never holds more than 23.
    for (std::size_t j = 1; j < codes.size() && codes[j] != kEnd; ++j) {
        container |= std::uint32_t{codes[j] & 0x7FFFu} << bits;
        bits += 15;
        // The low bits come first, so a character may begin in the top bits of one unit and end in
        // the bottom bits of the next. Fewer than 9 bits left at the end marker are dropped.
        while (bits >= 9) {
            const auto character = static_cast<std::uint16_t>(container & 0x1FF);
            container >>= 9;
            bits -= 9;
            if (character == kCompressedEnd) {
                return text;
            }
            appendCharacter(text, character);
        }
    }
    return text;
}

// The text of string `number` (from 0, for the reasons) from its codes.
Checked<BankString> decodeString(std::vector<std::uint16_t> codes, int number)
{
    const auto fault = [number](const std::string& what) {
        return Checked<BankString>::refused("The text bank is damaged: string " +
                                            std::to_string(number) + " " + what + ".");
    };
    BankString string;
    string.text.reserve(codes.size()); // one byte a character for the Latin letters
    std::size_t j = 0;
    bool ended = false;
    while (j < codes.size() && !ended) {
        const std::uint16_t code = codes[j];
        if (code == kEnd) {
            ended = true;
        } else if (code == kCommand) {
            // The first test must come first, since it makes reading the argument count at j + 2
            // valid. The second lets the arguments reach exactly to the end of the codes; the
            // string is then refused below for having no end marker.
            if (j + 2 >= codes.size() || j + 3 + codes[j + 2] > codes.size()) {
                return fault("has a command at character " + std::to_string(j) +
                             " that runs past the string's end");
            }
            const std::uint16_t arguments = codes[j + 2];
            string.text += "{cmd 0x";
            string.text += hex4(codes[j + 1]);
            for (std::size_t a = 0; a < arguments; ++a) {
                string.text += a == 0 ? ' ' : ',';
                string.text += std::to_string(codes[j + 3 + a]);
            }
            string.text += "}";
            // Steps over the arguments as a block, so that an argument equal to 0xFFFF or 0xFFFE
            // is not taken for an end marker or a new command.
            j += 3 + std::size_t{arguments};
        } else if (code == kCompressed && j == 0) {
            // decodeCompressed would also stop at the end of the codes, so the missing marker has
            // to be caught here; leaving the loop with `ended` still false leads to the refusal
            // below.
            if (std::find(codes.begin(), codes.end(), kEnd) == codes.end()) {
                break;
            }
            string.compressed = true;
            string.text = decodeCompressed(codes);
            ended = true;
        } else {
            appendCharacter(string.text, code);
            ++j;
        }
    }
    if (!ended) {
        return fault("has no end marker");
    }
    // All codes are kept, including the end marker and whatever follows it, so an unedited string
    // is written back with the codes it was read with.
    string.codes = std::move(codes);
    return string;
}

// Takes exactly four digits of either case; a shorter piece cut from the end of a text is refused
// by the length test, so callers need not check first.
std::optional<std::uint16_t> hexDigits(std::string_view text)
{
    if (text.size() != 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::uint16_t>(value);
}

// "{cmd 0x0123 1,2}" at the start of `text`: the codes FFFE 0123 0002 0001 0002 and the
// bytes taken; nothing when it is not a well-formed command.
std::optional<std::pair<std::vector<std::uint16_t>, std::size_t>> command(std::string_view text)
{
    constexpr std::string_view kStart = "{cmd 0x";
    const std::size_t close = text.find('}');
    if (!text.starts_with(kStart) || close == std::string_view::npos) {
        return std::nullopt;
    }
    // The prefix contains no closing brace, so `close` lies at or after its end and the
    // subtraction cannot go below zero.
    const std::string_view inside = text.substr(kStart.size(), close - kStart.size());
    const auto id = hexDigits(inside.substr(0, 4));
    if (!id) {
        return std::nullopt;
    }
    // The 0 holds the place of the argument count, which is filled in once the arguments have been
    // read.
    std::vector<std::uint16_t> codes{kCommand, *id, 0};
    std::string_view rest = inside.substr(4);
    if (!rest.empty()) {
        if (rest.front() != ' ') {
            return std::nullopt;
        }
        rest.remove_prefix(1);
        while (true) {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            const std::string_view number = rest.substr(0, comma);
            std::uint32_t value = 0;
            // At most five digits keeps the value below 100000, so it cannot overflow before the
            // range test. An empty number also refuses a doubled or trailing comma and a space
            // with nothing after it.
            if (number.empty() || number.size() > 5 ||
                !std::all_of(number.begin(), number.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
                return std::nullopt;
            }
            for (char c : number) {
                value = value * 10 + static_cast<std::uint32_t>(c - '0');
            }
            // The count is itself stored in 16 bits, so no more than 65535 arguments are taken.
            if (value > 0xFFFF || codes.size() - 3 >= 0xFFFF) {
                return std::nullopt;
            }
            codes.push_back(static_cast<std::uint16_t>(value));
            if (comma == rest.size()) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    codes[2] = static_cast<std::uint16_t>(codes.size() - 3);
    return std::pair{std::move(codes), close + 1};
}

// The bytes of the UTF-8 character at the start of `text` (at least 1).
std::size_t characterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return std::min(length, text.size());
}

// The reverse of decodeCompressed. Characters must be below 0x1FF: a larger one would spill into
// its neighbour's bits or read as the end. The single character 1 becomes F100 7E01 FFFF. Units
// keep their top bit clear, so none can equal the end marker.
std::vector<std::uint16_t> compress(std::span<const std::uint16_t> characters)
{
    std::vector<std::uint16_t> codes{kCompressed};
    std::uint32_t container = 0;
    int bits = 0;
    for (std::uint16_t character : characters) {
        container |= std::uint32_t{character} << bits;
        bits += 9;
        while (bits >= 15) {
            codes.push_back(static_cast<std::uint16_t>(container & 0x7FFF));
            container >>= 15;
            bits -= 15;
        }
    }
    // With 3 or 6 bits waiting, the padding holds a full 0x1FF. With 9 or 12 it is too short for a
    // character, and the end marker stops the reader instead. Five characters fill three units
    // exactly and need no padding.
    if (bits > 0) { // the rest of the last unit is ones, which read as the name's end
        codes.push_back(static_cast<std::uint16_t>((container | (0x7FFFu << bits)) & 0x7FFF));
    }
    codes.push_back(kEnd);
    return codes;
}

} // namespace

// Judged from the codes, not the text. The first command already gives false, so its arguments are
// never mistaken for line breaks or an end marker.
bool BankString::isSingleLine() const
{
    if (compressed) {
        return true; // a compressed name has no room for anything but characters
    }
    for (std::size_t j = 0; j < codes.size() && codes[j] != kEnd; ++j) {
        if (codes[j] == kCommand || codes[j] == kLineBreak || codes[j] == kParagraph ||
            codes[j] == kPageBreak) {
            return false;
        }
    }
    return true;
}

Checked<TextBank> decodeBank(std::span<const std::uint8_t> bytes)
{
    using Result = Checked<TextBank>;
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (size < kHeaderSize) {
        return Result::refused("The text bank is cut short: it holds " + std::to_string(size) +
                               " bytes, fewer than its 4-byte header.");
    }
    const std::uint32_t count = u16(bytes, 0);
    TextBank bank;
    bank.key = static_cast<std::uint16_t>(u16(bytes, 2));
    // Computed in 64 bits and checked before the table is read, so a false count cannot lead to
    // reads past the bank.
    const std::int64_t tableEnd = kHeaderSize + kEntrySize * count;
    if (tableEnd > size) {
        return Result::refused("The text bank is damaged: its " + std::to_string(count) +
                               " strings need a table of " + std::to_string(tableEnd) +
                               " bytes, but the bank holds " + std::to_string(size) + ".");
    }
    bank.strings.reserve(count);
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::size_t at = static_cast<std::size_t>(kHeaderSize + kEntrySize * (i - 1));
        // Entry numbers start at 1 for the keys but at 0 in the messages. The values are widened
        // to 64 bits so that offset + 2 * length cannot overflow with damaged entries.
        const std::int64_t offset = u32(bytes, at) ^ tableKey(i, bank.key);
        const std::int64_t length = u32(bytes, at + 4) ^ tableKey(i, bank.key);
        const int number = static_cast<int>(i - 1);
        // Must precede the allocation below, as it limits the length to what the bank can hold. A
        // zero length passes here and is refused by decodeString for its missing end marker.
        if (offset < tableEnd || offset + 2 * length > size) {
            return Result::refused(
                "The text bank is damaged: string " + std::to_string(number) + " lies at bytes " +
                std::to_string(offset) + " to " + std::to_string(offset + 2 * length) +
                (offset < tableEnd ? ", inside the bank's table"
                                   : ", past the bank's end at " + std::to_string(size)) +
                ".");
        }
        std::vector<std::uint16_t> codes(static_cast<std::size_t>(length));
        std::uint16_t key = firstCharacterKey(i);
        for (std::size_t j = 0; j < codes.size(); ++j) {
            codes[j] = static_cast<std::uint16_t>(
                u16(bytes, static_cast<std::size_t>(offset) + 2 * j) ^ key);
            key = static_cast<std::uint16_t>(key + kCharacterStep);
        }
        Checked<BankString> string = decodeString(std::move(codes), number);
        if (!string) {
            return Result::refused(string.reason());
        }
        bank.strings.push_back(std::move(string).take());
    }
    return bank;
}

// Packs the strings in order right after the table and computes new offsets, whatever gaps or
// order the bank was read with. Two strings of 3 and 2 codes have a table ending at 20, start at
// 20 and 26, and make 30 bytes.
std::vector<std::uint8_t> encodeBank(const TextBank& bank)
{
    using LittleEndian::put16;
    using LittleEndian::put32;
    const auto count = static_cast<std::uint32_t>(bank.strings.size());
    std::size_t size = static_cast<std::size_t>(kHeaderSize + kEntrySize * count);
    for (const BankString& string : bank.strings) {
        size += 2 * string.codes.size();
    }
    std::vector<std::uint8_t> bytes(size, 0);
    put16(bytes, 0, count);
    put16(bytes, 2, bank.key);
    std::size_t offset = static_cast<std::size_t>(kHeaderSize + kEntrySize * count);
    for (std::uint32_t i = 1; i <= count; ++i) {
        const BankString& string = bank.strings[i - 1];
        const std::size_t at = static_cast<std::size_t>(kHeaderSize + kEntrySize * (i - 1));
        put32(bytes, at, static_cast<std::uint32_t>(offset) ^ tableKey(i, bank.key));
        put32(bytes, at + 4,
              static_cast<std::uint32_t>(string.codes.size()) ^ tableKey(i, bank.key));
        std::uint16_t key = firstCharacterKey(i);
        for (std::uint16_t code : string.codes) {
            // XOR with the same key sequence both hides and restores a code, so this mirrors the
            // loop in decodeBank; the two must change together.
            put16(bytes, offset, static_cast<std::uint16_t>(code ^ key));
            key = static_cast<std::uint16_t>(key + kCharacterStep);
            offset += 2;
        }
    }
    return bytes;
}

// Returns the codes with their end marker, ready for BankString::codes. Positions in the reasons
// count bytes of the UTF-8 text, not characters.
Checked<std::vector<std::uint16_t>> encodeText(std::string_view text, bool compressed)
{
    using Result = Checked<std::vector<std::uint16_t>>;
    std::vector<std::uint16_t> codes;
    bool hasCommand = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("\\x")) {
            const auto code = hexDigits(rest.substr(2, 4));
            if (!code) {
                return Result::refused("The escape at byte " + std::to_string(i) +
                                       " needs four hexadecimal digits after \\x.");
            }
            // Either code would change how the rest of the string is read: text after an end
            // marker would be lost, and a command would take the following characters as its id
            // and arguments.
            if (*code == kEnd || *code == kCommand) {
                return Result::refused("The escape at byte " + std::to_string(i) +
                                       " is a code that ends a string or starts a command; "
                                       "write a command as {cmd 0x0123 1,2}.");
            }
            codes.push_back(*code);
            i += 6;
        } else if (rest.front() == '{') {
            auto parsed = command(rest);
            if (!parsed) {
                return Result::refused("The command at byte " + std::to_string(i) +
                                       " is not written as {cmd 0x0123} or {cmd 0x0123 1,2}.");
            }
            codes.insert(codes.end(), parsed->first.begin(), parsed->first.end());
            hasCommand = true;
            i += parsed->second;
        } else if (const auto match = CharacterTable::match(rest)) {
            codes.push_back(match->code);
            i += match->length;
        } else {
            return Result::refused(
                "The character \"" + std::string(rest.substr(0, characterLength(rest))) +
                "\" at byte " + std::to_string(i) + " is not in the game's character table.");
        }
    }
    if (!compressed) {
        codes.push_back(kEnd);
        return codes;
    }
    // The end marker is not yet in `codes` here, as it would fail this test; compress adds its
    // own.
    const bool fits = std::all_of(codes.begin(), codes.end(),
                                  [](std::uint16_t code) { return code < kCompressedEnd; });
    if (hasCommand || !fits) {
        return Result::refused("A compressed name holds only characters of codes up to 0x1FE.");
    }
    return compress(codes);
}

} // namespace morvane
