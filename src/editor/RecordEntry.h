// The one way a value enters a field of a species record, with the main window's input rules:
// digits only, zeros in front ignored, a value above the field's largest accepted as that
// largest, hatch steps rounded to a multiple of 256, a list entry by its text or index, a
// TM/HM as 1 or 0, the gender as the slider's 0-254 or "genderless". The main window's
// controls (once their own typing rules have run), the species table's cells, `set` and
// `import` all enter their values through here; the record codec then writes them.
#pragma once

#include "RecordCodec.h"

#include <string>
#include <string_view>

namespace morvane {

struct EntryResult
{
    bool accepted = false;
    std::string became; // the value as it became, when the clamp or rounding changed it
    std::string reason; // why the value was refused
};

// Enters `text` into `field` of `record`, a list entry from the game's list (an item the game
// does not have is refused); a refused value leaves the record as it was. A species without
// gender takes a ratio (and has one from then on); "genderless" takes it away.
EntryResult enterField(SpeciesRecord& record, FieldId field, std::string_view text,
                       const Game& game);

// What a cell shows for the field: the number, the list entry's text ("" when the stored
// value has no entry), 1 or 0 for a TM/HM, the slider position or "genderless".
std::string fieldText(const SpeciesRecord& record, FieldId field, const Game& game);

// The text compared without regard to letter case and accents, with ’ read as ' (foldName).
std::string foldedText(std::string_view text);

// The index of the field's list entry that `text` names in the game: its text (folded) or its
// index (up to four digits); -1 when the list has no such entry.
int listEntryOf(const FieldSpec& field, std::string_view text, const Game& game);
// Why a list value is refused: "the list has no such entry (…)", for a held item "… in
// Diamond (…)".
std::string noListEntryReason(const FieldSpec& field, const Game& game);

// "You need to set at least one ability!" when both abilities are "None", empty otherwise.
std::string abilityProblem(const SpeciesRecord& record);

// The text a genderless species shows in its gender cell, and takes there.
inline constexpr std::string_view kGenderlessText = "genderless";

} // namespace morvane
