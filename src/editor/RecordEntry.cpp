#include "RecordEntry.h"

#include "BoxNumbers.h"
#include "NameFold.h"
#include "SpeciesEditor.h"
#include "ValueLists.h"
#include "common/Rounding.h"

#include <algorithm>
#include <map>
#include <vector>

namespace morvane {
namespace {

// More digits than this stand above every field's largest value (65280 has five).
constexpr std::size_t kLongestNumber = 6;

EntryResult refused(std::string reason)
{
    return {false, {}, std::move(reason)};
}

// The number of a digit string without the zeros in front; nothing when it is not digits.
// Numbers too long for any field come back as one above the largest of them.
std::optional<int> digitsValue(std::string_view text)
{
    if (text.empty() || !allDigits(text)) {
        return std::nullopt;
    }
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
    const std::string_view digits = text.substr(first);
    if (digits.size() > kLongestNumber) {
        return 1'000'000;
    }
    int value = 0;
    for (const char c : digits) {
        value = 10 * value + (c - '0');
    }
    return value;
}

// The growth rates' other texts: their names ("Medium Slow") and their numbers without the
// thousands separators ("1059860"), as a spreadsheet turns "1,059,860" into a number.
void addGrowthRateTexts(std::map<std::string, int>& map)
{
    const auto texts = ValueLists::growthRates();
    const auto names = ValueLists::growthRateNames();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string digits(texts[i]);
        std::erase(digits, ',');
        map.emplace(digits, static_cast<int>(i));
        map.emplace(foldedText(names[i]), static_cast<int>(i));
    }
}

// The entries of every list in every game by their folded text, the first of equal texts
// winning ("???"): built once, as a bulk edit looks up the same lists many times.
const std::map<std::string, int>& entriesByText(ValueList list, const Game& game)
{
    constexpr std::size_t kLists = static_cast<std::size_t>(ValueList::Colors) + 1;
    static const std::vector<std::map<std::string, int>> maps = [] {
        std::vector<std::map<std::string, int>> all(allGames().size() * kLists);
        for (const Game& g : allGames()) {
            for (std::size_t k = 1; k < kLists; ++k) {
                const auto texts = valueListTexts(static_cast<ValueList>(k), g);
                auto& map = all[static_cast<std::size_t>(g.id) * kLists + k];
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    map.emplace(foldedText(texts[i]), static_cast<int>(i));
                }
                if (static_cast<ValueList>(k) == ValueList::GrowthRates) {
                    addGrowthRateTexts(map);
                }
            }
        }
        return all;
    }();
    return maps.at(static_cast<std::size_t>(game.id) * kLists + static_cast<std::size_t>(list));
}

EntryResult enterNumber(SpeciesRecord& record, const FieldSpec& spec, std::string_view text)
{
    // An empty cell is the 0 that leaving an empty box gives.
    const std::optional<int> given = text.empty() ? std::optional<int>(0) : digitsValue(text);
    if (!given) {
        return refused("the field takes digits only");
    }
    int value = std::min(*given, spec.largest);
    if (spec.kind == FieldKind::HatchSteps) {
        value = 256 * static_cast<int>(roundHalfEven(value / 256.0));
    }
    record[spec.id] = value;
    const std::string shown = std::to_string(value);
    const bool changed = text.empty() || value != *given;
    return {true, changed ? shown : std::string(), {}};
}

EntryResult enterGender(SpeciesRecord& record, std::string_view text)
{
    if (foldedText(text) == kGenderlessText) {
        record.genderless = true;
        return {true, {}, {}};
    }
    const std::optional<int> given = digitsValue(text);
    if (!given) {
        return refused(text.empty() ? "give the slider position, 0 to 254, or \"genderless\""
                                    : "the field takes digits only: the slider position, 0 to "
                                      "254, or \"genderless\"");
    }
    const int largest = fieldSpec(FieldId::gender).largest;
    record.genderless = false;
    record[FieldId::gender] = std::min(*given, largest);
    return {true, *given > largest ? std::to_string(largest) : std::string(), {}};
}

} // namespace

std::string foldedText(std::string_view text)
{
    return foldName(text);
}

int listEntryOf(const FieldSpec& field, std::string_view text, const Game& game)
{
    const auto size = static_cast<int>(valueListTexts(field.list, game).size());
    // No entry's text is digits alone, so digits are always an index.
    if (const auto index = digitsValue(text); index && text.size() <= 4) {
        return *index < size ? *index : -1;
    }
    const std::string wanted = foldedText(text);
    // The image's own names first, then the built-in ones: an export of either imports.
    const auto texts = valueListTexts(field.list, game);
    if (texts.data() != valueListTexts(field.list, morvane::game(game.id)).data()) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (foldedText(texts[i]) == wanted) {
                return static_cast<int>(i);
            }
        }
    }
    const auto& byText = entriesByText(field.list, game);
    const auto found = byText.find(wanted);
    return found == byText.end() ? -1 : found->second;
}

std::string noListEntryReason(const FieldSpec& field, const Game& game)
{
    // The held items are the game's own: which game's list it is says why one is missing.
    const std::string where =
        field.list == ValueList::Items ? " in " + std::string(game.name) : std::string();
    return "the list has no such entry" + where + " (give its text or an index from 0 to " +
           std::to_string(lastListIndex(field, game)) + ")";
}

EntryResult enterField(SpeciesRecord& record, FieldId field, std::string_view text,
                       const Game& game)
{
    const FieldSpec& spec = fieldSpec(field);
    switch (spec.kind) {
    case FieldKind::Number:
    case FieldKind::EffortValue:
    case FieldKind::HatchSteps:
        return enterNumber(record, spec, text);
    case FieldKind::Gender:
        return enterGender(record, text);
    case FieldKind::MachineFlag:
        if (text != "0" && text != "1") {
            return refused("give 1 to check the box or 0 to clear it");
        }
        record[field] = text == "1" ? 1 : 0;
        return {true, {}, {}};
    case FieldKind::List:
        break;
    }
    const int entry = listEntryOf(spec, text, game);
    if (entry < 0) {
        return refused(noListEntryReason(spec, game));
    }
    record[field] = entry;
    return {true, {}, {}};
}

std::string fieldText(const SpeciesRecord& record, FieldId field, const Game& game)
{
    const FieldSpec& spec = fieldSpec(field);
    const int value = record[field];
    if (spec.kind == FieldKind::Gender && record.genderless) {
        return std::string(kGenderlessText);
    }
    if (spec.kind != FieldKind::List) {
        return std::to_string(value);
    }
    const auto texts = valueListTexts(spec.list, game);
    return value >= 0 && value < static_cast<int>(texts.size())
               ? std::string(texts[static_cast<std::size_t>(value)])
               : std::string();
}

std::string abilityProblem(const SpeciesRecord& record)
{
    if (record[FieldId::ability1] == 0 && record[FieldId::ability2] == 0) {
        return std::string(SpeciesEditor::kAbilityWarningText);
    }
    return {};
}

} // namespace morvane
