// Conversion of fractions to whole numbers the way the whole program does it: to the nearest
// whole number, an exact half going to the even neighbour (4.5 gives 4, 5.5 gives 6).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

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

// Values beyond the 32-bit range stop at its ends; NaN gives 0.
inline std::int32_t RoundToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double r = roundHalfEven(value);
    if (r <= double(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (r >= double(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(r);
}

} // namespace morvane
