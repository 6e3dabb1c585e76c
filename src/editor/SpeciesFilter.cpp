/*
 * Parses a filter text into terms once, when the filter is built, and then tests species against
 * them; a species passes when every term matches. A word with an operator after its first
 * character is read as a key and a value, such as type:fire or bst>=500, and any other word as
 * plain text or a range of dex numbers. The first word that cannot be understood leaves its
 * message in m_problem. needs() can be asked beforehand which extra data a text calls for. The
 * game and the evolution and level-up data are referred to, not copied, so they must outlive the
 * filter.
 */
#include "SpeciesFilter.h"

#include "BoxNumbers.h"
#include "EvolutionMethods.h"
#include "EvolutionNames.h"
#include "Games.h"
#include "LevelUpText.h"
#include "RecordEntry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace morvane {

namespace {

using Term = SpeciesFilter::Term;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // Text that is empty or all spaces has to leave here, because substr with npos as its start
    // would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> numberIn(std::string_view text)
{
    text = trimmed(text);
    // The length is tested after trimming. Five digits at most keep the value below 100000, so
    // stoi cannot overflow; empty text and signs are refused as well.
    if (text.empty() || text.size() > 5 || !allDigits(text)) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

// "N" or "N-M" (either way round): the numbers it covers.
std::optional<std::pair<int, int>> numberRange(std::string_view text)
{
    // Splits at the first dash. Without one, substr(0, npos) is the whole text, so `low` is right
    // in both cases. "-5" has no low number and "1-2-3" leaves "2-3" as the high one, so neither
    // is a range.
    const auto dash = text.find('-');
    const auto low = numberIn(text.substr(0, dash));
    if (dash == std::string_view::npos) {
        return low ? std::optional(std::pair(*low, *low)) : std::nullopt;
    }
    const auto high = numberIn(text.substr(dash + 1));
    if (!low || !high) {
        return std::nullopt;
    }
    // Ordering the ends makes "151-1" the same as "1-151", and the matching code can rely on first
    // <= second.
    return std::pair(std::min(*low, *high), std::max(*low, *high));
}

// Folded, without the spaces and marks a user may leave out: "Rock Head" and "rockhead" and
// "rock_head" are one.
std::string compact(std::string_view text)
{
    // Both sides of a comparison must go through this function: a text that still has its spaces
    // would not equal a compacted one.
    std::string folded = foldedText(text);
    std::erase_if(folded, [](char c) { return c == ' ' || c == '_' || c == '-' || c == '.'; });
    return folded;
}

// The filter's words; a double-quoted stretch belongs to one word, without its quotes.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char c : text) {
        // The quote switches the mode and is dropped, so ability:"Rock Head" becomes the one word
        // ability:Rock Head. A quote that is not closed runs to the end of the text.
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            // Several spaces in a row, or an empty pair of quotes, add no word.
            if (!word.empty()) {
                words.push_back(std::move(word));
                // A moved-from string has no specified content, so it is emptied before the next
                // word is collected.
                word.clear();
            }
        } else {
            word += c;
        }
    }
    // The last word usually has no space after it and would otherwise be lost.
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// `fields` has room for two, and `count` says how many of them apply. An alias for one field
// repeats it to fill the second place.
struct KeyAlias
{
    std::string_view key;
    std::array<FieldId, 2> fields;
    int count;
};

// Keys that stand for both fields of a pair, or a shorter name of one.
constexpr KeyAlias kAliases[] = {
    {"type", {FieldId::type1, FieldId::type2}, 2},
    {"ability", {FieldId::ability1, FieldId::ability2}, 2},
    {"egg", {FieldId::eggGroup1, FieldId::eggGroup2}, 2},
    {"egggroup", {FieldId::eggGroup1, FieldId::eggGroup2}, 2},
    {"item", {FieldId::item1, FieldId::item2}, 2},
    {"growth", {FieldId::growthRate, FieldId::growthRate}, 1},
    {"colour", {FieldId::color, FieldId::color}, 1},
};

