/*
 * Turns codes into text and text into codes through indexes built once, at the first lookup, from
 * the compiled-in table. Low codes go straight to a slot and the rest through a binary search,
 * while matching tries ever shorter beginnings of its input in a hash map. The indexes do not
 * change afterwards, and the views handed out point at the table's static text.
 */
#include "CharacterTable.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvane::CharacterTable {
namespace {

struct Entry
{
    std::uint16_t code;
    std::string_view text;
};

// In the table's order.
constexpr Entry kEntries[] = {
#include "CharacterTableData.inc"
};

// Codes below this are looked up directly; the few above it by a search.
constexpr std::size_t kDirect = 0x1000;

struct Lookup
{
    std::vector<Entry> byCode;
    // Starts as 4096 empty slots, so a low code missing from the table reads as nullopt.
    std::vector<std::optional<std::string_view>> direct = decltype(direct)(kDirect);
    std::unordered_map<std::string_view, std::uint16_t> codes; // the lowest code of each text
    std::size_t longest = 0;

    Lookup() : byCode(std::begin(kEntries), std::end(kEntries))
    {
        // Has to come before the loop: emplace keeps the first code it sees for a text, which is
        // the lowest only in sorted order. The binary search in text() needs the same order.
        std::sort(byCode.begin(), byCode.end(),
                  [](const Entry& a, const Entry& b) { return a.code < b.code; });
        for (const Entry& entry : byCode) {
            if (entry.code < kDirect) {
                direct[entry.code] = entry.text;
            }
            codes.emplace(entry.text, entry.code); // keeps the first, lowest code
            longest = std::max(longest, entry.text.size());
        }
    }
};

const Lookup& lookup()
{
    static const Lookup instance;
    return instance;
}

} // namespace

std::optional<std::string_view> text(std::uint16_t code)
{
    const Lookup& table = lookup();
    if (code < kDirect) {
        return table.direct[code];
    }
    const std::vector<Entry>& entries = table.byCode;
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), code,
                         [](const Entry& entry, std::uint16_t c) { return entry.code < c; });
    if (found == entries.end() || found->code != code) {
        return std::nullopt;
    }
    return found->text;
}

std::optional<Match> match(std::string_view text)
{
    const Lookup& table = lookup();
    // Lengths are in bytes, longest first, so a short text cannot hide a longer one that begins
    // with it. Empty input never enters the loop.
    for (std::size_t length = std::min(text.size(), table.longest); length > 0; --length) {
        const auto found = table.codes.find(text.substr(0, length));
        if (found != table.codes.end()) {
            return Match{found->second, length};
        }
    }
    return std::nullopt;
}

std::size_t size()
{
    return std::size(kEntries);
}

} // namespace morvane::CharacterTable
