// The digit texts of the numeric boxes: telling digits from the rest, and the number a box
// stands for. The input rules, the save and the command-line tool read them the same way.
#pragma once

#include "EditorState.h"

#include <string>
#include <string_view>

namespace morvane {

bool isDigit(char c);
// True for the empty text too.
bool allDigits(std::string_view text);
// The text with everything but its digits left out.
std::string digitsOf(std::string_view text);

// The number a digit string stands for, of any length ("000300", "99999999999"); "" gives 0.
double numberOf(const std::string& digits);

// The number a box holds once the clamp has kept it in range. An empty box (one that still
// has the focus) counts as the 0 that leaving it would give.
int boxValue(const TextBox& box);

// The hatch box's steps in whole units of 256, an exact half going to the even unit.
long long hatchUnits(const TextBox& box);

} // namespace morvane
