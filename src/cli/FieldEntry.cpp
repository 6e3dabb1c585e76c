/*
 * Maps FIELD=VALUE assignments onto the editor's controls. fieldOf looks up the name in a table
 * built once from the record's field table, and the variant stored there decides which path a
 * value takes: typed text, list entry, gender slider or machine check box. enterValue does its
 * checks before it touches the editor, so a Refusal leaves the editor as it was. resolvedEntry and
 * showsAlready only read the editor, and list values go through listEntryFor in all three, so they
 * agree on what a text or an index means.
 */
#include "FieldEntry.h"

#include "BoxNumbers.h"
#include "CliErrors.h"
#include "FieldBinding.h"
#include "NameFold.h"
#include "ValueLists.h"

#include <array>
#include <map>
#include <variant>

namespace morvane::cli {
namespace {

// Carries no data: the editor has one gender slider, so the type alone says where the value goes.
struct GenderField
{};
struct MachineField
{
    // 0-99, TMs first: 0 is tm01, 92 is hm01.
    int flag;
};
using FieldTarget = std::variant<TextBoxId, ListBoxId, GenderField, MachineField>;

struct NamedField
{
    std::string name;
    FieldTarget target;
};

// The control a field of the record's field table is entered into.
FieldTarget targetOf(const FieldSpec& field)
{
    const FieldControl control = controlOf(field);
    if (const auto* box = std::get_if<TextBoxId>(&control)) {
        return *box;
    }
    if (const auto* list = std::get_if<ListBoxId>(&control)) {
        return *list;
    }
    if (std::holds_alternative<GenderSlider>(control)) {
        return GenderField{};
    }
    // What is neither a text box, a list nor the slider is taken for a machine. The subtraction
    // relies on the machine ids following firstMachine without gaps, in flag order.
    return MachineField{static_cast<int>(field.id) - static_cast<int>(FieldId::firstMachine)};
}

const std::vector<NamedField>& fieldTable()
{
    static const std::vector<NamedField> table = [] {
        std::vector<NamedField> t;
        // The qualifier is needed: a plain fieldTable() here would call this function again while
        // its own table is being built.
        for (const FieldSpec& field : morvane::fieldTable()) {
            t.push_back({field.cliName, targetOf(field)});
        }
        return t;
    }();
    return table;
}

// Case and accents aside; ’ reads as '.
std::string folded(std::string_view text)
{
    return foldName(text);
}

const NamedField* findField(std::string_view name)
{
    // The map points into fieldTable()'s static vector, which is never changed after it is built,
    // so the pointers stay valid. Names are folded on both sides, here and in the lookup.
    static const std::map<std::string, const NamedField*> byName = [] {
        std::map<std::string, const NamedField*> m;
        for (const NamedField& f : fieldTable()) {
            m.emplace(folded(f.name), &f);
        }
        return m;
    }();
    const auto found = byName.find(folded(name));
    return found == byName.end() ? nullptr : found->second;
}

// The growth rates' other texts: their names ("Medium Slow") and their numbers without the
// thousands separators ("1059860"), as a spreadsheet turns "1,059,860" into a number.
void addGrowthRateTexts(std::map<std::string, int>& map)
{
    // The texts and the names are parallel lists: position i in both is the same growth rate, so
    // both spellings lead to index i.
    const auto texts = ValueLists::growthRates();
    const auto names = ValueLists::growthRateNames();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string digits(texts[i]);
        std::erase(digits, ',');
        // emplace leaves an existing key alone, so a list entry's own text, added earlier, wins
        // over these extra ones.
        map.emplace(digits, static_cast<int>(i));
        map.emplace(folded(names[i]), static_cast<int>(i));
    }
}

// The entries of a list in a game by their folded text, the first of equal texts winning
// ("???").
const std::map<std::string, int>& entriesByText(ListKind kind, const Game& game)
{
    // One map for each game and list kind, laid out game by game: game id 1 with kind 2 is at 1 *
    // 6 + 2 = 8. This needs game ids from 0 without gaps and list kinds 0-5; a new kind must raise
    // the count.
    constexpr std::size_t kLists = 6;
    // Built on first use from the built-in games, so names that an opened image brings along are
    // not in here. listEntryFor searches those itself.
    static const std::vector<std::map<std::string, int>> maps = [] {
        std::vector<std::map<std::string, int>> all(allGames().size() * kLists);
        for (const Game& g : allGames()) {
            for (std::size_t k = 0; k < kLists; ++k) {
                const auto texts = SpeciesEditor::listTexts(static_cast<ListKind>(k), g);
                auto& map = all[static_cast<std::size_t>(g.id) * kLists + k];
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    map.emplace(folded(texts[i]), static_cast<int>(i));
                }
                if (static_cast<ListKind>(k) == ListKind::cboExpMax) {
                    addGrowthRateTexts(map);
                }
            }
        }
        return all;
    }();
    return maps.at(static_cast<std::size_t>(game.id) * kLists + static_cast<std::size_t>(kind));
}

