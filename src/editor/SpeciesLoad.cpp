// Loading a species: the record's 44 bytes read once, then every field taken from them in the
// record's fixed order, each value put into its control through the same change rules a user's
// edit runs.
#include "HexFunctions.h"
#include "ListValues.h"
#include "RecordFile.h"
#include "RecordLayout.h"
#include "SpeciesEditor.h"

#include <stdexcept>

namespace morvane {
namespace {

namespace L = RecordLayout;

// `value` as exactly `width` binary digits, most significant first.
std::string paddedBits(int value, std::size_t width)
{
    const std::string bits = HexFunctions::ToBinaryString(value);
    return std::string(width - bits.size(), '0') + bits;
}

} // namespace

void SpeciesEditor::selectSpecies(int listIndex)
{
    const std::span<const SpeciesListEntry> list = speciesList();
    if (listIndex < 0 || static_cast<std::size_t>(listIndex) >= list.size()) {
        throw std::out_of_range("species list index " + std::to_string(listIndex) +
                                " is outside 0-" + std::to_string(list.size() - 1));
    }
    const std::string name(list[static_cast<std::size_t>(listIndex)].name);
    m_state.CurrentIndex = listIndex;
    m_state.Caption = "Morvane - " + name + (m_readOnly ? " (read-only)" : "");
    m_state.mnuSave.Caption = "Save " + name + " Data";
    m_state.mnuSave.Visible = true;
    EnableAllControls(true);
}

void SpeciesEditor::showRecord(int listIndex, const RecordBytes& bytes)
{
    selectSpecies(listIndex);
    loadFields(bytes);
    m_reference = RecordSnapshot{bytes, false, {}};
    m_state.mnuSave.Enabled = false; // these bytes came from no file
}

void SpeciesEditor::lstPKMN_Click(int listIndex)
{
    selectSpecies(listIndex);
    try {
        // One read gives the shown fields and the reference alike, so they always agree.
        RecordSnapshot read = readRecord(m_state.NarcPath, recordOffset());
        m_source.confirmFile(read.file);
        loadFields(read.bytes);
        fieldPosition(L::kTmHmFlags + L::kTmHmBytes - 1); // the last field shown
        m_reference = std::move(read);
    } catch (...) {
        // The fields still show the previous species; saving now would write those into this
        // record.
        m_state.mnuSave.Enabled = false;
        throw;
    }
}

void SpeciesEditor::loadFields(const RecordBytes& bytes)
{
    const auto readByte = [&](int fieldOffset) { return int{bytes[std::size_t(fieldOffset)]}; };
    const auto readWord = [&](int fieldOffset) {
        return readByte(fieldOffset) + 256 * readByte(fieldOffset + 1);
    };
    const auto showNumber = [this](TextBoxId box, int value) {
        setText(box, std::to_string(value));
    };
    const auto showList = [this](ListBoxId list, int value) {
        setListIndex(list, listIndexForStored(list.kind, value, *m_game));
    };

    for (int i = 0; i < 6; ++i) {
        showNumber({TextKind::txtBASE, i}, readByte(L::kBaseStats + i));
    }
    for (int j = 0; j < 2; ++j) {
        showList({ListKind::cboTYPE, j}, readByte(L::kTypes + j));
    }
    showNumber({TextKind::txtCR}, readByte(L::kCatchRate));
    showNumber({TextKind::txtBaseExp}, readByte(L::kBaseExp));
    showList({ListKind::cboExpMax}, readByte(L::kGrowthRate));

    const std::string evBits = paddedBits(readWord(L::kEffortValues) & 0xFFF, 12);
    for (std::size_t k = 0; k < 12; ++k) {
        m_state.EVBits[k] = evBits[11 - k] - '0';
    }
    for (int s = 0; s < 6; ++s) {
        const auto low = static_cast<std::size_t>(2 * s);
        showNumber({TextKind::txtEVs, s}, m_state.EVBits[low] + 2 * m_state.EVBits[low + 1]);
    }

    for (int m = 0; m < 2; ++m) {
        showList({ListKind::cboITEM, m}, readWord(L::kHeldItems + 2 * m));
    }
    showGender(readByte(L::kGender));
    showNumber({TextKind::txtHatch}, 256 * readByte(L::kHatchSteps));
    showNumber({TextKind::txtHappy}, readByte(L::kHappiness));
    for (int w = 0; w < 2; ++w) {
        showList({ListKind::cboEGG, w}, readByte(L::kEggGroups + w));
    }
    for (int b = 0; b < 2; ++b) {
        showList({ListKind::cboAB, b}, readByte(L::kAbilities + b));
    }
    showNumber({TextKind::txtSGRC}, readByte(L::kRunChance));
    showList({ListKind::cboColor}, readByte(L::kColor));

    // One byte per check box array; byte 39 carries TM89-TM92 and HM01-HM04, byte 40 HM05-HM08.
    int flag = 0;
    for (int b = 0; b < L::kTmHmBytes; ++b) {
        const std::string bits = paddedBits(readByte(L::kTmHmFlags + b), 8);
        const int shown = b == L::kTmHmBytes - 1 ? 4 : 8;
        for (std::size_t i = 0; i < static_cast<std::size_t>(shown); ++i, ++flag) {
            m_state.TMBits[i] = bits[7 - i] - '0';
            const MachineBox where = machineBox(flag);
            checkArrayRef(where.array)[static_cast<std::size_t>(where.index)].Value =
                m_state.TMBits[i];
        }
    }
}

void SpeciesEditor::showGender(int stored)
{
    EditorState& s = m_state;
    if (stored == L::kGenderless) {
        s.hsGenRat.Enabled = false;
        s.hsGenRat.Visible = false; // keeps its position; it is neither shown nor saved
        s.lblGenRatio[1].Caption.clear();
        s.lblGenRatio[2].Caption.clear();
        s.lblGenRatio[0].Visible = true;
        return;
    }
    s.lblGenRatio[0].Visible = false;
    s.hsGenRat.Enabled = true;
    s.hsGenRat.Visible = true;
    hsGenRat_Change(stored);
}

} // namespace morvane
