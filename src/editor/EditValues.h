// The values of the shown species that a user can edit: every box's text, every list's index,
// every TM/HM box, the gender slider and "(Un)Check All". A snapshot of them is one step of the
// undo history; the window's enabled and visible flags and its captions are not part of it.
#pragma once

#include "EditorState.h"
#include "FieldTable.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace morvane {

// Every numeric box and every list of the editor, each once, in the order of the fields of the
// field table they show.
std::span<const TextBoxId> allTextBoxes();
std::span<const ListBoxId> allLists();

struct EditValues
{
    // in the order of allTextBoxes() and of allLists()
    std::vector<std::string> texts = std::vector<std::string>(allTextBoxes().size());
    std::vector<int> lists = std::vector<int>(allLists().size());
    std::array<int, kMachineCount> machines{}; // by machine flag, 0 or 1
    int genderSlider = 0;
    int checkAll = 0;

    bool operator==(const EditValues&) const = default;
};

} // namespace morvane
