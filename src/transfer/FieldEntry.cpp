/*
 * Turns FIELD=VALUE text into an Assignment and enters its value into a species record. Each
 * function that takes an Assignment finds its field through fieldOf, which prefers the stored spec
 * to a lookup by name. enterValue and showsAlready read only the value, so an assignment that also
 * has a text must pass through resolvedEntry first for that text to count.
 */
#include "FieldEntry.h"

#include "CliErrors.h"
#include "RecordEntry.h"

#include <map>

namespace morvane::cli {
namespace {

const FieldSpec* findField(std::string_view name)
{
    // Built once, with folded names as keys; the pointers refer to entries of the field table.
    static const std::map<std::string, const FieldSpec*> byName = [] {
        std::map<std::string, const FieldSpec*> m;
        for (const FieldSpec& f : fieldTable()) {
            m.emplace(foldedText(f.cliName), &f);
        }
        return m;
    }();
    const auto found = byName.find(foldedText(name));
    return found == byName.end() ? nullptr : found->second;
}

[[noreturn]] void refuse(const FieldSpec& f, std::string_view value, const std::string& why)
{
    throw Refusal(f.cliName + "=" + std::string(value) + ": " + why);
}

} // namespace

const FieldSpec& fieldOf(const Assignment& a)
{
    if (a.spec != nullptr) {
        return *a.spec;
    }
    const FieldSpec* f = findField(a.field);
    if (f == nullptr) {
        throw UsageError("unknown field \"" + a.field + "\"");
    }
    return *f;
}

Assignment parseAssignment(std::string_view text)
{
    // Only the first '=' splits: "a=b=c" gives the value "b=c", and "hp=" gives an empty value.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        throw UsageError("\"" + std::string(text) + "\" is not FIELD=VALUE");
    }
    Assignment a{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
    // The spec is still null here, so this looks the name up and throws for an unknown field.
    a.spec = &fieldOf(a);
    return a;
}

const std::string& machineFieldName(int flag)
{
    return fieldSpec(machineField(flag)).cliName;
}

int listEntryFor(const FieldSpec& list, std::string_view value, std::string_view field,
                 const Game& game)
{
    const int entry = listEntryOf(list, value, game);
    if (entry < 0) {
        throw Refusal(std::string(field) + "=" + std::string(value) + ": " +
                      noListEntryReason(list, game));
    }
    return entry;
}

std::optional<EntryNote> enterValue(SpeciesRecord& record, const Assignment& a, const Game& game)
{
    const FieldSpec& f = fieldOf(a);
    const EntryResult result = enterField(record, f.id, a.value, game);
    if (!result.accepted) {
        refuse(f, a.value, result.reason);
    }
    // An empty `became` means the value was taken as given, so there is nothing to note.
    if (!result.became.empty()) {
        return EntryNote{f.cliName, a.value, result.became};
    }
    return std::nullopt;
}

Assignment resolvedEntry(const SpeciesRecord& record, const Assignment& a, const Game& game)
{
    const FieldSpec& f = fieldOf(a);
    if (f.kind != FieldKind::List || a.text.empty()) {
        return a;
    }
    const auto texts = valueListTexts(f.list, game);
    // Compared by text: the unused item slots share "???", and any of them is the same entry.
    const auto entryText = [&](int index) { return texts[static_cast<std::size_t>(index)]; };
    // The index is looked up first, so one without an entry is refused even when the text is good.
    const int byIndex = listEntryFor(f, a.value, f.cliName, game);
    // The text of the entry the index names, as the export writes it: both name that entry.
    if (entryText(byIndex) == a.text) {
        return {a.field, a.value, {}, &f};
    }
    const int byText = listEntryFor(f, a.text, f.cliName, game);
    // The text may be spelled differently from the list's and still lead to the same entry.
    if (entryText(byIndex) == entryText(byText)) {
        return {a.field, a.value, {}, &f};
    }
    // If the record shows A, index A with text B yields B from the text, and index B with text A
    // yields B from the index. If neither matches, or the record's value is negative, the conflict
    // is refused.
    const int shown = record[f.id];
    if (shown >= 0 && entryText(byIndex) == entryText(shown)) {
        return {a.field, a.text, {}, &f};
    }
    if (shown >= 0 && entryText(byText) == entryText(shown)) {
        return {a.field, a.value, {}, &f};
    }
    refuse(f, a.value,
           "index " + a.value + " is \"" + std::string(entryText(byIndex)) +
               "\" but the text is \"" + a.text + "\"; give one of the two");
}

bool showsAlready(const SpeciesRecord& record, const Assignment& a, const Game& game)
{
    const FieldSpec& f = fieldOf(a);
    const int shown = record[f.id];
    switch (f.kind) {
    case FieldKind::List:
        // The check on `shown` keeps a negative value in the record from matching the negative
        // result of a failed lookup.
        return shown >= 0 && shown == listEntryOf(f, a.value, game);
    case FieldKind::Gender:
        // A genderless record matches no number, whatever value it holds.
        return !record.genderless && std::to_string(shown) == a.value;
    default:
        // Compared as text, so "090" does not count as 90.
        return std::to_string(shown) == a.value;
    }
}

} // namespace morvane::cli
