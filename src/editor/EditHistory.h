// The undo history of the shown species and whether it differs from what the file holds.
// Each step is a snapshot of the editable values, taken when a change is committed (a box left,
// a list choice, a check box, the slider released). "Modified" compares writes, not texts: what
// a save would write now against what it would have written right after the last load or save.
#pragma once

#include "ArchiveLayout.h"
#include "EditValues.h"

#include <cstddef>
#include <deque>

namespace morvane {

class SpeciesEditor;

class EditHistory
{
public:
    // The oldest steps are dropped beyond this many, so the history never grows without end.
    static constexpr std::size_t kMaxSteps = 1000;

    // With recording off nothing is kept and nothing counts as modified.
    void setRecording(bool on);
    bool recording() const { return m_recording; }

    // No species is shown: none loaded yet, a load failed, or another file was opened.
    void clear();
    // A species was loaded: what it shows is the first step and the clean state.
    void reset(const SpeciesEditor& editor);
    // A save wrote what the editor shows; that is the clean state now. The steps stay.
    void markSaved(const SpeciesEditor& editor);

    // Takes the editor's values as a new step when they differ from the current one (dropping
    // the steps that could be redone). True when a step was added.
    bool commit(const SpeciesEditor& editor);

    // Undo also counts values not committed yet: they are committed first, then undone.
    bool canUndo(const SpeciesEditor& editor) const;
    bool canRedo(const SpeciesEditor& editor) const;
    // Each returns false and changes nothing when there is nothing to undo or redo.
    bool undo(SpeciesEditor& editor);
    bool redo(SpeciesEditor& editor);

    // True when a save now would write other bytes than right after the last load or save.
    bool isModified(const SpeciesEditor& editor) const;

private:
    bool pending(const SpeciesEditor& editor) const;

    bool m_recording = true;
    bool m_active = false; // a species is shown
    std::deque<EditValues> m_steps;
    std::size_t m_current = 0;
    RecordBytes m_clean{};
};

} // namespace morvane
