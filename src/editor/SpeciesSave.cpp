// Saving a species: the controls' values entered into the record and written by the codec over
// what the load saw, then saved in one piece by saveRecord, which first makes sure the file is
// still the one loaded and the record unchanged.
#include "BoxNumbers.h"
#include "FieldBinding.h"
#include "RecordFile.h"
#include "RecordLayout.h"
#include "SpeciesEditor.h"
#include "TableEdits.h"

#include <stdexcept>

namespace morvane {
void SpeciesEditor::mnuSave_Click(bool overwriteChange)
{
    const EditorState& s = m_state;
    if (s.CurrentIndex < 0 || !s.mnuSave.Enabled) {
        throw std::logic_error("no species is loaded, so there is nothing to save");
    }
    RecordSnapshot base = m_reference;
    RecordBytes record = encodeShown(*this, base.bytes);
    if (overwriteChange) {
        // The shown fields replace the other program's values; the bytes no control owns keep
        // what it wrote there. The file's identity stays the load's, so a replaced or cut file
        // is still refused.
        base.bytes = readRecord(s.NarcPath, recordOffset()).bytes;
        record = withFieldsOf(record, base.bytes, *m_game);
    }
    m_reference = saveRecord(s.NarcPath, recordOffset(), base, record,
                             {overwriteChange, m_syncEachSave}, m_source.confirmed);
    for (std::size_t st = 0; st < 6; ++st) {
        const int yield = boxValue(s.txtEVs[st]);
        m_state.EVBits[2 * st] = yield & 1;
        m_state.EVBits[2 * st + 1] = (yield >> 1) & 1;
    }
    fieldPosition(RecordLayout::kTmHmFlags + RecordLayout::kTmHmBytes -
                  1); // the last field written
}

} // namespace morvane