// The returned reference is to the static table, so it outlives the assignment it was looked up
// for.
const NamedField& fieldOf(const Assignment& a)
{
    const NamedField* f = findField(a.field);
    if (f == nullptr) {
        throw UsageError("unknown field \"" + a.field + "\"");
    }
    return *f;
}

[[noreturn]] void refuse(const NamedField& f, std::string_view value, const std::string& why)
{
    throw Refusal(f.name + "=" + std::string(value) + ": " + why);
}

void requireDigits(const NamedField& f, std::string_view value)
{
    if (!allDigits(value)) {
        refuse(f, value, "the field takes digits only");
    }
}

// The digits without the zeros in front, which do not change the number ("0045" is 45, "000"
// is 0). The empty text stays empty.
std::string withoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return digits.empty() ? std::string() : std::string("0");
    }
    return std::string(digits.substr(first));
}

// What to type into the box for a digit string. A number with more digits than the box takes
// lies above its largest value in every box (1000 > 255, 10 > 3, 100000 > 65280), so it is
// entered as the clamp would leave it, not cut short by the character limit into another
// number ("1000" would type as "100").
std::string digitsToType(TextBoxId box, const std::string& digits)
{
    // In a box of 3 characters "1000" becomes "255" if that is its largest value. Zeros in front
    // must be gone by now, or "0045" would count as too long.
    if (digits.size() > static_cast<std::size_t>(SpeciesEditor::maxLength(box))) {
        return std::to_string(SpeciesEditor::largestValue(box));
    }
    return digits;
}

int genderInput(const NamedField& f, std::string_view value)
{
    requireDigits(f, value);
    if (value.empty()) {
        refuse(f, value, "give the slider position, 0 to 254");
    }
    // Without the zeros "0100" has three digits and stays 100. The length test also keeps a very
    // long digit string away from std::stoi, which would throw.
    const std::string digits = withoutLeadingZeros(value);
    // Longer than the slider's range can ever need: any number above it does, as the slider
    // clamps it to 254.
    return digits.size() > 3 ? ScrollBar::Max + 1 : std::stoi(digits);
}

int genderValue(const NamedField& f, const SpeciesEditor& editor, std::string_view value)
{
    // Asked before the value is looked at, so for a species without gender even a valid number is
    // refused with this reason.
    if (!editor.state().hsGenRat.Enabled) {
        refuse(f, value, "this species has no gender, so its ratio cannot be edited");
    }
    return genderInput(f, value);
}

int machineValue(const NamedField& f, std::string_view value)
{
    if (value != "0" && value != "1") {
        refuse(f, value, "give 1 to check the box or 0 to clear it");
    }
    return value == "1" ? 1 : 0;
}

} // namespace

Assignment parseAssignment(std::string_view text)
{
    // Splits at the first '=', so a value may contain more of them, and "=5" is turned away for
    // want of a field.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        throw UsageError("\"" + std::string(text) + "\" is not FIELD=VALUE");
    }
    Assignment a{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
    // Called only for its UsageError, so that a wrong field name fails during parsing and not
    // halfway through the edits.
    fieldOf(a);
    return a;
}

std::string machineFieldName(int flag)
{
    return fieldSpec(machineField(flag)).cliName;
}

int listEntryFor(ListKind kind, std::string_view value, std::string_view field, const Game& game)
{
    const auto size = static_cast<int>(SpeciesEditor::listTexts(kind, game).size());
    const std::map<std::string, int>& byText = entriesByText(kind, game);
    // No entry's text is digits alone, so digits are always an index.
    if (!value.empty() && value.size() <= 4 && allDigits(value)) {
        // At most four digits are read as an index, so "1059860" goes on to the text search and
        // finds its growth rate. A short number past the end of the list is refused without trying
        // it as a text.
        const int index = std::stoi(std::string(value));
        if (index < size) {
            return index;
        }
    } else {
        // The image's own names first, then the built-in ones: an export of either imports.
        const auto texts = SpeciesEditor::listTexts(kind, game);
        // Equal data pointers mean that the game uses the built-in list, which the prepared map
        // already covers. Otherwise the image's names are searched one by one, the first match
        // winning.
        if (texts.data() != SpeciesEditor::listTexts(kind, morvane::game(game.id)).data()) {
            const std::string wanted = folded(value);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (folded(texts[i]) == wanted) {
                    return static_cast<int>(i);
                }
            }
        }
        if (const auto found = byText.find(folded(value)); found != byText.end()) {
            return found->second;
        }
    }
    throw Refusal(std::string(field) + "=" + std::string(value) +
                  ": the list has no such entry (give its text or an index from 0 to " +
                  std::to_string(size - 1) + ")");
}

