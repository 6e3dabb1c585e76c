/*
 * Snapshots sit in a deque with m_current marking the one in force, while m_clean separately holds
 * the bytes a save would compose from the clean state. New values enter through reset and commit;
 * undo and redo only move m_current and put that snapshot back with restoreValues. While m_active
 * is false the deque is empty, so the queries test the flag before they index.
 */
#include "EditHistory.h"

#include "SpeciesEditor.h"

namespace morvane {
namespace {

// Bytes no control owns come from here on both sides of the comparison, so only what the
// controls write can make a difference.
constexpr RecordBytes kNeutral{};

} // namespace

void EditHistory::setRecording(bool on)
{
    m_recording = on;
    clear();
}

void EditHistory::clear()
{
    m_active = false;
    m_steps.clear();
    m_current = 0;
}

void EditHistory::reset(const SpeciesEditor& editor)
{
    clear();
    if (!m_recording) {
        return;
    }
    m_active = true;
    m_steps.push_back(editor.values());
    m_clean = editor.composeRecord(kNeutral);
}

void EditHistory::markSaved(const SpeciesEditor& editor)
{
    if (m_active) {
        m_clean = editor.composeRecord(kNeutral);
    }
}

bool EditHistory::pending(const SpeciesEditor& editor) const
{
    return m_active && !(editor.values() == m_steps[m_current]);
}

bool EditHistory::commit(const SpeciesEditor& editor)
{
    if (!pending(editor)) {
        return false;
    }
    // With five steps and m_current at 2, steps 3 and 4 go and the new one becomes step 3.
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_current) + 1, m_steps.end());
    m_steps.push_back(editor.values());
    if (m_steps.size() > kMaxSteps) {
        m_steps.pop_front();
    }
    m_current = m_steps.size() - 1;
    return true;
}

bool EditHistory::canUndo(const SpeciesEditor& editor) const
{
    return m_active && (m_current > 0 || pending(editor));
}

bool EditHistory::canRedo(const SpeciesEditor& editor) const
{
    // A pending edit blocks redo, because committing it drops the steps that redo would return to.
    return m_active && m_current + 1 < m_steps.size() && !pending(editor);
}

bool EditHistory::undo(SpeciesEditor& editor)
{
    if (!canUndo(editor)) {
        return false;
    }
    // Committing first keeps unsaved edits reachable by redo: from step 0 they become step 1, and
    // the decrement returns to 0.
    commit(editor);
    --m_current;
    editor.restoreValues(m_steps[m_current]);
    return true;
}

bool EditHistory::redo(SpeciesEditor& editor)
{
    if (!canRedo(editor)) {
        return false;
    }
    ++m_current;
    editor.restoreValues(m_steps[m_current]);
    return true;
}

bool EditHistory::isModified(const SpeciesEditor& editor) const
{
    return m_active && editor.composeRecord(kNeutral) != m_clean;
}

} // namespace morvane
