/*
 * Folds UTF-8 names to a plain lower-case form and compares them by it. foldName decodes one code
 * point at a time and either writes a replacement or copies the original bytes, so text it has no
 * rule for passes through unchanged. sameSpelledName folds first and then decodes the folded text
 * again to drop what is neither letter nor digit.
 */
#include "NameFold.h"

#include "AsciiCase.h"

#include <array>
#include <cstdint>

namespace morvane {
namespace {

// The next code point of UTF-8 text at `at`, and how many bytes it takes; a byte that does
// not start a well-formed character stands for itself (as a code point above the range).
std::pair<std::uint32_t, std::size_t> nextCodePoint(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 1) {
        return {lead, 1};
    }
    if (length == 0 || at + length > text.size()) {
        // Past U+10FFFF, so the byte matches none of the replacements in foldName and is copied as
        // it is; decoding resumes at the very next byte.
        return {0x110000u + lead, 1};
    }
    // The mask keeps the lead byte's payload bits. For é, stored C3 A9, 0x7F >> 2 is 0x1F and
    // leaves 3; the loop then gives (3 << 6) | 0x29 = 0xE9.
    std::uint32_t value = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {0x110000u + lead, 1};
        }
        value = (value << 6) | (byte(at + i) & 0x3Fu);
    }
    return {value, length};
}

// Latin-1 letters U+00C0-U+00FF without their accents, in lower case ("" for × and ÷).
constexpr std::array<std::string_view, 64> kLatin1{
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "×", "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "÷", "o", "u", "u", "u", "u", "y", "th", "y"};

void append(std::string& out, std::string_view text, std::size_t at, std::size_t length)
{
    out.append(text.substr(at, length));
}

} // namespace

std::string foldName(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        auto [c, length] = nextCodePoint(text, at);
        if (c >= 0xFF01 && c <= 0xFF5E) { // full-width ASCII
            // Full-width A, 0xFF21, becomes 0x41 and is then lowered like any ASCII letter.
            c -= 0xFEE0;
        }
        if (c < 0x80) {
            out += lowerAscii(static_cast<char>(c));
        } else if (c >= 0xC0 && c <= 0xFF) {
            out += kLatin1[c - 0xC0];
        } else if (c == 0x152 || c == 0x153) {
            out += "oe";
        } else if (c == 0x2018 || c == 0x2019) {
            out += '\'';
        } else {
            // Copies the source bytes, not the code point, so a malformed byte survives too.
            append(out, text, at, length);
        }
        at += length;
    }
    return out;
}

bool sameName(std::string_view a, std::string_view b)
{
    return foldName(a) == foldName(b);
}

bool sameSpelledName(std::string_view a, std::string_view b)
{
    if (equalIgnoringAsciiCase(a, b)) {
        return true; // the common case: the same name in other capitals
    }
    // Works on folded text, which is why testing a to z is enough. Characters from 0x80 up are
    // kept, so names in other scripts still differ; two names of nothing but ASCII punctuation
    // both become empty and compare equal.
    const auto letters = [](std::string_view text) {
        std::string folded = foldName(text);
        std::string kept;
        std::size_t at = 0;
        while (at < folded.size()) {
            const auto [c, length] = nextCodePoint(folded, at);
            if (c == 0x2640) {
                kept += 'f';
            } else if (c == 0x2642) {
                kept += 'm';
            } else if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                kept.append(folded, at, length);
            }
            at += length;
        }
        return kept;
    };
    return letters(a) == letters(b);
}

} // namespace morvane
