/*
 * Converts level-up lists to and from typed text and applies the edits typed for them. An edit's
 * operator and text become a LevelUpEdit, its list is split at commas, each entry into a level and
 * a move, and each move is looked up in the caller's name list. Applying the edit builds a new
 * list and leaves the one given untouched. Bad input comes back as a refused result with a message
 * for the user, passed up unchanged from the step that found it, and no state is kept between
 * calls.
 */
#include "LevelUpText.h"

#include "AsciiCase.h"
#include "NameFold.h"

#include <algorithm>
#include <charconv>

namespace morvane {
namespace {

constexpr std::string_view kSpaces = " \t";
// The trailing space is part of the prefix: "move 73" is read as a number, "move73" is not.
// Printing uses the same constant, so both sides agree on the form.
constexpr std::string_view kMovePrefix = "move ";

// Returns a view into the same text, without a copy. For "  7 Growl " the first kept character is
// at 2 and the last at 8, so the length is 8 - 2 + 1 = 7.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// from_chars stops at the first character that is not part of the number, so `end` must reach the
// end of the text: "7a" gives nothing, as do "+7", " 7" and a number too large for int. "-3" does
// parse; the range is left to the callers.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The text in quotes, built by appending (GCC 12 warns falsely on "\"" + std::string).
std::string quoted(std::string_view text)
{
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

std::string tooMany(std::size_t count)
{
    return "a level-up list holds at most 20 moves (the games read no more); this one would "
           "have " +
           std::to_string(count);
}

// The name list of a move 1-467, when it has one.
std::string_view nameOf(int move, std::span<const std::string_view> moves)
{
    // The name list may be shorter than the moves the games have, or hold an empty name; both
    // reach formatLevelUpMove as an empty view and show as a number. Entry 0 is not used even if
    // the list names it.
    if (move < 1 || move > kLastLevelUpMove || static_cast<std::size_t>(move) >= moves.size()) {
        return {};
    }
    return moves[static_cast<std::size_t>(move)];
}

} // namespace

std::string formatLevelUpMove(int move, std::span<const std::string_view> moves)
{
    const std::string_view name = nameOf(move, moves);
    return name.empty() ? std::string(kMovePrefix) + std::to_string(move) : std::string(name);
}

Checked<int> parseLevelUpMove(std::string_view text, std::span<const std::string_view> moves)
{
    text = trimmed(text);
    if (text.empty()) {
        return Checked<int>::refused("no move given");
    }
    // An exclusive bound: with 468 names or more the loop runs from 1 to 467, and with an empty
    // list it does not run at all.
    const std::size_t last = std::min<std::size_t>(moves.size(), kLastLevelUpMove + 1);
    // The plain comparison first, then the folded one, as species names are matched.
    for (const bool fold : {false, true}) {
        const std::string wanted = fold ? foldName(text) : std::string();
        for (std::size_t i = 1; i < last; ++i) {
            if (fold ? foldName(moves[i]) == wanted : equalIgnoringAsciiCase(moves[i], text)) {
                return static_cast<int>(i);
            }
        }
    }
    // Reached only when no name matched, so a real name goes before the numbered form. The text is
    // already trimmed: "move" alone is too short for the prefix and falls through to the last
    // refusal.
    if (text.size() > kMovePrefix.size() &&
        equalIgnoringAsciiCase(text.substr(0, kMovePrefix.size()), kMovePrefix)) {
        const std::optional<int> number = wholeNumber(trimmed(text.substr(kMovePrefix.size())));
        if (number && *number >= 1 && *number <= kLastLevelUpMove) {
            return *number;
        }
        return Checked<int>::refused(quoted(text) + ": the games' moves are numbered 1-467");
    }
    return Checked<int>::refused(quoted(text) + " is not a move of this game");
}

std::string formatLevelUp(std::span<const LevelUpEntry> entries,
                          std::span<const std::string_view> moves)
{
    std::string text;
    for (const LevelUpEntry& entry : entries) {
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(entry.level) + " " + formatLevelUpMove(entry.move, moves);
    }
    return text;
}

Checked<LevelUpEntry> parseLevelUpEntry(std::string_view text,
                                        std::span<const std::string_view> moves)
{
    text = trimmed(text);
    // For "7 Leech Seed" the gap is at 1: "7" is the level, and the rest keeps its leading space,
    // which parseLevelUpMove trims. A level with nothing after it has no gap and is refused.
    const std::size_t gap = text.find_first_of(kSpaces);
    const std::optional<int> level =
        wholeNumber(text.substr(0, gap == std::string_view::npos ? text.size() : gap));
    if (!level || gap == std::string_view::npos) {
        return Checked<LevelUpEntry>::refused(
            quoted(text) + ": an entry is a level and a move, as in \"7 Leech Seed\"");
    }
    if (*level < 1 || *level > kLastLevelUpLevel) {
        return Checked<LevelUpEntry>::refused(quoted(text) + ": a level is 1-100");
    }
    const Checked<int> move = parseLevelUpMove(text.substr(gap), moves);
    if (!move) {
        return Checked<LevelUpEntry>::refused(move.reason());
    }
    return LevelUpEntry{*level, *move};
}

Checked<std::vector<LevelUpEntry>> parseLevelUp(std::string_view text,
                                                std::span<const std::string_view> moves)
{
    using Result = Checked<std::vector<LevelUpEntry>>;
    text = trimmed(text);
    std::vector<LevelUpEntry> entries;
    if (text.empty() || equalIgnoringAsciiCase(text, "none")) {
        return entries;
    }
    while (true) {
        // Without a comma `comma` is npos, and substr(0, npos) takes all that is left as the last
        // entry. A trailing or doubled comma yields an empty entry, which parseLevelUpEntry
        // refuses.
        const std::size_t comma = text.find(',');
        const Checked<LevelUpEntry> entry = parseLevelUpEntry(text.substr(0, comma), moves);
        if (!entry) {
            return Result::refused(entry.reason());
        }
        entries.push_back(*entry);
        if (entries.size() > kLevelUpLimit) {
            // Counted to the end, so that the reason says how many were given.
            const std::size_t more =
                comma == std::string_view::npos
                    ? 0
                    : 1 + static_cast<std::size_t>(
                              std::count(text.begin() + static_cast<std::ptrdiff_t>(comma) + 1,
                                         text.end(), ','));
            return Result::refused(tooMany(entries.size() + more));
        }
        if (comma == std::string_view::npos) {
            return entries;
        }
        text = text.substr(comma + 1);
    }
}

std::size_t levelUpInsertPlace(std::span<const LevelUpEntry> entries, int level)
{
    std::size_t place = 0;
    // The loop does not stop at the first higher level. For levels 1, 10, 5, 20 and a new 7, the
    // last entry not above 7 is the 5 at index 2, so the place is 3. An empty list, or one with
    // all levels higher, gives 0.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].level <= level) {
            place = i + 1;
        }
    }
    return place;
}

