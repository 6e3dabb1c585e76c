// Which control of the editor shows each field of the record, derived from the field table,
// and the editor's shown values read back as a record through it.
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

// What the editor's controls show, as a record: the number a box holds (an empty box counts
// as 0), a list's index, the slider's position (0 while the species has no gender), a check
// box's state.
SpeciesRecord shownRecord(const SpeciesEditor& editor);

} // namespace morvane
