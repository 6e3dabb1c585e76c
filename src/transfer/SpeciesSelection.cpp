/*
 * Turns what a user types for species into positions in the game's list, and --where texts into
 * filters tested against records. A single item runs through positionOf, which tries a dex prefix,
 * a list position, the list's own names and then looser spellings, and ends in a Refusal when none
 * fits. selectedPositions splits a selection at its commas, hands ranges to addRange and other
 * items to positionOf, and puts the result in list order. whereFilter resolves its value to a list
 * entry once, so that passes only has to compare numbers.
 */
#include "SpeciesSelection.h"

#include "AsciiCase.h"
#include "BoxNumbers.h"
#include "CliErrors.h"
#include "FieldBinding.h"
#include "FieldEntry.h"
#include "Games.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace morvane::cli {
namespace {

// Digits naming a number of at most four digits (more is no position or dex number of any
// list); nothing otherwise.
std::optional<int> smallNumber(std::string_view text)
{
    // std::stoi throws on an empty text and on a number too large for int; both are ruled out
    // here. Leading zeros are accepted: "0025" is 25.
    if (text.empty() || text.size() > 4 || !allDigits(text)) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

// The text after "dex:" or "#", when it starts so.
std::optional<std::string_view> dexPart(std::string_view text)
{
    for (const std::string_view prefix : {std::string_view("dex:"), std::string_view("#")}) {
        if (text.size() >= prefix.size() &&
            equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix)) {
            // The view points into the caller's text, which must outlive it. A bare "dex:" gives
            // an empty view, not nullopt, so it still counts as a dex request and is refused as
            // one.
            return text.substr(prefix.size());
        }
    }
    return std::nullopt;
}

int lastPosition(const Game& game)
{
    // The cast comes before the subtraction, so an empty list gives -1 and not a wrapped unsigned
    // value.
    return static_cast<int>(game.species.size()) - 1;
}

// "Deoxys-Attack" for "Deoxys (Attack)", the way forms are usually spelt; other names as they
// are.
std::string hyphenForm(std::string_view name)
{
    const auto open = name.find(" (");
    if (open == std::string_view::npos || !name.ends_with(')')) {
        return std::string(name);
    }
    // The three characters taken off are " (" and ")". For "Giratina (Origin)", 17 long with open
    // at 8, that leaves 17 - 8 - 3 = 6 characters, "Origin".
    return std::string(name.substr(0, open)) + "-" +
           std::string(name.substr(open + 2, name.size() - open - 3));
}

// Edits needed to turn one text into the other, ASCII case ignored.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // One row of the edit distance table is enough: row[j] is the distance from the part of `a`
    // read so far to the first j characters of `b`. It starts as the cost of inserting those j
    // characters.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // This value of the previous row is overwritten next, but the following column needs
            // it as its diagonal.
            const std::size_t above = row[j];
            const bool same = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The name of the list closest to a mistyped one, when one is close enough to be meant.
std::optional<std::string_view> closestName(std::string_view text, const Game& game)
{
    if (text.size() > 40) {
        return std::nullopt; // no name is that long; nothing to compare it with
    }
    // One edit is allowed per four characters, at least 1 and at most 3: "Charizrd" has 8, so 2
    // are allowed, and "Charizard" is 1 away.
    const std::size_t allowed = std::clamp<std::size_t>(text.size() / 4, 1, 3);
    std::optional<std::string_view> best;
    std::size_t bestDistance = allowed + 1;
    for (const SpeciesListEntry& e : game.species) {
        const std::size_t d =
            std::min(editDistance(text, e.name), editDistance(text, hyphenForm(e.name)));
        // bestDistance starts one above what is allowed, so a name that is too far off never gets
        // in. On a tie the earlier entry stays.
        if (d < bestDistance) {
            best = e.name;
            bestDistance = d;
        }
    }
    return best;
}

[[noreturn]] void noSpecies(const std::string& text, const Game& game)
{
    if (const auto meant = closestName(text, game)) {
        throw Refusal("no species '" + text + "'; did you mean " + std::string(*meant) + "?");
    }
    throw Refusal("no species \"" + text + "\" in " + std::string(familyName(game.family)) +
                  " (give a list position 0-" + std::to_string(lastPosition(game)) +
                  ", a name, or dex:N for a national dex number)");
}

// A name as users type it: a form as "Giratina-Origin", a species with forms by its name alone
// (its first form, which `note` then says).
std::optional<int> typedName(const std::string& text, const Game& game,
                             std::vector<std::string>* notes)
{
    // Full form names are tried over the whole list before the shortened ones below, so a form
    // that is spelt out is never taken for the first form.
    for (std::size_t p = 0; p < game.species.size(); ++p) {
        if (equalIgnoringAsciiCase(hyphenForm(game.species[p].name), text)) {
            return static_cast<int>(p);
        }
    }
    for (std::size_t p = 0; p < game.species.size(); ++p) {
        const std::string_view name = game.species[p].name;
        // The length test comes first because substr throws when it starts past the end. "deoxys"
        // fits "Deoxys (Attack)": " (" follows after 6 characters and the rest matches with case
        // ignored.
        if (name.size() > text.size() + 2 && name.substr(text.size(), 2) == " (" &&
            equalIgnoringAsciiCase(name.substr(0, text.size()), text)) {
            if (notes != nullptr) {
                notes->push_back("\"" + text + "\" is " + std::string(name) + ", its first form");
            }
            return static_cast<int>(p);
        }
    }
    return std::nullopt;
}

// "A-B" as two numbers, when the text has that shape.
std::optional<std::pair<int, int>> rangeOf(std::string_view text)
{
    // Names with a hyphen also reach this point. "Giratina-Origin" splits into parts that are no
    // numbers, so it is no range and the caller goes on to read it as a name.
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto low = smallNumber(text.substr(0, dash));
    const auto high = smallNumber(text.substr(dash + 1));
    if (!low || !high) {
        return std::nullopt;
    }
    return std::make_pair(*low, *high);
}

void addRange(std::vector<int>& positions, const std::string& item, std::pair<int, int> range,
              bool dex, const Game& game)
{
    // The highest dex number accepted is that of the last list entry, so the list has to end with
    // its highest number.
    const int last = dex ? nationalDex(game, lastPosition(game)) : lastPosition(game);
    const int first = dex ? 1 : 0;
    if (range.first > range.second || range.first < first || range.second > last) {
        throw Refusal("\"" + item + "\" is no range of " +
                      (dex ? "dex numbers (" : "list positions (") + std::to_string(first) + "-" +
                      std::to_string(last) + ", low to high)");
    }
    // The whole list is scanned because entries can share a dex number: a dex range takes in each
    // entry whose number lies within it, both ends included.
    for (int p = 0; p <= lastPosition(game); ++p) {
        const int key = dex ? nationalDex(game, p) : p;
        if (key >= range.first && key <= range.second) {
            positions.push_back(p);
        }
    }
}

} // namespace

