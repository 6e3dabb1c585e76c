/*
 * Keeps the steps in one deque split at m_current: those before it can be undone, those from it on
 * can be redone. A push cuts off the redoable tail and then merges or appends, while undo and redo
 * only move the split and hand the step to the caller. m_records follows the summed sizes of the
 * steps, so code that adds or removes a step must adjust it too.
 */
#include "RecordsHistory.h"

#include <algorithm>

namespace morvane {

// Leaves m_current alone, so the caller must set it again after trimming; the deque must not be
// empty.
void RecordsHistory::dropOldest()
{
    m_records -= m_steps.front().change.size();
    m_steps.pop_front();
}

std::uint64_t RecordsHistory::push(RecordsChange change, std::string text,
                                   std::optional<std::pair<int, FieldId>> field)
{
    while (m_steps.size() > m_current) {
        m_records -= m_steps.back().change.size();
        m_steps.pop_back();
    }
    if (m_mergeOpen && field && !m_steps.empty() && m_steps.back().field == field) {
        HistoryStep& last = m_steps.back();
        // The step's first `before` stays: typing 4 and then 45 over 7 leaves one step from 7 to
        // 45.
        last.change.after = std::move(change.after);
        const std::uint64_t id = last.id;
        if (last.change.after == last.change.before) {
            m_records -= last.change.size();
            m_steps.pop_back();
            // Without this, the next edit could merge into an older step of the same field that
            // had already been closed.
            m_mergeOpen = false;
        }
        m_current = m_steps.size();
        return id;
    }
    m_records += change.size();
    m_steps.push_back({std::move(change), std::move(text), m_nextId++, field});
    // The newest step stays, however large.
    while (m_steps.size() > 1 && (m_steps.size() > kMaxSteps || m_records > kMaxRecords)) {
        dropOldest();
    }
    m_current = m_steps.size();
    m_mergeOpen = true;
    return m_steps.back().id;
}

std::string RecordsHistory::undoText() const
{
    return canUndo() ? m_steps[m_current - 1].text : std::string();
}

std::string RecordsHistory::redoText() const
{
    return canRedo() ? m_steps[m_current].text : std::string();
}

const HistoryStep* RecordsHistory::undo()
{
    if (!canUndo()) {
        return nullptr;
    }
    m_mergeOpen = false;
    // The pointer leads into the deque, so use it before the next push, forget or clear. With
    // m_current at 3, this returns step 2 and leaves m_current at 2, where redo finds the same
    // step.
    return &m_steps[--m_current];
}

const HistoryStep* RecordsHistory::redo()
{
    if (!canRedo()) {
        return nullptr;
    }
    m_mergeOpen = false;
    return &m_steps[m_current++];
}

void RecordsHistory::forget(const std::vector<int>& entries)
{
    drop(
        [&](int entry) {
            return std::find(entries.begin(), entries.end(), entry) != entries.end();
        },
        [](const MemberChange&) { return false; });
}

void RecordsHistory::forgetMembers(CompanionKind kind, const std::vector<int>& members)
{
    drop([](int) { return false; },
         [&](const MemberChange& change) {
             // An empty list matches every member of the kind, whereas an empty list given to
             // forget matches nothing.
             return change.kind == kind &&
                    (members.empty() ||
                     std::find(members.begin(), members.end(), change.member) != members.end());
         });
}

void RecordsHistory::drop(const std::function<bool(int)>& forgotten,
                          const std::function<bool(const MemberChange&)>& memberForgotten)
{
    // Surviving steps are compacted towards the front in their order, and m_records is counted
    // anew from what they still hold.
    std::size_t kept = 0;
    std::size_t current = 0;
    m_records = 0;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        HistoryStep& step = m_steps[i];
        RecordsChange& change = step.change;
        RecordsChange left;
        for (MemberChange& member : change.members) {
            if (!memberForgotten(member)) {
                left.members.push_back(std::move(member));
            }
        }
        for (std::size_t e = 0; e < change.entries.size(); ++e) {
            if (!forgotten(change.entries[e])) {
                left.entries.push_back(change.entries[e]);
                left.before.push_back(change.before[e]);
                left.after.push_back(change.after[e]);
            }
        }
        // Counts the done steps that survive: with four steps, m_current at 3 and the second one
        // emptied, it becomes 2, so the same step is still next to undo.
        if (i < m_current) {
            current += left.empty() ? 0 : 1;
        }
        if (left.empty()) {
            continue;
        }
        change = std::move(left);
        m_records += change.size();
        // Skips moving a step onto itself, which could lose its contents.
        if (kept != i) {
            m_steps[kept] = std::move(step);
        }
        ++kept;
    }
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(kept), m_steps.end());
    m_current = current;
    m_mergeOpen = false;
}

void RecordsHistory::clear()
{
    m_steps.clear();
    m_records = 0;
    m_current = 0;
    m_mergeOpen = false;
}

} // namespace morvane
