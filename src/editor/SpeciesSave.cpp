// Saving a species: every field written back in the record's fixed order, one access per
// field. All values are taken from the controls before the first write, so nothing about a
// value can stop the save half-way and leave the record partly written.
#include "BoxNumbers.h"
#include "HexFunctions.h"
#include "ListValues.h"
#include "RecordLayout.h"
#include "SpeciesEditor.h"

#include <stdexcept>
#include <vector>

namespace morvane {
namespace {

namespace L = RecordLayout;

struct PendingWrite
{
    int fieldOffset;
    bool word;
    long long value;
};

} // namespace

int SpeciesEditor::valueToSave(ListBoxId list) const
{
    const int was = stored(list);
    const int shown = comboBox(list).ListIndex;
    // Unchanged: keeps what the list cannot show, and the colour's bit 7. Picking the entry the
    // load showed gives the same value back, so it needs no note of its own.
    if (shown == listIndexForStored(list.kind, was)) {
        return was;
    }
    const int value = storedForListIndex(list.kind, shown);
    if (list.kind == ListKind::cboColor) {
        return value | (was & 0x80); // bit 7 is a flag of its own, not part of the colour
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
    const auto byte = [&](int offset, long long value) {
        writes.push_back({offset, false, value});
    };
    const auto list = [&](int offset, ListBoxId id, bool word = false) {
        writes.push_back({offset, word, valueToSave(id)});
    };

    for (int i = 0; i < 6; ++i) {
        byte(L::kBaseStats + i, boxValue(s.txtBASE[static_cast<std::size_t>(i)]));
    }
    for (int j = 0; j < 2; ++j) {
        list(L::kTypes + j, {ListKind::cboTYPE, j});
    }
    byte(L::kCatchRate, boxValue(s.txtCR));
    byte(L::kBaseExp, boxValue(s.txtBaseExp));
    list(L::kGrowthRate, {ListKind::cboExpMax});

    std::string evBits;
    for (std::size_t st = 0; st < 6; ++st) {
        const int yield = boxValue(s.txtEVs[st]);
        m_state.EVBits[2 * st] = yield & 1;
        m_state.EVBits[2 * st + 1] = (yield >> 1) & 1;
        evBits.insert(0, std::to_string(s.EVBits[2 * st]));
        evBits.insert(0, std::to_string(s.EVBits[2 * st + 1]));
    }
    writes.push_back({L::kEffortValues, true, HexFunctions::FromBinaryString(evBits)});

    if (s.hsGenRat.Enabled) { // a species without gender keeps its stored 255
        byte(L::kGender, s.hsGenRat.Value);
    }
    byte(L::kHatchSteps, hatchUnits(s.txtHatch));
    byte(L::kHappiness, boxValue(s.txtHappy));
    for (int m = 0; m < 2; ++m) {
        list(L::kHeldItems + 2 * m, {ListKind::cboITEM, m}, true);
    }
    for (int m = 0; m < 2; ++m) {
        list(L::kEggGroups + m, {ListKind::cboEGG, m});
    }
    for (int m = 0; m < 2; ++m) {
        list(L::kAbilities + m, {ListKind::cboAB, m});
    }
    byte(L::kRunChance, boxValue(s.txtSGRC));
    list(L::kColor, {ListKind::cboColor});

    // Element i of a group becomes bit i: each digit goes in front of those before it.
    int flag = 0;
    for (int b = 0; b < L::kTmHmBytes; ++b) {
        const int shown = b == L::kTmHmBytes - 1 ? 4 : 8; // byte 40 keeps bits 4-7 at 0
        std::string bits;
        for (int i = 0; i < shown; ++i, ++flag) {
            bits.insert(bits.begin(), machine(flag).Value == 1 ? '1' : '0');
        }
        byte(L::kTmHmFlags + b, HexFunctions::FromBinaryString(bits));
    }

    for (const PendingWrite& w : writes) {
        // The write routines take the value as the decimal text a box would hold.
        const std::int32_t position = fieldPosition(w.fieldOffset);
        const std::string text = std::to_string(w.value);
        if (w.word) {
            HexFunctions::WriteWord(s.NarcPath, position, text);
        } else {
            HexFunctions::WriteByte(s.NarcPath, position, text);
        }
    }
}

} // namespace morvane
