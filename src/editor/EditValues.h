// The values of the shown species that a user can edit: every box's text, every list's index,
// every TM/HM box, the gender slider and "(Un)Check All". A snapshot of them is one step of the
// undo history; the window's enabled and visible flags and its captions are not part of it.
#pragma once

#include "EditorState.h"

#include <array>
#include <span>
#include <string>

namespace morvane {

struct EditValues
{
    std::array<std::string, 17> texts; // in the order of allTextBoxes()
    std::array<int, 10> lists{};       // in the order of allLists()
    std::array<int, 100> machines{};   // by machine flag, 0 or 1
    int genderSlider = 0;
    int checkAll = 0;

    bool operator==(const EditValues&) const = default;
};

// Every numeric box and every list of the editor, each once.
std::span<const TextBoxId> allTextBoxes();
std::span<const ListBoxId> allLists();

} // namespace morvane
