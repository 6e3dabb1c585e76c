// Loading a species: the record's 44 bytes read once and decoded, then every field of the field
// table put into its control, in the table's order, through the same change rules a user's edit
// runs.
#include "FieldBinding.h"
#include "RecordFile.h"
#include "RecordLayout.h"
#include "SpeciesEditor.h"

#include <stdexcept>
#include <variant>

namespace morvane {
namespace {
namespace L = RecordLayout;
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
    const SpeciesRecord record = decode(bytes, *m_game);
    for (const FieldSpec& field : fieldTable()) {
        const int value = record[field.id];
        const FieldControl control = controlOf(field);
        if (const auto* box = std::get_if<TextBoxId>(&control)) {
            if (field.kind == FieldKind::EffortValue) {
                const auto low = static_cast<std::size_t>(2 * box->index);
                m_state.EVBits[low] = value & 1;
                m_state.EVBits[low + 1] = value >> 1;
            }
            setText(*box, std::to_string(value));
        } else if (const auto* list = std::get_if<ListBoxId>(&control)) {
            setListIndex(*list, value);
        } else if (std::holds_alternative<GenderSlider>(control)) {
            showGender(record.genderless ? L::kGenderless : value);
        } else {
            // Cell i of TMBits follows bit i of the flag byte being read.
            const int flag = static_cast<int>(field.id) - static_cast<int>(FieldId::firstMachine);
            m_state.TMBits[static_cast<std::size_t>(flag % 8)] = value;
            const auto& where = std::get<MachineBox>(control);
            checkArrayRef(where.array)[static_cast<std::size_t>(where.index)].Value = value;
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
