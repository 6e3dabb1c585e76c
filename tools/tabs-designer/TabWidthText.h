// Reading the tab width box of the Tabs page: a number, rounded to a whole 32-bit value.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace morvane {

// The text read as a decimal number (blanks around it allowed, a fraction and an exponent too),
// rounded to the nearest integer with halves going to the even neighbour. None for a text that
// is no number, or one outside the 32-bit range.
std::optional<std::int32_t> ReadTabWidthText(const QString& text);

} // namespace morvane
