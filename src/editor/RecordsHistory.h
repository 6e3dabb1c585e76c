// The one undo history of an open file: every edit of its records, from whichever window or
// command made it, as a step holding the records' bytes before and after it. Consecutive
// edits of the same field of the same entry make one step, as typing into one box does.
#pragma once

#include "ArchiveLayout.h"
#include "CompanionFiles.h"
#include "FieldTable.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane {

// The bytes of one member of a companion archive of the file (an evolution record, a level-up
// list), whose number is the species record it belongs to.
using MemberBytes = std::vector<std::uint8_t>;

struct MemberChange
{
    CompanionKind kind = CompanionKind::Evolutions;
    int member = 0; // = species record
    MemberBytes before;
    MemberBytes after;

    bool operator==(const MemberChange&) const = default;
};

// The bytes of some records before and after one edit: what undo puts back and redo again.
// `entries` are species list entries, with their species records' bytes; `members` the
// companion members the same edit changed.
struct RecordsChange
{
    std::vector<int> entries;
    std::vector<RecordBytes> before;
    std::vector<RecordBytes> after;
    std::vector<MemberChange> members;

    bool empty() const { return entries.empty() && members.empty(); }
    // Records and members, as the history's bound counts them.
    std::size_t size() const { return entries.size() + members.size(); }
};

struct HistoryStep
{
    RecordsChange change;
    std::string text; // what the menus name it: "HP of Bulbasaur"
    std::uint64_t id; // stays the step's while later edits merge into it
    // The one field of the one entry it changed; an edit of the same field merges into it.
    std::optional<std::pair<int, FieldId>> field;
};

class RecordsHistory
{
public:
    // The oldest steps are dropped beyond this many, or beyond this many records' bytes kept
    // in all (some two hundred edits of a whole species list), so the history never grows
    // without end.
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxRecords = 100'000;

    // Adds the edit as a step after the current one (dropping the steps that could be redone),
    // or merges it into the current step when both changed the same field of the same entry
    // and nothing came between them (an undo, a redo, a save). A merged step that ends where
    // it began leaves the history. Returns the id of the step that holds the edit.
    std::uint64_t push(RecordsChange change, std::string text,
                       std::optional<std::pair<int, FieldId>> field);

    bool canUndo() const { return m_current > 0; }
    bool canRedo() const { return m_current < m_steps.size(); }
    // The step an undo or a redo would take back or make again; empty texts when none.
    std::string undoText() const;
    std::string redoText() const;
    // Moves one step back or on and returns it (its bytes are for the caller to put back);
    // nothing when there is nothing to undo or redo.
    const HistoryStep* undo();
    const HistoryStep* redo();

    // A save: the next edit starts a step of its own, so that undo stops at the saved state.
    void closeMerge() { m_mergeOpen = false; }
    // The records' bytes are no longer what the steps say (discarded, read again after another
    // program changed them): the steps that touched only these entries leave the history, and
    // the others forget them.
    void forget(const std::vector<int>& entries);
    // The same for members of one companion kind; all of them when `members` is empty.
    void forgetMembers(CompanionKind kind, const std::vector<int>& members);
    void clear();

    std::size_t size() const { return m_steps.size(); }
    std::size_t current() const { return m_current; }
    const HistoryStep& step(std::size_t i) const { return m_steps.at(i); }

private:
    void dropOldest();
    // Takes the forgotten records and members out of every step; steps left empty go.
    void drop(const std::function<bool(int)>& forgotten,
              const std::function<bool(const MemberChange&)>& memberForgotten);

    std::deque<HistoryStep> m_steps;
    std::size_t m_current = 0; // the steps before it are done
    std::size_t m_records = 0; // records changed by the steps kept, counted once a step
    std::uint64_t m_nextId = 1;
    bool m_mergeOpen = false;
};

} // namespace morvane