// The key must already be folded, since aliases are compared exactly. Aliases go first, then the
// field table; an empty result means an unknown key, which parseTerm reports.
std::vector<FieldId> fieldsOfKey(const std::string& key)
{
    for (const KeyAlias& alias : kAliases) {
        if (alias.key == key) {
            return {alias.fields.begin(), alias.fields.begin() + alias.count};
        }
    }
    if (const FieldSpec* spec = findFieldByName(key)) {
        return {spec->id};
    }
    return {};
}

// Keeps the first message and drops later ones, so with two bad words the user is told about the
// first. Parsing still goes on to the end.
Term nothing(std::string& problem, std::string why)
{
    if (problem.empty()) {
        problem = std::move(why);
    }
    return {};
}

// A number is taken as a dex number and not searched as text: "25" becomes the range 25 to 25. Six
// digits are too long for numberIn, so such a word is searched as text.
Term plainTerm(std::string_view word)
{
    Term term;
    term.kind = Term::Kind::Plain;
    if (const auto range = numberRange(word)) {
        term.plainIsRange = true;
        term.range = *range;
    } else {
        term.text = foldedText(word);
    }
    return term;
}

Term listTerm(const std::vector<FieldId>& fields, bool negate, const std::string& key,
              const std::string& value, const std::string& word, const Game& game,
              std::string& problem)
{
    Term term;
    term.kind = Term::Kind::List;
    term.fields = fields;
    term.negate = negate;
    // The first field's list serves for all of them, so the fields of a pair must share one value
    // list.
    const auto texts = valueListTexts(fieldSpec(fields.front()).list, game);
    const std::string wanted = compact(value);
    term.entries.resize(texts.size());
    bool any = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // One flag for each list position, so that matching a record is a lookup instead of a text
        // comparison. Entries with the same compacted name are all marked.
        term.entries[i] = compact(texts[i]) == wanted;
        any = any || term.entries[i];
    }
    // Reported as a problem because a misspelt value with != would otherwise match every species.
    if (!any) {
        return nothing(problem, "no " + key + " is called \"" + value + "\" (" + word + ")");
    }
    return term;
}

// Where a term's key ends: at its operator; npos for a plain word.
std::size_t keyEnd(std::string_view word)
{
    const std::size_t at = word.find_first_of(":=<>!");
    // An operator in first place has no key before it, so ":fire" is treated as a plain word.
    return at == 0 ? std::string_view::npos : at;
}

// A move named as the level-up lists name it, or without its spaces (learns:leechseed).
std::optional<int> learntMove(const std::string& value, const Game& game)
{
    if (const Checked<int> move = parseLevelUpMove(value, game.moves)) {
        return *move;
    }
    const std::string wanted = compact(value);
    // The second attempt starts at 1, so entry 0 is not found by it, and stops at the last move a
    // level-up list can hold. Of two equal compacted names the lower number wins.
    for (std::size_t m = 1; m < game.moves.size() && m <= kLastLevelUpMove; ++m) {
        if (compact(game.moves[m]) == wanted) {
            return static_cast<int>(m);
        }
    }
    return std::nullopt;
}

// Which extra data the filter was given; an empty span counts as none. Terms that need missing
// data are refused while parsing.
struct Have
{
    bool evolutions;
    bool levelUp;
};

