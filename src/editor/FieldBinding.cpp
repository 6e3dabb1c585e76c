#include "FieldBinding.h"

#include "RecordEntry.h"
#include "SpeciesEditor.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace morvane {
namespace {

// The position of a field within its group of the same kind (the stat of a base stat, the
// first or second of a pair of lists).
int indexInGroup(const FieldSpec& field, FieldId first)
{
    return static_cast<int>(field.id) - static_cast<int>(first);
}

TextBoxId numberBox(const FieldSpec& field)
{
    switch (field.id) {
    case FieldId::catchRate:
        return {TextKind::txtCR};
    case FieldId::baseExp:
        return {TextKind::txtBaseExp};
    case FieldId::happiness:
        return {TextKind::txtHappy};
    case FieldId::runChance:
        return {TextKind::txtSGRC};
    default:
        return {TextKind::txtBASE, indexInGroup(field, FieldId::hp)};
    }
}

// The first field shown in the same list kind: its pair's index follows from it.
FieldId firstOfList(ValueList list)
{
    switch (list) {
    case ValueList::Types:
        return FieldId::type1;
    case ValueList::GrowthRates:
        return FieldId::growthRate;
    case ValueList::Items:
        return FieldId::item1;
    case ValueList::EggGroups:
        return FieldId::eggGroup1;
    case ValueList::Abilities:
        return FieldId::ability1;
    case ValueList::Colors:
        return FieldId::color;
    case ValueList::None:
        break;
    }
    throw std::out_of_range("a field without a list has no list control");
}

// Each list control with the value list it shows.
constexpr std::pair<ListKind, ValueList> kListControls[] = {
    {ListKind::cboTYPE, ValueList::Types},   {ListKind::cboExpMax, ValueList::GrowthRates},
    {ListKind::cboITEM, ValueList::Items},   {ListKind::cboEGG, ValueList::EggGroups},
    {ListKind::cboAB, ValueList::Abilities}, {ListKind::cboColor, ValueList::Colors},
};

} // namespace

ListKind listKindOf(ValueList list)
{
    for (const auto& [kind, shown] : kListControls) {
        if (shown == list) {
            return kind;
        }
    }
    throw std::out_of_range("no list control shows this list");
}

ValueList valueListOf(ListKind kind)
{
    for (const auto& [control, list] : kListControls) {
        if (control == kind) {
            return list;
        }
    }
    throw std::out_of_range("unknown list");
}

FieldControl controlOf(const FieldSpec& field)
{
    switch (field.kind) {
    case FieldKind::Number:
        return numberBox(field);
    case FieldKind::HatchSteps:
        return TextBoxId{TextKind::txtHatch};
    case FieldKind::EffortValue:
        return TextBoxId{TextKind::txtEVs, indexInGroup(field, FieldId::evHp)};
    case FieldKind::List:
        return ListBoxId{listKindOf(field.list), indexInGroup(field, firstOfList(field.list))};
    case FieldKind::Gender:
        return GenderSlider{};
    case FieldKind::MachineFlag:
        return SpeciesEditor::machineBox(indexInGroup(field, FieldId::firstMachine));
    }
    throw std::out_of_range("unknown field kind");
}

SpeciesRecord shownRecord(const SpeciesEditor& editor)
{
    SpeciesRecord record;
    // The slider of a species without gender is hidden; a disabled window still has one.
    const bool genderless = !editor.state().hsGenRat.Visible;
    // A number's digits, without allocating: this runs whenever the window shows its state.
    std::array<char, 12> buffer{};
    const auto digits = [&buffer](int value) {
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
        return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    };
    const auto enter = [&](const FieldSpec& field, std::string_view text) {
        // Every control holds a value its field takes: the window's own rules keep it so.
        if (!enterField(record, field.id, text, editor.game()).accepted) {
            throw std::logic_error(field.cliName + ": the control holds \"" + std::string(text) +
                                   "\", which the field does not take");
        }
    };
    for (const FieldSpec& field : fieldTable()) {
        const FieldControl control = controlOf(field);
        if (const auto* box = std::get_if<TextBoxId>(&control)) {
            enter(field, editor.textBox(*box).Text);
        } else if (const auto* list = std::get_if<ListBoxId>(&control)) {
            const int index = editor.comboBox(*list).ListIndex;
            if (index < 0) {
                record[field.id] = -1; // the stored value has no entry: it stays as it is
            } else {
                enter(field, digits(index));
            }
        } else if (std::holds_alternative<GenderSlider>(control)) {
            enter(field, genderless ? kGenderlessText : digits(editor.state().hsGenRat.Value));
        } else {
            const auto& where = std::get<MachineBox>(control);
            const int value =
                editor.checkArray(where.array)[static_cast<std::size_t>(where.index)].Value;
            enter(field, value == 1 ? "1" : "0");
        }
    }
    return record;
}

RecordBytes encodeShown(const SpeciesEditor& editor, const RecordBytes& before)
{
    return encode(shownRecord(editor), before, editor.game());
}

} // namespace morvane
