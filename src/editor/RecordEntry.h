// Entering a value into one field of a species record the way `morvane-cli set` enters it:
// digits only, zeros in front ignored, a value above the field's largest accepted as that
// largest, hatch steps rounded to a multiple of 256, a list entry by its text or index, a
// TM/HM as 1 or 0, the gender as the slider's 0-254 or "genderless". The species table takes
// its cells through here.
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

// The text compared without regard to ASCII case, with ’ read as '.
std::string foldedText(std::string_view text);

// "You need to set at least one ability!" when both abilities are "None", empty otherwise.
std::string abilityProblem(const SpeciesRecord& record);

// The text a genderless species shows in its gender cell, and takes there.
inline constexpr std::string_view kGenderlessText = "genderless";

} // namespace morvane