std::optional<EntryNote> enterValue(SpeciesEditor& editor, const Assignment& a)
{
    const NamedField& f = fieldOf(a);
    if (const auto* box = std::get_if<TextBoxId>(&f.target)) {
        requireDigits(f, a.value);
        // The note below compares against these digits, not the text as given: "0045" shown as
        // "45" has not changed, while "1000" shown as "255" is reported.
        const std::string digits = withoutLeadingZeros(a.value);
        const std::string shown = editor.enterText(*box, digitsToType(*box, digits));
        if (shown != digits) {
            return EntryNote{f.name, a.value, shown};
        }
    } else if (const auto* list = std::get_if<ListBoxId>(&f.target)) {
        // The entry is looked up before cbo_Click runs, so an unknown one throws with the list
        // untouched.
        editor.cbo_Click(*list, listEntryFor(list->kind, a.value, f.name, editor.game()));
    } else if (std::holds_alternative<GenderField>(f.target)) {
        const int wanted = genderValue(f, editor, a.value);
        editor.hsGenRat_Change(wanted);
        // Read back because the slider may settle elsewhere: a wanted 255 ends at 254, and the
        // caller gets a note of it.
        const int shown = editor.state().hsGenRat.Value;
        if (shown != wanted) {
            return EntryNote{f.name, a.value, std::to_string(shown)};
        }
    } else {
        const MachineBox where = SpeciesEditor::machineBox(std::get<MachineField>(f.target).flag);
        editor.chk_Click(where.array, where.index, machineValue(f, a.value));
    }
    return std::nullopt;
}

// Suppose the editor shows index 5. With value 5 and the text of entry 9, the text is the edit and
// is returned; with value 9 and the text of entry 5, the index is. If neither matches what is
// shown, nothing tells which was meant, so the assignment is refused.
Assignment resolvedEntry(const SpeciesEditor& editor, const Assignment& a)
{
    const NamedField& f = fieldOf(a);
    const auto* list = std::get_if<ListBoxId>(&f.target);
    if (list == nullptr || a.text.empty()) {
        return a;
    }
    const auto texts = editor.listTexts(list->kind);
    // Compared by text: the unused item slots share "???", and any of them is the same entry.
    const auto entryText = [&](int index) { return texts[static_cast<std::size_t>(index)]; };
    const int byIndex = listEntryFor(list->kind, a.value, f.name, editor.game());
    const int byText = listEntryFor(list->kind, a.text, f.name, editor.game());
    if (entryText(byIndex) == entryText(byText)) {
        return {a.field, a.value};
    }
    const int shown = editor.comboBox(*list).ListIndex;
    // A list with nothing selected has no text to compare with, so differing names are then
    // refused.
    if (shown >= 0 && entryText(byIndex) == entryText(shown)) {
        return {a.field, a.text};
    }
    if (shown >= 0 && entryText(byText) == entryText(shown)) {
        return {a.field, a.value};
    }
    refuse(f, a.value,
           "index " + a.value + " is \"" + std::string(entryText(byIndex)) +
               "\" but the text is \"" + a.text + "\"; give one of the two");
}

bool showsAlready(const SpeciesEditor& editor, const Assignment& a)
{
    const NamedField& f = fieldOf(a);
    if (const auto* box = std::get_if<TextBoxId>(&f.target)) {
        return editor.textBox(*box).Text == a.value;
    }
    if (const auto* list = std::get_if<ListBoxId>(&f.target)) {
        const int shown = editor.comboBox(*list).ListIndex;
        // With nothing selected the value is not looked up at all; otherwise an unknown entry
        // throws Refusal here as it does in enterValue.
        return shown >= 0 && shown == listEntryFor(list->kind, a.value, f.name, editor.game());
    }
    if (std::holds_alternative<GenderField>(f.target)) {
        return editor.state().hsGenRat.Enabled &&
               std::to_string(editor.state().hsGenRat.Value) == a.value;
    }
    const int flag = std::get<MachineField>(f.target).flag;
    return std::to_string(editor.machine(flag).Value) == a.value;
}

int genderSliderPosition(std::string_view value, std::optional<EntryNote>& note)
{
    // The assignment is made up only to get the field's table entry, whose name goes into refusals
    // and the note.
    const NamedField& f = fieldOf({"gender", std::string(value)});
    const int wanted = genderInput(f, value);
    // The note is set only when the value is too high and is otherwise left as the caller passed
    // it. "300" gives 254 with a note, "254" gives 254 without one.
    if (wanted > ScrollBar::Max) {
        note = EntryNote{f.name, std::string(value), std::to_string(ScrollBar::Max)};
    }
    return std::min(wanted, ScrollBar::Max);
}

bool isGenderField(const Assignment& a)
{
    return std::holds_alternative<GenderField>(fieldOf(a).target);
}

bool isAbilityField(const Assignment& a)
{
    // An ability field is told by its kind of list, not by its name, so each field entered into a
    // list of that kind counts.
    const NamedField& f = fieldOf(a);
    const auto* list = std::get_if<ListBoxId>(&f.target);
    return list != nullptr && list->kind == ListKind::cboAB;
}

} // namespace morvane::cli
