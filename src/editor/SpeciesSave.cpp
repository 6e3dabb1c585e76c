// Saving a species: the record's new bytes composed from the controls field by field into a copy
// of what the load saw, then written in one piece by saveRecord, which first makes sure the file
// is still the one loaded and the record unchanged.
#include "ArchiveLayout.h"
#include "BoxNumbers.h"
#include "ListValues.h"
#include "RecordFile.h"
#include "RecordLayout.h"
#include "SpeciesEditor.h"

#include <stdexcept>

namespace morvane {
namespace {

namespace L = RecordLayout;

void putByte(RecordBytes& record, int offset, long long value)
{
    record[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
}

void putWord(RecordBytes& record, int offset, long long value)
{
    putByte(record, offset, value);
    putByte(record, offset + 1, value >> 8);
}

} // namespace

int SpeciesEditor::valueToSave(ListBoxId list) const
{
    const int was = stored(list);
    const int shown = comboBox(list).ListIndex;
    // Unchanged: keeps what the list cannot show, and the colour's bit 7. Picking the entry the
    // load showed gives the same value back, so it needs no note of its own.
    if (shown == listIndexForStored(list.kind, was, *m_game)) {
        return was;
    }
    const int value = storedForListIndex(list.kind, shown);
    if (list.kind == ListKind::cboColor) {
        return value | (was & 0x80); // bit 7 is a flag of its own, not part of the colour
    }
    return value;
}

RecordBytes SpeciesEditor::composeRecord(const RecordBytes& before) const
{
    const EditorState& s = m_state;
    RecordBytes record = before;
    const auto byte = [&](int offset, long long value) { putByte(record, offset, value); };
    const auto list = [&](int offset, ListBoxId id) { putByte(record, offset, valueToSave(id)); };

    for (int i = 0; i < 6; ++i) {
        byte(L::kBaseStats + i, boxValue(s.txtBASE[static_cast<std::size_t>(i)]));
    }
    for (int j = 0; j < 2; ++j) {
        list(L::kTypes + j, {ListKind::cboTYPE, j});
    }
    byte(L::kCatchRate, boxValue(s.txtCR));
    byte(L::kBaseExp, boxValue(s.txtBaseExp));
    list(L::kGrowthRate, {ListKind::cboExpMax});

    // Two bits per stat, HP in bits 0-1; bits 12-15 are no control's and keep their values.
    long long effort = (before[L::kEffortValues] | before[L::kEffortValues + 1] << 8) & 0xF000;
    for (std::size_t st = 0; st < 6; ++st) {
        effort |= static_cast<long long>(boxValue(s.txtEVs[st]) & 3) << (2 * st);
    }
    putWord(record, L::kEffortValues, effort);

    if (s.hsGenRat.Enabled) { // a species without gender keeps its stored 255
        byte(L::kGender, s.hsGenRat.Value);
    }
    byte(L::kHatchSteps, hatchUnits(s.txtHatch));
    byte(L::kHappiness, boxValue(s.txtHappy));
    for (int m = 0; m < 2; ++m) {
        putWord(record, L::kHeldItems + 2 * m, valueToSave({ListKind::cboITEM, m}));
    }
    for (int m = 0; m < 2; ++m) {
        list(L::kEggGroups + m, {ListKind::cboEGG, m});
    }
    for (int m = 0; m < 2; ++m) {
        list(L::kAbilities + m, {ListKind::cboAB, m});
    }
    byte(L::kRunChance, boxValue(s.txtSGRC));
    list(L::kColor, {ListKind::cboColor});

    // Element i of a group becomes bit i.
    int flag = 0;
    for (int b = 0; b < L::kTmHmBytes; ++b) {
        const int shown = b == L::kTmHmBytes - 1 ? 4 : 8; // byte 40 keeps its bits 4-7
        int bits = before[static_cast<std::size_t>(L::kTmHmFlags + b)] & (0xFF << shown) & 0xFF;
        for (int i = 0; i < shown; ++i, ++flag) {
            bits |= (machine(flag).Value == 1 ? 1 : 0) << i;
        }
        byte(L::kTmHmFlags + b, bits);
    }
    return record;
}

void SpeciesEditor::mnuSave_Click(bool overwriteChange)
{
    const EditorState& s = m_state;
    if (s.CurrentIndex < 0 || !s.mnuSave.Enabled) {
        throw std::logic_error("no species is loaded, so there is nothing to save");
    }
    RecordSnapshot base = m_reference;
    if (overwriteChange) {
        // The shown fields replace the other program's values; the bytes no control owns keep
        // what it wrote there. The file's identity stays the load's, so a replaced or cut file
        // is still refused.
        base.bytes = readRecord(s.NarcPath, recordOffset()).bytes;
    }
    const RecordBytes record = composeRecord(base.bytes);
    m_reference = saveRecord(s.NarcPath, recordOffset(), base, record,
                             {overwriteChange, m_syncEachSave}, m_source.confirmed);
    for (std::size_t st = 0; st < 6; ++st) {
        const int yield = boxValue(s.txtEVs[st]);
        m_state.EVBits[2 * st] = yield & 1;
        m_state.EVBits[2 * st + 1] = (yield >> 1) & 1;
    }
    fieldPosition(L::kTmHmFlags + L::kTmHmBytes - 1); // the last field the save wrote
}

} // namespace morvane
