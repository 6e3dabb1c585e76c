// From logical pixels, in which everything is placed, to the device pixels of a bitmap whose
// logical pixel spans `scale` device pixels (a screen's device-pixel ratio, 1.5 or 2, say).
// A logical pixel edge goes to a device pixel edge; a line keeps one thickness
// wherever it lies, so that every one-pixel line of a picture shows equally wide. At a scale
// of 1 both are the identity.
#pragma once

#include "common/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace morvane {

// A scale that is no sensible ratio of sizes (not positive, not finite, above 16) counts as 1.
inline double SaneScale(double scale)
{
    return (std::isfinite(scale) && scale > 0.0 && scale <= 16.0) ? scale : 1.0;
}

// The device pixel edge of the logical pixel edge v: ceil(v x scale), the first device pixel
// that lies wholly at or after v. A surface of w logical pixels is DeviceCoord(w) wide, so its
// last logical row and column end exactly at its edges.
inline std::int64_t DeviceCoord(double scale, std::int64_t v)
{
    if (scale == 1.0) {
        return v;
    }
    return static_cast<std::int64_t>(std::ceil(double(v) * scale));
}

// How many device pixels a line `width` logical pixels thick covers: width x scale rounded,
// at least 1.
inline std::int64_t DeviceThickness(double scale, std::int32_t width)
{
    if (scale == 1.0) {
        return std::max<std::int32_t>(width, 1);
    }
    return std::max<std::int64_t>(RoundToInt32(double(width) * scale), 1);
}

// Device pixels needed to hold `size` logical pixels (DeviceCoord of it), within the 32-bit
// range.
inline std::int32_t DeviceExtent(double scale, std::int32_t size)
{
    if (scale == 1.0) {
        return size;
    }
    const double d = std::ceil(double(size) * scale);
    return static_cast<std::int32_t>(std::clamp(d, double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

} // namespace morvane