Term parseTerm(const std::string& word, const Game& game, Have have, std::string& problem)
{
    const std::size_t at = keyEnd(word);
    if (at == std::string::npos) {
        return plainTerm(word);
    }
    const std::string key = foldedText(word.substr(0, at));
    std::size_t valueAt = at + 1;
    Term::Op op = Term::Op::Equal;
    const char first = word[at];
    // In "bst>=500" the operator is at 3 and '=' follows, so the value starts at 5. After ':' or
    // '=' a second '=' is not skipped: "bst==500" has the value "=500", which is refused as no
    // number.
    const bool equalsNext = valueAt < word.size() && word[valueAt] == '=';
    if (first == '!') {
        if (!equalsNext) {
            return nothing(problem, "\"!\" needs \"=\" (" + word + ")");
        }
        op = Term::Op::NotEqual;
        ++valueAt;
    } else if (first == '<' || first == '>') {
        op = first == '<' ? (equalsNext ? Term::Op::LessOrEqual : Term::Op::Less)
                          : (equalsNext ? Term::Op::GreaterOrEqual : Term::Op::Greater);
        valueAt += equalsNext ? 1 : 0;
    }
    // Quoted words can have spaces around the value, as in name:" x ", so they are trimmed before
    // the test for empty.
    const std::string value(trimmed(std::string_view(word).substr(valueAt)));
    if (value.empty()) {
        return nothing(problem, "no value after " + word);
    }
    const bool equality = op == Term::Op::Equal || op == Term::Op::NotEqual;
    // These keys are handled before the column lookup because their answers come from the
    // evolution data and not from a field of the species record.
    if (key == "evolves" || key == "evolves-from") {
        if (op != Term::Op::Equal) {
            return nothing(problem, key + " is matched with " + key + ":VALUE (" + word + ")");
        }
        if (!have.evolutions) {
            return nothing(problem, "this file has no evolution data (" + word + ")");
        }
        Term term;
        if (key == "evolves") {
            const auto method = parseEvolutionMethod(value);
            if (!method || *method == 0) {
                return nothing(problem, "no evolution method \"" + value + "\" (" + word + ")");
            }
            term.kind = Term::Kind::EvolvesBy;
            term.number = *method;
        } else {
            const auto species = EvolutionNames(game).findSpecies(value);
            if (!species) {
                return nothing(problem, "no species \"" + value + "\" (" + word + ")");
            }
            term.kind = Term::Kind::EvolvesFrom;
            term.number = *species;
        }
        return term;
    }
    if (key == "learns") {
        if (op != Term::Op::Equal) {
            return nothing(problem, "a move is matched with learns:MOVE (" + word + ")");
        }
        if (!have.levelUp) {
            return nothing(problem, "this file has no level-up moves (" + word + ")");
        }
        const auto move = learntMove(value, game);
        if (!move) {
            return nothing(problem, "no move \"" + value + "\" (" + word + ")");
        }
        Term term;
        term.kind = Term::Kind::Learns;
        term.number = *move;
        return term;
    }
    if (key == "name") {
        if (op != Term::Op::Equal) {
            return nothing(problem, "a name is matched with name:TEXT (" + word + ")");
        }
        Term term;
        term.kind = Term::Kind::Name;
        term.text = foldedText(value);
        return term;
    }
    // With ':' or '=' dex takes a range, as in dex:1-151. With another operator, as in dex>151, it
    // goes on to the single number comparison at the end.
    if (key == "dex" && op == Term::Op::Equal) {
        const auto range = numberRange(value);
        if (!range) {
            return nothing(problem, "dex takes N or N-M (" + word + ")");
        }
        Term term;
        term.kind = Term::Kind::Dex;
        term.range = *range;
        return term;
    }
    std::vector<FieldId> fields;
    // These keys have no field of their own. The empty `fields` later tells termMatches to compute
    // the value, with `ofDex` choosing between the dex number and the stat total.
    if (key != "bst" && key != "total" && key != "dex") {
        fields = fieldsOfKey(key);
        if (fields.empty()) {
            return nothing(problem, "unknown column \"" + word.substr(0, at) + "\" (" + word + ")");
        }
    }
    if (!fields.empty() && fieldSpec(fields.front()).kind == FieldKind::List) {
        // A list field stores a position in its list, so smaller or larger has no meaning for it.
        if (!equality) {
            return nothing(problem, "a list column takes : = or != (" + word + ")");
        }
        return listTerm(fields, op == Term::Op::NotEqual, word.substr(0, at), value, word, game,
                        problem);
    }
    const auto number = numberIn(value);
    if (!number) {
        return nothing(problem, "\"" + value + "\" is not a number (" + word + ")");
    }
    Term term;
    term.kind = Term::Kind::Compare;
    // termMatches compares just the first of these fields.
    term.fields = fields;
    term.op = op;
    term.number = *number;
    term.ofDex = key == "dex";
    return term;
}

