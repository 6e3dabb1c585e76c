// Taking a snapshot of the editable values and putting one back. Putting back goes through the
// same change rules a user's edit runs, so what it shows is what those rules allow.
#include "EditValues.h"

#include "SpeciesEditor.h"

namespace morvane {
namespace {

constexpr std::array<TextBoxId, 17> kTextBoxes{{
    {TextKind::txtBASE, 0},
    {TextKind::txtBASE, 1},
    {TextKind::txtBASE, 2},
    {TextKind::txtBASE, 3},
    {TextKind::txtBASE, 4},
    {TextKind::txtBASE, 5},
    {TextKind::txtEVs, 0},
    {TextKind::txtEVs, 1},
    {TextKind::txtEVs, 2},
    {TextKind::txtEVs, 3},
    {TextKind::txtEVs, 4},
    {TextKind::txtEVs, 5},
    {TextKind::txtCR},
    {TextKind::txtBaseExp},
    {TextKind::txtHatch},
    {TextKind::txtHappy},
    {TextKind::txtSGRC},
}};

constexpr std::array<ListBoxId, 10> kLists{{
    {ListKind::cboTYPE, 0},
    {ListKind::cboTYPE, 1},
    {ListKind::cboExpMax},
    {ListKind::cboITEM, 0},
    {ListKind::cboITEM, 1},
    {ListKind::cboEGG, 0},
    {ListKind::cboEGG, 1},
    {ListKind::cboAB, 0},
    {ListKind::cboAB, 1},
    {ListKind::cboColor},
}};

} // namespace

std::span<const TextBoxId> allTextBoxes()
{
    return kTextBoxes;
}

std::span<const ListBoxId> allLists()
{
    return kLists;
}

EditValues SpeciesEditor::values() const
{
    EditValues v;
    for (std::size_t i = 0; i < kTextBoxes.size(); ++i) {
        v.texts[i] = textBox(kTextBoxes[i]).Text;
    }
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        v.lists[i] = comboBox(kLists[i]).ListIndex;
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
    for (std::size_t i = 0; i < kTextBoxes.size(); ++i) {
        if (textBox(kTextBoxes[i]).Text != v.texts[i]) {
            setText(kTextBoxes[i], v.texts[i]);
        }
    }
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        setListIndex(kLists[i], v.lists[i]);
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
