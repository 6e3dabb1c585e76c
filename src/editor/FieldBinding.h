// Which control of the editor shows each field of the record, derived from the field table,
// and the editor's shown values read back as a record through it: each control's value goes
// through the field's entry function, and the record codec writes the result.
#pragma once

#include "EditorState.h"
#include "RecordCodec.h"

#include <variant>

namespace morvane {

class SpeciesEditor;

struct GenderSlider
{};

// A number box, a list, the gender slider or a TM/HM check box.
using FieldControl = std::variant<TextBoxId, ListBoxId, GenderSlider, MachineBox>;

FieldControl controlOf(const FieldSpec& field);

// The list a value list is shown in, and back.
ListKind listKindOf(ValueList list);
ValueList valueListOf(ListKind kind);

// What the editor's controls show, as a record: each box's text, list's index, the slider's
// position (a species without gender: "genderless") and each check box's state entered into
// its field by enterField (an empty box counts as 0, hatch steps round to whole units).
SpeciesRecord shownRecord(const SpeciesEditor& editor);

// The record as the controls describe it, written by the codec over `before`: the bytes no
// control owns, and a list value the list cannot show while its list still shows it, keep
// their values from `before`. Changes nothing.
RecordBytes encodeShown(const SpeciesEditor& editor, const RecordBytes& before);

} // namespace morvane