bool compare(int value, Term::Op op, int number)
{
    switch (op) {
    case Term::Op::Equal:
        return value == number;
    case Term::Op::NotEqual:
        return value != number;
    case Term::Op::Less:
        return value < number;
    case Term::Op::LessOrEqual:
        return value <= number;
    case Term::Op::Greater:
        return value > number;
    case Term::Op::GreaterOrEqual:
        return value >= number;
    }
    return false;
}

bool plainMatches(const Term& term, const Game& game, int entry, const SpeciesRecord& record)
{
    if (term.plainIsRange) {
        const int dex = nationalDex(game, entry);
        return dex >= term.range.first && dex <= term.range.second;
    }
    // The term's text was folded by plainTerm, so both sides are in the same form. Neither is
    // compacted: spaces count here, unlike in list values.
    const auto contains = [&](std::string_view text) {
        return foldedText(text).find(term.text) != std::string::npos;
    };
    if (contains(game.species[static_cast<std::size_t>(entry)].name)) {
        return true;
    }
    // Besides the name, a plain word is looked for in these fields alone; items, egg groups and
    // the rest need a key.
    constexpr std::array kSearched = {FieldId::type1, FieldId::type2, FieldId::ability1,
                                      FieldId::ability2};
    return std::any_of(kSearched.begin(), kSearched.end(),
                       [&](FieldId field) { return contains(fieldText(record, field, game)); });
}

// Data held beside the species record. Both spans are indexed by record number, not by position in
// the species list.
struct Beside
{
    std::span<const EvolutionRecord> evolutions;
    std::span<const LevelUpList> levelUp;
};

bool termMatches(const Term& term, const Game& game, Beside beside, int entry,
                 const SpeciesRecord& record)
{
    const std::span<const EvolutionRecord> evolutions = beside.evolutions;
    // A number outside the data gives null, which the callers treat as no match, so a table
    // shorter than the species list is not read past its end.
    const auto evolutionOf = [&](int species) -> const EvolutionRecord* {
        return species >= 0 && static_cast<std::size_t>(species) < evolutions.size()
                   ? &evolutions[static_cast<std::size_t>(species)]
                   : nullptr;
    };
    switch (term.kind) {
    case Term::Kind::EvolvesBy: {
        // `entry` is a position in the species list, while the evolutions are indexed by record
        // number, hence the step through `record`.
        const EvolutionRecord* own =
            evolutionOf(game.species[static_cast<std::size_t>(entry)].record);
        return own != nullptr &&
               std::any_of(own->entries.begin(), own->entries.end(),
                           [&](const EvolutionEntry& e) { return e.method == term.number; });
    }
    case Term::Kind::EvolvesFrom: {
        // The link is stored with the species that evolves, so the named species' entries are
        // searched for one whose target is the species being tested.
        const EvolutionRecord* from = evolutionOf(term.number);
        const int species = game.species[static_cast<std::size_t>(entry)].record;
        return from != nullptr &&
               std::any_of(from->entries.begin(), from->entries.end(),
                           [&](const EvolutionEntry& e) { return evolutionTarget(e) == species; });
    }
    case Term::Kind::Learns: {
        const auto record =
            static_cast<std::size_t>(game.species[static_cast<std::size_t>(entry)].record);
        return record < beside.levelUp.size() &&
               learnsMove(beside.levelUp[record].entries, term.number);
    }
    case Term::Kind::Plain:
        return plainMatches(term, game, entry, record);
    case Term::Kind::Dex: {
        const int dex = nationalDex(game, entry);
        return dex >= term.range.first && dex <= term.range.second;
    }
    case Term::Kind::Name:
        return foldedText(game.species[static_cast<std::size_t>(entry)].name).find(term.text) !=
               std::string::npos;
    case Term::Kind::List: {
        // For a pair one matching field is enough, and the negation is applied afterwards. With
        // type!=fire, a species with fire as either type gives any = true and fails, so != means
        // that neither field has the value. An index outside the list counts as not matching.
        const bool any = std::any_of(term.fields.begin(), term.fields.end(), [&](FieldId field) {
            const int index = record[field];
            return index >= 0 && static_cast<std::size_t>(index) < term.entries.size() &&
                   term.entries[static_cast<std::size_t>(index)];
        });
        return any != term.negate;
    }
    case Term::Kind::Compare: {
        const int value = !term.fields.empty() ? record[term.fields.front()]
                          : term.ofDex         ? nationalDex(game, entry)
                                               : statTotal(record);
        return compare(value, term.op, term.number);
    }
    // Fails every species, and since matches() needs all terms to hold, one such term empties the
    // result.
    case Term::Kind::Nothing:
        return false;
    }
    return false;
}

} // namespace

