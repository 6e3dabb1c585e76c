// FIELD=VALUE as the command line gives it: the field named, and the value entered into a
// species record through the field's one entry function (the main window's input rules).
#pragma once

#include "FieldTable.h"
#include "RecordCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvane::cli {

struct Assignment
{
    std::string field; // as given; names compare without regard to case
    std::string value;
    // A list entry named twice, by its index (`value`) and by its text (this), as the export
    // gives it; empty when the entry is named once. See resolvedEntry.
    std::string text = {};
    // The field `field` names, once it has been looked up (fieldOf); null until then.
    const FieldSpec* spec = nullptr;
};

// "FIELD=VALUE"; throws UsageError when the '=' is missing or the field is unknown.
Assignment parseAssignment(std::string_view text);

// "tm01" … "tm92" for flags 0-91, "hm01" … "hm08" for flags 92-99.
const std::string& machineFieldName(int flag);

// The field an assignment names (its `spec` when set); throws UsageError for an unknown one.
const FieldSpec& fieldOf(const Assignment& assignment);

// A value the record took, but not as given (the clamp or the hatch rounding changed it).
struct EntryNote
{
    std::string field;
    std::string given;
    std::string became;
};

// Enters the value with enterField. Throws Refusal ("hp=12a: the field takes digits only")
// for a value the field does not take; the record is unchanged then.
std::optional<EntryNote> enterValue(SpeciesRecord& record, const Assignment& assignment,
                                    const Game& game);

// An assignment whose index and text name different entries, resolved against the record:
// the one that differs from it is the edit (a script changed the index, or a spreadsheet the
// text). Throws Refusal when both differ, or either names no entry. Any other assignment
// comes back as it is.
Assignment resolvedEntry(const SpeciesRecord& record, const Assignment& assignment,
                         const Game& game);

// Whether the record already holds what the value says, as it would show it.
bool showsAlready(const SpeciesRecord& record, const Assignment& assignment, const Game& game);

// The list index of a list value in the game's list (listEntryOf). Throws Refusal naming
// `field` when there is no such entry (an item another game has, say).
int listEntryFor(const FieldSpec& list, std::string_view value, std::string_view field,
                 const Game& game);

} // namespace morvane::cli
