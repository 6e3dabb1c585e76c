/*
 * Converts evolution entries to text and back, with the two directions built as mirror images so
 * that written text reads back as the same numbers. Parsing splits the text at the arrow, reads
 * the target on the right, then matches the left side against the phrases of the method table,
 * handing what stands in a phrase's slot to the parameter parser. Items, moves and species share
 * one formatter and one parser, driven by a small record of lookup functions. Failures travel up
 * as reasons for the user, not as exceptions.
 */
#include "EvolutionText.h"

#include "AsciiCase.h"
#include "EvolutionMethods.h"

#include <charconv>
#include <utility>

namespace morvane {
namespace {

constexpr std::string_view kArrow = "\u2192";
constexpr std::string_view kAsciiArrow = "->";
constexpr std::string_view kPlaceholder = "{}";

// The result is a view into the caller's text. Blank text returns early because a start of npos
// would make substr throw.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    // The length test must come first: for a shorter text the subtraction below would wrap and
    // substr would throw.
    return text.size() >= suffix.size() &&
           equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// The text in double quotes, for a refusal.
std::string quoted(std::string_view text)
{
    std::string result(1, '"');
    result += text;
    result += '"';
    return result;
}

// A stored word written as a decimal number, nothing else.
std::optional<std::uint16_t> number(std::string_view text)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Each test stops something different: "12a" ends before `end`, "-1" and " 5" are errors to
    // from_chars, and 70000 fits an unsigned but not a stored word.
    if (text.empty() || error != std::errc{} || stop != end || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// The three kinds of number an entry names by a name of the game's.
struct Named
{
    // Used in refusals and as the prefix of the numbered form, as in "item 83".
    std::string_view word;
    std::string_view (EvolutionNames::*name)(int) const;
    std::optional<int> (EvolutionNames::*find)(std::string_view) const;
};
constexpr Named kItem{"item", &EvolutionNames::item, &EvolutionNames::findItem};
constexpr Named kMove{"move", &EvolutionNames::move, &EvolutionNames::findMove};
constexpr Named kSpecies{"species", &EvolutionNames::species, &EvolutionNames::findSpecies};

// Null means the parameter has no names and is handled as a plain number.
const Named* namedKind(EvolutionParameter parameter)
{
    switch (parameter) {
    case EvolutionParameter::Item:
        return &kItem;
    case EvolutionParameter::Move:
        return &kMove;
    case EvolutionParameter::Species:
        return &kSpecies;
    case EvolutionParameter::None:
    case EvolutionParameter::Level:
    case EvolutionParameter::Beauty:
        break;
    }
    return nullptr;
}

std::string formatNamed(const Named& kind, int value, const EvolutionNames& names)
{
    // A name that reads back as another number (two entries of the game's text with one name)
    // is not used: the number is.
    const std::string_view name = (names.*kind.name)(value);
    // An empty lookup result also compares unequal to `value`, so a name that cannot be found
    // again falls back to the number as well.
    if (name.empty() || (names.*kind.find)(name) != value) {
        return std::string(kind.word) + " " + std::to_string(value);
    }
    return std::string(name);
}

Checked<std::uint16_t> parseNamed(const Named& kind, std::string_view text,
                                  const EvolutionNames& names)
{
    text = trimmed(text);
    // Names go first, so a name made only of digits would win over the number it spells. The
    // lookup gets the trimmed text.
    if (const auto found = (names.*kind.find)(text)) {
        return static_cast<std::uint16_t>(*found);
    }
    if (const auto bare = number(text)) {
        return *bare;
    }
    const std::string prefix = std::string(kind.word) + " ";
    // This reads what formatNamed writes for a nameless value: "item 600" loses the five
    // characters of "item " and leaves 600.
    if (startsWith(text, prefix)) {
        if (const auto numbered = number(trimmed(text.substr(prefix.size())))) {
            return *numbered;
        }
    }
    return Checked<std::uint16_t>::refused(std::string(names.game().name) + " has no " +
                                           std::string(kind.word) + " named " + quoted(text) + ".");
}

// A method without a parameter shows a stored parameter other than 0 as " (parameter 5)".
constexpr std::string_view kHiddenOpen = " (parameter ";

struct MethodPart
{
    std::uint16_t method;
    std::uint16_t parameter;
};

// "Level 16", "Trade", "Use Water Stone", "method 31 (parameter 5)".
Checked<MethodPart> parseMethodPart(std::string_view text, const EvolutionNames& names)
{
    std::string_view base = text;
    std::uint16_t hidden = 0;
    // The last opening is taken, and "method 31 (parameter 5)" splits into the base "method 31"
    // and the hidden value 5. When no number stands inside, the base stays the whole text and the
    // hidden value 0.
    if (const auto open = text.rfind(kHiddenOpen);
        open != std::string_view::npos && text.ends_with(')')) {
        // The opening ends in a space and the text in a bracket, so at least the bracket is left
        // here and the length below cannot wrap.
        const auto inside = text.substr(open + kHiddenOpen.size());
        if (const auto value = number(trimmed(inside.substr(0, inside.size() - 1)))) {
            base = trimmed(text.substr(0, open));
            hidden = *value;
        }
    }
    if (startsWith(base, "method ")) {
        if (const auto method = parseEvolutionMethod(base)) {
            return MethodPart{static_cast<std::uint16_t>(*method), hidden};
        }
    }
    std::string firstReason;
    for (const EvolutionMethod& method : evolutionMethods()) {
        const auto slot = method.phrase.find(kPlaceholder);
        const auto m = static_cast<std::uint16_t>(method.number);
        // A phrase without a slot is compared with `base`, so a hidden value can accompany it. A
        // phrase with a slot is compared with the whole text, because its parameter is already in
        // the slot.
        if (slot == std::string_view::npos) {
            if (equalIgnoringAsciiCase(base, method.phrase)) {
                return MethodPart{m, hidden};
            }
            continue;
        }
        const std::string_view prefix = method.phrase.substr(0, slot);
        const std::string_view suffix = method.phrase.substr(slot + kPlaceholder.size());
        // At least one character must remain for the slot. This also keeps prefix and suffix from
        // overlapping, which would make the length of the middle wrap.
        if (text.size() <= prefix.size() + suffix.size() || !startsWith(text, prefix) ||
            !endsWith(text, suffix)) {
            continue;
        }
        const auto middle = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
        const auto parameter = parseEvolutionParameter(method.number, middle, names);
        if (parameter) {
            return MethodPart{m, *parameter};
        }
        // A bad parameter does not end the search, since a later phrase may fit the same text. The
        // first reason is kept for the case that none does.
        if (firstReason.empty()) {
            firstReason = parameter.reason();
        }
    }
    if (firstReason.empty()) {
        firstReason = quoted(text) +
                      " is not a way to evolve (such as \"Level 16\", \"Use Water Stone\", "
                      "\"Trade\", \"method 31\").";
    }
    return Checked<MethodPart>::refused(std::move(firstReason));
}

} // namespace

std::string formatEvolutionParameter(int method, int parameter, const EvolutionNames& names)
{
    if (const auto kind = namedKind(evolutionParameter(method))) {
        return formatNamed(*kind, parameter, names);
    }
    return std::to_string(parameter);
}

Checked<std::uint16_t> parseEvolutionParameter(int method, std::string_view text,
                                               const EvolutionNames& names)
{
    const EvolutionParameter kind = evolutionParameter(method);
    if (const auto named = namedKind(kind)) {
        return parseNamed(*named, text, names);
    }
    text = trimmed(text);
    // Methods without a parameter come here too, and any stored word is accepted for them.
    if (const auto value = number(text)) {
        return *value;
    }
    const std::string_view what = kind == EvolutionParameter::Level    ? "a level"
                                  : kind == EvolutionParameter::Beauty ? "a beauty value"
                                                                       : "a number";
    return Checked<std::uint16_t>::refused(quoted(text) + " is not " + std::string(what) + ".");
}

std::string formatEvolutionTarget(int target, const EvolutionNames& names)
{
    return formatNamed(kSpecies, target, names);
}

Checked<std::uint16_t> parseEvolutionTarget(std::string_view text, const EvolutionNames& names)
{
    return parseNamed(kSpecies, text, names);
}

std::string formatEvolution(const EvolutionEntry& entry, const EvolutionNames& names)
{
    if (entry.empty()) {
        return {};
    }
    const EvolutionMethod* method = findEvolutionMethod(entry.method);
    std::string text;
    // A method with a parameter needs "{}" in its phrase, as both cuts below rely on finding it.
    if (method && method->parameter != EvolutionParameter::None) {
        const auto slot = method->phrase.find(kPlaceholder);
        text = std::string(method->phrase.substr(0, slot)) +
               formatEvolutionParameter(entry.method, entry.parameter, names) +
               std::string(method->phrase.substr(slot + kPlaceholder.size()));
    } else {
        text = method ? std::string(method->phrase) : evolutionMethodName(entry.method);
        // Zero is left out because parseMethodPart assumes 0 when no hidden value is written.
        if (entry.parameter != 0) {
            text += std::string(kHiddenOpen) + std::to_string(entry.parameter) + ")";
        }
    }
    return text + " " + std::string(kArrow) + " " + formatEvolutionTarget(entry.target, names);
}

Checked<EvolutionEntry> parseEvolution(std::string_view text, const EvolutionNames& names)
{
    text = trimmed(text);
    // The empty text is what formatEvolution gives for an unused entry, so it must read back as
    // one and not as an error.
    if (text.empty() || equalIgnoringAsciiCase(text, "none")) {
        return EvolutionEntry{};
    }
    auto arrow = text.find(kArrow);
    // The two arrows differ in length, so the size goes along with the position. Without it the
    // target would start at the wrong byte.
    std::size_t arrowSize = kArrow.size();
    if (arrow == std::string_view::npos) {
        arrow = text.find(kAsciiArrow);
        arrowSize = kAsciiArrow.size();
    }
    if (arrow == std::string_view::npos) {
        return Checked<EvolutionEntry>::refused(
            quoted(text) +
            " names no species to evolve into: write it as \"Level 16 \u2192 Ivysaur\".");
    }
    const std::string_view targetText = trimmed(text.substr(arrow + arrowSize));
    if (targetText.empty()) {
        return Checked<EvolutionEntry>::refused(quoted(text) +
                                                " names no species after the arrow.");
    }
    // The target is read before the method, so when both are wrong the user sees the target's
    // reason.
    const auto target = parseEvolutionTarget(targetText, names);
    if (!target) {
        return Checked<EvolutionEntry>::refused(target.reason());
    }
    const auto method = parseMethodPart(trimmed(text.substr(0, arrow)), names);
    if (!method) {
        return Checked<EvolutionEntry>::refused(method.reason());
    }
    return EvolutionEntry{method->method, method->parameter, *target};
}

} // namespace morvane