SpeciesFilter::SpeciesFilter(std::string_view text, const Game& game,
                             std::span<const EvolutionRecord> evolutions,
                             std::span<const LevelUpList> levelUp)
    : m_game(&game), m_evolutions(evolutions), m_levelUp(levelUp)
{
    // A range written with spaces ("1 - 151") is one term.
    if (numberRange(trimmed(text))) {
        // Split into words it would be "1", "-" and "151": two dex numbers no species can have at
        // once, and a dash searched as text.
        m_terms.push_back(plainTerm(trimmed(text)));
        return;
    }
    for (const std::string& word : wordsOf(text)) {
        m_terms.push_back(
            parseTerm(word, game, {!evolutions.empty(), !levelUp.empty()}, m_problem));
    }
}

// Looks at the keys alone, without a game and without judging the values, so it can run before any
// data is read. Splitting, keyEnd and folding must stay the same as in the real parse, or data
// could be left out that a term then asks for.
SpeciesFilter::Needs SpeciesFilter::needs(std::string_view text)
{
    Needs needs;
    for (const std::string& word : wordsOf(text)) {
        const std::size_t at = keyEnd(word);
        if (at == std::string::npos) {
            continue;
        }
        const std::string key = foldedText(word.substr(0, at));
        needs.evolutions = needs.evolutions || key == "evolves" || key == "evolves-from";
        needs.levelUp = needs.levelUp || key == "learns";
    }
    return needs;
}

// A filter with no words has no terms, and all_of over nothing is true, so it passes every
// species.
bool SpeciesFilter::matches(int entry, const SpeciesRecord& record) const
{
    return std::all_of(m_terms.begin(), m_terms.end(), [&](const Term& term) {
        return termMatches(term, *m_game, {m_evolutions, m_levelUp}, entry, record);
    });
}

// Parses the filter on each call and gives it no extra data, so evolves and learns terms are
// refused here. To test many species, build one SpeciesFilter and call matches() on it.
bool matchesFilter(const Game& game, int entry, const SpeciesRecord& record,
                   std::string_view filter)
{
    return SpeciesFilter(filter, game).matches(entry, record);
}

int statTotal(const SpeciesRecord& record)
{
    int total = 0;
    // Adds the values at positions 0 to 5, so the six stats must remain the first values of the
    // record.
    for (int s = 0; s < 6; ++s) {
        total += record.values[static_cast<std::size_t>(s)];
    }
    return total;
}

} // namespace morvane
