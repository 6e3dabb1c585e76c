// The captions under the gender slider: the female and the male share of a position.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// `percent` rounded to two decimals, written in its shortest form (no trailing zeros, no
// grouping) with the given decimal separator: 50, 12.2, 0.39.
std::string formatShare(double percent, std::string_view decimalSeparator);

// "F\r\n" + the female share + "%" for slider position `value` of 0-254.
std::string femaleShareCaption(int value, std::string_view decimalSeparator);
// "M\r\n" + the male share + "%".
std::string maleShareCaption(int value, std::string_view decimalSeparator);

} // namespace morvane
