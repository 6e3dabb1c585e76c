// Saving a species: every field written back in the record's fixed order, one access per
// field. All values are taken from the controls before the first write, so nothing about a
// value can stop the save half-way and leave the record partly written.
#include "HalfEven.h"
#include "HexFunctions.h"
#include "ListValues.h"
#include "RecordLayout.h"
#include "SpeciesEditor.h"
#include "SpeciesTable.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace morvane {
namespace {

namespace L = RecordLayout;

struct PendingWrite
{
    int fieldOffset;
    bool word;
    std::string value; // decimal text, as the write routines take it
};

// A box that still has the focus can be empty; it counts as the "0" that leaving it would give.
std::string numberText(const TextBox& box)
{
    return box.Text.empty() ? "0" : box.Text;
}

long long numberOf(const TextBox& box)
{
    return std::strtoll(numberText(box).c_str(), nullptr, 10);
}

} // namespace

int SpeciesEditor::valueToSave(ListBoxId list) const
{
    const StoredValue& was = stored(list);
    if (!was.picked) {
        return was.value; // unchanged: keeps what the list cannot show, and the colour's bit 7
    }
    const int value = storedForListIndex(list.kind, comboBox(list).ListIndex);
    if (list.kind == ListKind::cboColor) {
        return value | (was.value & 0x80); // bit 7 is a flag of its own, not part of the colour
    }
    return value;
}

void SpeciesEditor::mnuSave_Click()
{
    const EditorState& s = m_state;
    if (s.CurrentIndex < 0 || !s.mnuSave.Enabled) {
        throw std::logic_error("no species is loaded, so there is nothing to save");
    }

    std::vector<PendingWrite> writes;
    writes.reserve(30);
    const auto byte = [&](int offset, std::string value) {
        writes.push_back({offset, false, std::move(value)});
    };
    const auto list = [&](int offset, ListBoxId id, bool word = false) {
        writes.push_back({offset, word, std::to_string(valueToSave(id))});
    };

    for (int i = 0; i < 6; ++i) {
        byte(L::kBaseStats + i, numberText(s.txtBASE[static_cast<std::size_t>(i)]));
    }
    for (int j = 0; j < 2; ++j) {
        list(L::kTypes + j, {ListKind::cboTYPE, j});
    }
    byte(L::kCatchRate, numberText(s.txtCR));
    byte(L::kBaseExp, numberText(s.txtBaseExp));
    list(L::kGrowthRate, {ListKind::cboExpMax});

    std::string evBits;
    for (std::size_t st = 0; st < 6; ++st) {
        const long long yield = numberOf(s.txtEVs[st]);
        m_state.EVBits[2 * st] = static_cast<int>(yield & 1);
        m_state.EVBits[2 * st + 1] = static_cast<int>((yield >> 1) & 1);
        evBits.insert(0, std::to_string(s.EVBits[2 * st]));
        evBits.insert(0, std::to_string(s.EVBits[2 * st + 1]));
    }
    writes.push_back(
        {L::kEffortValues, true, std::to_string(HexFunctions::FromBinaryString(evBits))});

    if (s.hsGenRat.Enabled) { // a species without gender keeps its stored 255
        byte(L::kGender, std::to_string(s.hsGenRat.Value));
    }
    const double hatchUnits = roundHalfEven(static_cast<double>(numberOf(s.txtHatch)) / 256);
    byte(L::kHatchSteps, std::to_string(static_cast<long long>(hatchUnits)));
    byte(L::kHappiness, numberText(s.txtHappy));
    for (int m = 0; m < 2; ++m) {
        list(L::kHeldItems + 2 * m, {ListKind::cboITEM, m}, true);
    }
    for (int m = 0; m < 2; ++m) {
        list(L::kEggGroups + m, {ListKind::cboEGG, m});
    }
    for (int m = 0; m < 2; ++m) {
        list(L::kAbilities + m, {ListKind::cboAB, m});
    }
    byte(L::kRunChance, numberText(s.txtSGRC));
    list(L::kColor, {ListKind::cboColor});

    // Element i of a group becomes bit i: each digit goes in front of those before it.
    int flag = 0;
    for (int b = 0; b < L::kTmHmBytes; ++b) {
        const int shown = b == L::kTmHmBytes - 1 ? 4 : 8; // byte 40 keeps bits 4-7 at 0
        std::string bits;
        for (int i = 0; i < shown; ++i, ++flag) {
            bits.insert(bits.begin(), machine(flag).Value == 1 ? '1' : '0');
        }
        byte(L::kTmHmFlags + b, std::to_string(HexFunctions::FromBinaryString(bits)));
    }

    for (const PendingWrite& w : writes) {
        m_state.CurrentOffset =
            speciesTable()[static_cast<std::size_t>(s.CurrentIndex)].recordOffset + w.fieldOffset;
        const std::int32_t position = m_state.CurrentOffset + 1;
        if (w.word) {
            HexFunctions::WriteWord(s.NarcPath, position, w.value);
        } else {
            HexFunctions::WriteByte(s.NarcPath, position, w.value);
        }
    }
}

} // namespace morvane