std::string nameOf(int position, const Game& game)
{
    // The position is used as an index directly and must lie between 0 and lastPosition(game).
    return std::string(game.species[static_cast<std::size_t>(position)].name);
}

int recordOf(int position, const Game& game)
{
    return game.species[static_cast<std::size_t>(position)].record;
}

int positionOf(const std::string& species, const Game& game, std::vector<std::string>* notes)
{
    if (const auto dex = dexPart(species)) {
        if (const auto n = smallNumber(*dex)) {
            if (const auto found = findNationalDex(game, *n)) {
                return *found;
            }
        }
        // A text with a dex prefix is settled here: it is never tried as a position or a name.
        noSpecies(species, game);
    }
    // A number past the end of the list is not refused yet; it goes on to the name lookups and
    // fails there.
    if (const auto n = smallNumber(species); n && *n <= lastPosition(game)) {
        return *n;
    }
    if (const auto found = findSpeciesEntry(game, species)) {
        return *found;
    }
    if (const auto typed = typedName(species, game, notes)) {
        return *typed;
    }
    noSpecies(species, game);
}

std::vector<int> selectedPositions(const std::string& selection, const Game& game,
                                   std::vector<std::string>* notes)
{
    std::vector<int> positions;
    std::size_t start = 0;
    // With <=, an empty item is looked up too and not dropped: "1," yields "1" and then "". After
    // the last item, start is size + 1 and the loop ends.
    while (start <= selection.size()) {
        const std::size_t comma = std::min(selection.find(',', start), selection.size());
        const std::string item = selection.substr(start, comma - start);
        start = comma + 1;
        const auto dex = dexPart(item);
        if (equalIgnoringAsciiCase(item, "all")) {
            addRange(positions, item, {0, lastPosition(game)}, false, game);
        } else if (const auto range = rangeOf(dex.value_or(item))) {
            addRange(positions, item, *range, dex.has_value(), game);
        } else {
            positions.push_back(positionOf(item, game, notes));
        }
    }
    // std::unique removes only neighbouring repeats, hence the sort first: "5,4-6" collects 5, 4,
    // 5, 6 and ends as 4, 5, 6.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

namespace {

// The keys of --where: each looks at the field, or either field of a pair.
struct WhereKey
{
    std::string_view name;
    // The value is looked up in the list of the first field alone, so the fields of one key must
    // share a list.
    std::vector<FieldId> fields;
};

const std::vector<WhereKey>& whereKeys()
{
    static const std::vector<WhereKey> keys = {
        {"type", {FieldId::type1, FieldId::type2}},
        {"ability", {FieldId::ability1, FieldId::ability2}},
        {"eggGroup", {FieldId::eggGroup1, FieldId::eggGroup2}},
        {"growthRate", {FieldId::growthRate}},
    };
    return keys;
}

} // namespace

std::string whereKeyList(std::string_view after)
{
    const std::vector<WhereKey>& keys = whereKeys();
    std::string text;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // For four keys the separators are nothing, ", ", ", " and " or ".
        text.append(k == 0 ? "" : k + 1 < keys.size() ? ", " : " or ");
        text.append(keys[k].name).append(after);
    }
    return text;
}

WhereFilter whereFilter(const std::string& text, const Game& game)
{
    const std::vector<WhereKey>& keys = whereKeys();
    const auto equals = text.find('=');
    // Without "=" the key is the whole text; the check below refuses that case before `equals` is
    // used again.
    const std::string key = text.substr(0, equals);
    const auto found = std::find_if(keys.begin(), keys.end(), [&key](const WhereKey& k) {
        return equalIgnoringAsciiCase(k.name, key);
    });
    if (equals == std::string::npos || found == keys.end()) {
        throw UsageError("--where takes " + whereKeyList("=") + ", not \"" + text + "\"");
    }
    const FieldSpec& field = fieldSpec(found->fields.front());
    const std::string value = text.substr(equals + 1);
    return {found->fields, listEntryFor(field, value, "--where " + key, game)};
}

bool passes(const SpeciesRecord& record, const std::vector<WhereFilter>& filters)
{
    // Filters are joined by "and", the fields within one by "or": two type filters pass only a
    // record that has both types. With no filters every record passes.
    return std::all_of(filters.begin(), filters.end(), [&record](const WhereFilter& filter) {
        return std::any_of(filter.fields.begin(), filter.fields.end(),
                           [&](FieldId id) { return record[id] == filter.entry; });
    });
}

} // namespace morvane::cli