Checked<LevelUpEdit> parseLevelUpEdit(std::string_view op, std::string_view text,
                                      std::span<const std::string_view> moves)
{
    using Result = Checked<LevelUpEdit>;
    LevelUpEdit edit;
    if (op == "=" || op == "+=") {
        edit.kind = op == "=" ? LevelUpEdit::Kind::Replace : LevelUpEdit::Kind::Add;
        Checked<std::vector<LevelUpEntry>> entries = parseLevelUp(text, moves);
        if (!entries) {
            return Result::refused(entries.reason());
        }
        edit.entries = std::move(entries).take();
        // An empty text or "none" is a valid replacement, which clears the list, but as an
        // addition it would do nothing and is refused.
        if (edit.kind == LevelUpEdit::Kind::Add && edit.entries.empty()) {
            return Result::refused("no move to add: give a level and a move, as in "
                                   "\"15 Earthquake\"");
        }
        return edit;
    }
    if (op != "-=") {
        return Result::refused("the level-up moves take =, += or -=");
    }
    edit.kind = LevelUpEdit::Kind::Remove;
    text = trimmed(text);
    // "3 Growl" is the one at level 3; "Growl" every one. A move whose name starts with a number
    // does not exist, so a leading number is a level.
    const std::size_t gap = text.find_first_of(kSpaces);
    if (gap != std::string_view::npos) {
        // Only a first word that is entirely a number counts as a level, and parseLevelUpEntry
        // then also checks its range. "Leech Seed" and "move 73" fall through and remove the move
        // at every level.
        if (const std::optional<int> level = wholeNumber(text.substr(0, gap))) {
            const Checked<LevelUpEntry> entry = parseLevelUpEntry(text, moves);
            if (!entry) {
                return Result::refused(entry.reason());
            }
            edit.level = *level;
            edit.move = entry->move;
            return edit;
        }
    }
    const Checked<int> move = parseLevelUpMove(text, moves);
    if (!move) {
        return Result::refused(move.reason());
    }
    edit.move = *move;
    return edit;
}

Checked<std::vector<LevelUpEntry>> applyLevelUpEdit(std::span<const LevelUpEntry> entries,
                                                    const LevelUpEdit& edit,
                                                    std::span<const std::string_view> moves)
{
    using Result = Checked<std::vector<LevelUpEntry>>;
    std::vector<LevelUpEntry> after;
    switch (edit.kind) {
    case LevelUpEdit::Kind::Replace:
        after = edit.entries;
        break;
    case LevelUpEdit::Kind::Add:
        after.assign(entries.begin(), entries.end());
        // The place is searched in `after` as it grows, so two moves added at the same level end
        // up in the order they were typed.
        for (const LevelUpEntry& entry : edit.entries) {
            after.insert(after.begin() +
                             static_cast<std::ptrdiff_t>(levelUpInsertPlace(after, entry.level)),
                         entry);
        }
        break;
    case LevelUpEdit::Kind::Remove: {
        after.assign(entries.begin(), entries.end());
        const auto matches = [&edit](const LevelUpEntry& e) {
            return e.move == edit.move && (!edit.level || e.level == *edit.level);
        };
        // With a level given just the first match goes: a move listed twice at level 3 keeps its
        // second entry. Without a level all entries of the move go.
        if (edit.level) {
            const auto found = std::find_if(after.begin(), after.end(), matches);
            if (found != after.end()) {
                after.erase(found);
            }
        } else {
            std::erase_if(after, matches);
        }
        // A removal can only shorten the list, so an unchanged size means that nothing matched.
        if (after.size() == entries.size()) {
            const std::string what = (edit.level ? std::to_string(*edit.level) + " " : "") +
                                     formatLevelUpMove(edit.move, moves);
            return Result::refused("the list holds no " + what + "; nothing was removed");
        }
        break;
    }
    }
    // The same rule as in saveLevelUpLists: a list of 25 from which one move is removed passes
    // with 24, while adding one to a list of 20 is refused at 21.
    if (after.size() > kLevelUpLimit && after.size() > entries.size()) {
        return Result::refused(tooMany(after.size()));
    }
    return after;
}

bool learnsMove(std::span<const LevelUpEntry> entries, int move)
{
    return std::any_of(entries.begin(), entries.end(),
                       [move](const LevelUpEntry& e) { return e.move == move; });
}

} // namespace morvane
