// Conversion of floating-point values to integers the way the whole program does it: to the
// nearest integer, an exact half going to the even neighbour (4.5 gives 4, 5.5 gives 6).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace morvane {

// Values beyond the 32-bit range stop at its ends; NaN gives 0.
inline std::int32_t RoundToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double r = std::nearbyint(value); // the default rounding mode: ties to even
    if (r <= double(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (r >= double(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(r);
}

} // namespace morvane
