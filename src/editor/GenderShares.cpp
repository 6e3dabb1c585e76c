/*
 * A slider position becomes a percentage of ScrollBar::Max, which formatShare rounds to whole
 * hundredths and writes out with integer arithmetic. The male share is 100 minus the unrounded
 * female share, so each caption is rounded on its own. Position 31 gives 12.2047 percent, then
 * 1220 hundredths, then "12.2".
 */
#include "GenderShares.h"

#include "EditorState.h"
#include "common/Rounding.h"

namespace morvane {
namespace {

double femalePercent(int value)
{
    // Divide first, then scale: the order fixes the last bits of the quotient.
    return static_cast<double>(value) / ScrollBar::Max * 100;
}

} // namespace

std::string formatShare(double percent, std::string_view decimalSeparator)
{
    const auto hundredths = static_cast<long long>(roundHalfEven(percent * 100));
    const bool negative = hundredths < 0;
    const long long magnitude = negative ? -hundredths : hundredths;
    std::string text(negative ? "-" : "");
    text += std::to_string(magnitude / 100);
    // A remainder of 20 is written as 2 alone, but 5 becomes 05, since its leading zero carries
    // the place value.
    const long long fraction = magnitude % 100;
    if (fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text;
}

std::string femaleShareCaption(int value, std::string_view decimalSeparator)
{
    return "F\r\n" + formatShare(femalePercent(value), decimalSeparator) + "%";
}

std::string maleShareCaption(int value, std::string_view decimalSeparator)
{
    return "M\r\n" + formatShare(100 - femalePercent(value), decimalSeparator) + "%";
}

} // namespace morvane
