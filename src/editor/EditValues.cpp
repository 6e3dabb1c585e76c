// Taking a snapshot of the editable values and putting one back. Putting back goes through the
// same change rules a user's edit runs, so what it shows is what those rules allow.
#include "EditValues.h"

#include "FieldBinding.h"
#include "SpeciesEditor.h"

namespace morvane {
namespace {

// The controls of the fields of one kind, in field order.
template <class Control> std::vector<Control> controlsOfKind()
{
    std::vector<Control> controls;
    for (const FieldSpec& field : fieldTable()) {
        const FieldControl control = controlOf(field);
        if (const auto* c = std::get_if<Control>(&control)) {
            controls.push_back(*c);
        }
    }
    return controls;
}

} // namespace

std::span<const TextBoxId> allTextBoxes()
{
    static const std::vector<TextBoxId> boxes = controlsOfKind<TextBoxId>();
    return boxes;
}

std::span<const ListBoxId> allLists()
{
    static const std::vector<ListBoxId> lists = controlsOfKind<ListBoxId>();
    return lists;
}

EditValues SpeciesEditor::values() const
{
    EditValues v;
    const std::span<const TextBoxId> boxes = allTextBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        v.texts[i] = textBox(boxes[i]).Text;
    }
    const std::span<const ListBoxId> lists = allLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        v.lists[i] = comboBox(lists[i]).ListIndex;
    }
    for (std::size_t flag = 0; flag < v.machines.size(); ++flag) {
        v.machines[flag] = machine(static_cast<int>(flag)).Value;
    }
    v.genderSlider = m_state.hsGenRat.Value;
    v.checkAll = m_state.chkAll.Value;
    return v;
}

void SpeciesEditor::restoreValues(const EditValues& v)
{
    const std::span<const TextBoxId> boxes = allTextBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (textBox(boxes[i]).Text != v.texts[i]) {
            setText(boxes[i], v.texts[i]);
        }
    }
    const std::span<const ListBoxId> lists = allLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        setListIndex(lists[i], v.lists[i]);
    }
    for (std::size_t flag = 0; flag < v.machines.size(); ++flag) {
        const MachineBox where = machineBox(static_cast<int>(flag));
        chk_Click(where.array, where.index, v.machines[flag]);
    }
    if (m_state.hsGenRat.Value != v.genderSlider) {
        hsGenRat_Change(v.genderSlider);
    }
    m_state.chkAll.Value = v.checkAll == 1 ? 1 : 0;
}

} // namespace morvane
