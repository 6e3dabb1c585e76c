// Entering FIELD=VALUE into the editor as a user would: a text field is typed key by key
// (filter, character limit, clamp, then leaving the box), a list entry is picked, a check box
// set, the gender slider moved.
#pragma once

#include "FieldTable.h"
#include "SpeciesEditor.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

struct Assignment
{
    std::string field; // as given; names compare without regard to case
    std::string value;
    // A list entry named twice, by its index (`value`) and by its text (this), as the export
    // gives it; empty when the entry is named once. See resolvedEntry.
    std::string text = {};
};

// "FIELD=VALUE"; throws UsageError when the '=' is missing or the field is unknown.
Assignment parseAssignment(std::string_view text);

// "tm01" … "tm92" for flags 0-91, "hm01" … "hm08" for flags 92-99.
std::string machineFieldName(int flag);

// A value the editor took, but not as given (the clamp or the hatch rounding changed it).
struct EntryNote
{
    std::string field;
    std::string given;
    std::string became;
};

// Enters the value. Throws Refusal for a value the field does not accept: a character the key
// filter would discard, a list entry that does not exist, a flag other than 0 or 1, a gender
// ratio for a species without gender. Nothing has been entered when it throws.
std::optional<EntryNote> enterValue(SpeciesEditor& editor, const Assignment& assignment);

// An assignment whose index and text name different entries, resolved against what the
// editor shows: the one that differs from it is the edit (a script changed the index, or a
// spreadsheet the text). Throws Refusal when both differ. Any other assignment comes back as
// it is.
Assignment resolvedEntry(const SpeciesEditor& editor, const Assignment& assignment);

// Whether the editor already shows what entering the value would show.
bool showsAlready(const SpeciesEditor& editor, const Assignment& assignment);

bool isAbilityField(const Assignment& assignment);
bool isGenderField(const Assignment& assignment);

// The slider position a gender value asks for, as the slider would take it (above 254 it
// stops at 254, and `note` says so), for a species that is to get a gender. Throws Refusal for
// a value that is not digits.
int genderSliderPosition(std::string_view value, std::optional<EntryNote>& note);

// The list index of a list value in the game's list: an entry's text (without regard to case,
// ' matching ’) or its index. Throws Refusal when there is no such entry (an item another game
// has, say).
int listEntryFor(ListKind kind, std::string_view value, std::string_view field, const Game& game);

} // namespace morvane::cli
