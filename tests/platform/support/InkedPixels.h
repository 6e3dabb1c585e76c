// The pixels a drawing test looks at: which device pixels of a bitmap differ from its
// background, and the device pixels of an area, as sets to compare.
#pragma once

#include "platform/DeviceContext.h"

#include <cstdint>
#include <set>
#include <utility>

namespace morvane::testing_support {

using PixelSet = std::set<std::pair<int, int>>;

// Every device pixel of the context's bitmap that is not `back`.
inline PixelSet inkedPixels(const DeviceContext& dc, ColorRef back)
{
    PixelSet out;
    const QImage& image = dc.bitmap->pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ColorFromPixel(image.pixel(x, y)) != back) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

// The pixels of left <= x < right, top <= y < bottom.
inline PixelSet pixelArea(std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom)
{
    PixelSet out;
    for (auto y = top; y < bottom; ++y) {
        for (auto x = left; x < right; ++x) {
            out.insert({int(x), int(y)});
        }
    }
    return out;
}

} // namespace morvane::testing_support
