/*
 * Box texts become numbers by way of double, so a digit string too long for an int can still be
 * compared with a limit.
 */
#include "BoxNumbers.h"

#include "common/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace morvane {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

std::string digitsOf(std::string_view text)
{
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), isDigit);
    return digits;
}

double numberOf(const std::string& digits)
{
    return std::strtod(digits.c_str(), nullptr);
}

int boxValue(const TextBox& box)
{
    return static_cast<int>(numberOf(box.Text));
}

long long hatchUnits(const TextBox& box)
{
    // 384 gives 1.5 and so 2 units; 640 gives 2.5 and also 2.
    return static_cast<long long>(roundHalfEven(numberOf(box.Text) / 256));
}

} // namespace morvane
