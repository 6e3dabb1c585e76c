#include "SpeciesFilter.h"

#include "BoxNumbers.h"
#include "Games.h"
#include "RecordEntry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace morvane {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> numberIn(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.size() > 4 || !allDigits(text)) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

// "N" or "N-M": the dex numbers it covers.
std::optional<std::pair<int, int>> dexRange(std::string_view filter)
{
    const auto dash = filter.find('-');
    const auto low = numberIn(filter.substr(0, dash));
    if (dash == std::string_view::npos) {
        return low ? std::optional(std::pair(*low, *low)) : std::nullopt;
    }
    const auto high = numberIn(filter.substr(dash + 1));
    if (!low || !high) {
        return std::nullopt;
    }
    return std::pair(std::min(*low, *high), std::max(*low, *high));
}

} // namespace

bool matchesFilter(const Game& game, int entry, const SpeciesRecord& record,
                   std::string_view filter)
{
    filter = trimmed(filter);
    if (filter.empty()) {
        return true;
    }
    if (const auto range = dexRange(filter)) {
        const int dex = nationalDex(game, entry);
        return dex >= range->first && dex <= range->second;
    }
    const std::string wanted = foldedText(filter);
    const auto contains = [&](std::string_view text) {
        return foldedText(text).find(wanted) != std::string::npos;
    };
    if (contains(game.species[static_cast<std::size_t>(entry)].name)) {
        return true;
    }
    constexpr std::array kSearched = {FieldId::type1, FieldId::type2, FieldId::ability1,
                                      FieldId::ability2};
    return std::any_of(kSearched.begin(), kSearched.end(),
                       [&](FieldId field) { return contains(fieldText(record, field, game)); });
}

int statTotal(const SpeciesRecord& record)
{
    int total = 0;
    for (int s = 0; s < 6; ++s) {
        total += record.values[static_cast<std::size_t>(s)];
    }
    return total;
}

} // namespace morvane
