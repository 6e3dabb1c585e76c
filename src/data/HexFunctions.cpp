/*
 * Reads and writes one or two bytes of a file at a 1-based position, and converts numbers to and
 * from hex and binary text. The byte routines check the position first, and the writers also parse
 * and reduce the typed text, so bad input throws before a DataFile is opened. Each access then
 * goes through readTwo or writeBytes, which open, transfer and close in one call. The text
 * conversions touch no file and share no state.
 */
#include "HexFunctions.h"

#include "DataFile.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace morvane::HexFunctions {
namespace {

using detail::DataFile;

void requireValidPosition(const std::string& path, std::int32_t position)
{
    if (position < 1) {
        throw FileAccessError(path, position, "cannot use the position", "positions start at 1");
    }
}

// The text as a whole decimal number: an optional minus, then digits only. The controls
// hand over what the user typed, so anything else (blank, "12a", " 5") is refused rather
// than guessed at.
std::int64_t parseValue(const std::string& path, std::int32_t position, std::string_view text)
{
    const auto refuse = [&](const std::string& why) {
        throw FileAccessError(path, position,
                              "cannot write the value \"" + std::string(text) + "\"", why);
    };
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        i = 1;
    }
    // Both the empty text and a lone "-" end up here, since no digit is left to read.
    if (i == text.size()) {
        refuse("it is not a whole decimal number");
    }
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            refuse("it is not a whole decimal number");
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps magnitude at 2^31 or less before the next
        // multiplication, so 64 bits cannot overflow however long the text is. 2^31 itself must
        // pass here because -2147483648 is valid.
        if (magnitude > std::int64_t{1} << 31) {
            refuse("it lies outside the 32-bit range");
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Only 2147483648 without a minus can still fail at this point.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        refuse("it lies outside the 32-bit range");
    }
    return value;
}

// The value modulo 2^bits, a negative value in two's complement.
std::uint32_t reduce(std::int64_t value, int bits)
{
    // With 8 bits the mask is 0xFF: 300 gives 44, and -1 gives 255.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) &
                                      ((std::uint64_t{1} << bits) - 1));
}

// The array holds two bytes, so count must be 1 or 2.
std::array<std::uint8_t, 2> readTwo(const std::string& path, std::int32_t position,
                                    std::size_t count)
{
    requireValidPosition(path, position);
    std::array<std::uint8_t, 2> bytes{}; // what lies past the end reads as 0
    DataFile file(path, DataFile::Mode::Read, position);
    file.readAt(position - 1, bytes.data(), count);
    file.close();
    return bytes;
}

void writeBytes(const std::string& path, std::int32_t position, const std::uint8_t* bytes,
                std::size_t count)
{
    DataFile file(path, DataFile::Mode::Update, position);
    // Positions count from 1 but file offsets from 0, hence the subtraction.
    file.writeAt(position - 1, bytes, count);
    file.close();
}

} // namespace

int ReadByte(const std::string& path, std::int32_t position)
{
    return readTwo(path, position, 1)[0];
}

int ReadWord(const std::string& path, std::int32_t position)
{
    const auto bytes = readTwo(path, position, 2);
    // The bytes 0x34, 0x12 give 52 + 256 * 18 = 4660, which is 0x1234.
    return bytes[0] + 256 * bytes[1];
}

void WriteByte(const std::string& path, std::int32_t position, std::string_view value)
{
    requireValidPosition(path, position);
    const auto byte = static_cast<std::uint8_t>(reduce(parseValue(path, position, value), 8));
    writeBytes(path, position, &byte, 1);
}

void WriteWord(const std::string& path, std::int32_t position, std::string_view value)
{
    requireValidPosition(path, position);
    const std::uint32_t word = reduce(parseValue(path, position, value), 16);
    // reduce has left 16 bits, so the shifted half fits one byte: "-2" becomes 0xFFFE and is
    // stored as FE FF.
    const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(word & 0xFF),
                                            static_cast<std::uint8_t>(word >> 8)};
    writeBytes(path, position, bytes.data(), bytes.size());
}

std::string HexPad(std::int32_t value, int width)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // A negative value shows its eight two's-complement digits.
    auto rest = static_cast<std::uint32_t>(value);
    std::string digits;
    // The body runs once even for 0, which gives "0" rather than an empty string.
    do {
        digits.insert(digits.begin(), kDigits[rest & 0xF]);
        rest >>= 4;
    } while (rest != 0);
    const std::string padded = "00000000" + digits;
    if (width <= 0) {
        return {};
    }
    const auto keep = static_cast<std::size_t>(width);
    // For 0x1F, width 4 gives "001F" and width 1 cuts it to "F". A width above the padded length
    // returns all of it, here ten characters, without further zeros.
    return keep >= padded.size() ? padded : padded.substr(padded.size() - keep);
}

std::string ToBinaryString(std::int32_t value)
{
    if (value < 0) {
        throw std::invalid_argument("ToBinaryString: the value must not be negative");
    }
    // The first digit is taken before the loop so that 0 yields "0". For 6 the digits come out as
    // 0, 1, 1, each put in front, giving "110".
    std::string bits(1, static_cast<char>('0' + value % 2));
    value /= 2;
    while (value != 0) {
        bits.insert(bits.begin(), static_cast<char>('0' + value % 2));
        value /= 2;
    }
    return bits;
}

std::int32_t FromBinaryString(std::string_view bits)
{
    std::int64_t value = 0;
    for (const char c : bits) {
        if (c != '0' && c != '1') {
            throw std::invalid_argument("FromBinaryString: \"" + std::string(bits) +
                                        "\" holds a character other than 0 and 1");
        }
        // The range test on every digit keeps value far from 64-bit overflow, so the text may be
        // of any length and leading zeros do no harm.
        value = value * 2 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            throw std::out_of_range("FromBinaryString: \"" + std::string(bits) +
                                    "\" lies outside the 32-bit range");
        }
    }
    return static_cast<std::int32_t>(value);
}

} // namespace morvane::HexFunctions
