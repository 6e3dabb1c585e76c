// Rounding to the nearest whole number with an exact half going to the even neighbour, the one
// rounding the editor uses for every conversion of a fraction to a whole number.
#pragma once

#include <cmath>

namespace morvane {

// Independent of the floating-point environment's current rounding mode.
inline double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) {
        return below + 1;
    }
    if (rest < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

} // namespace morvane
