#include "platform/BitBlt.h"

#include "platform/DeviceScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvane {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

// The operation's result for every bit at once: the union of the minterms its table selects.
std::uint32_t applyRop(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((table >> i) & 1) {
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return r & 0xFFFFFFu;
}

bool usesSource(std::uint8_t t)
{
    return ((t >> 2) & 0x33) != (t & 0x33);
}

bool usesPattern(std::uint8_t t)
{
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

QRgb sourceAsDestination(QRgb pixel, const DeviceContext& src, const DeviceContext& dest)
{
    const bool srcMono = src.bitmap->monochrome;
    const bool destMono = dest.bitmap->monochrome;
    if (srcMono == destMono) {
        return pixel;
    }
    if (destMono) {
        return (ColorFromPixel(pixel) == src.bkColor) ? kWhite : kBlack;
    }
    return DeviceColor(dest, (pixel & 0xFFFFFFu) ? dest.bkColor : dest.textColor);
}

// For each device pixel of the destination span [from, to) the source device pixel it takes,
// or -1 where that lies off the source. The area starts at logical `origin` in the destination
// and at `srcOrigin` in the source. At equal scales that is a plain shift; otherwise a device
// pixel goes to the logical pixel it belongs to and takes the source pixel at the same place
// within that logical pixel's device pixels.
std::vector<std::int64_t> sourceIndex(std::int64_t from, std::int64_t to, std::int64_t origin,
                                      std::int64_t srcOrigin, double scale, double srcScale,
                                      std::int64_t srcSize)
{
    std::vector<std::int64_t> index;
    index.reserve(std::size_t(std::max<std::int64_t>(to - from, 0)));
    const std::int64_t shift = DeviceCoord(srcScale, srcOrigin) - DeviceCoord(scale, origin);
    for (std::int64_t d = from; d < to; ++d) {
        std::int64_t s = d + shift;
        if (scale != srcScale) {
            auto x = static_cast<std::int64_t>(std::floor(double(d) / scale));
            while (DeviceCoord(scale, x) > d) {
                --x;
            }
            while (DeviceCoord(scale, x + 1) <= d) {
                ++x;
            }
            const std::int64_t first = DeviceCoord(scale, x);
            const std::int64_t count = DeviceCoord(scale, x + 1) - first;
            const std::int64_t p = srcOrigin + (x - origin);
            const std::int64_t srcFirst = DeviceCoord(srcScale, p);
            const std::int64_t srcCount = DeviceCoord(srcScale, p + 1) - srcFirst;
            s = srcFirst + (d - first) * srcCount / count;
        }
        index.push_back(s >= 0 && s < srcSize ? s : -1);
    }
    return index;
}

} // namespace

bool BitBlt(DeviceContext& dest, std::int32_t x, std::int32_t y, std::int32_t width,
            std::int32_t height, const DeviceContext* src, std::int32_t xSrc, std::int32_t ySrc,
            std::uint32_t rop)
{
    const auto table = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    const bool needSource = usesSource(table);
    if (!dest.bitmap || (needSource && (!src || !src->bitmap)) || width <= 0 || height <= 0) {
        return false;
    }
    QImage& out = dest.bitmap->pixels;
    // The destination area in device pixels, clipped to the destination bitmap.
    const double scale = dest.bitmap->scale;
    const std::int64_t dx0 = DeviceCoord(scale, x);
    const std::int64_t dy0 = DeviceCoord(scale, y);
    const std::int64_t x0 = std::max<std::int64_t>(dx0, 0);
    const std::int64_t y0 = std::max<std::int64_t>(dy0, 0);
    const std::int64_t x1 =
        std::min<std::int64_t>(DeviceCoord(scale, std::int64_t{x} + width), out.width());
    const std::int64_t y1 =
        std::min<std::int64_t>(DeviceCoord(scale, std::int64_t{y} + height), out.height());
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    const int w = int(x1 - x0);
    const int h = int(y1 - y0);

    // The source area is taken first, already converted, so that a blit within one bitmap
    // reads every pixel before any is written. A destination pixel whose source lies off the
    // source bitmap is left alone.
    std::vector<QRgb> source;
    std::vector<bool> covered;
    if (needSource) {
        const QImage& in = src->bitmap->pixels;
        const double srcScale = src->bitmap->scale;
        const auto columns = sourceIndex(x0, x1, x, xSrc, scale, srcScale, in.width());
        const auto rows = sourceIndex(y0, y1, y, ySrc, scale, srcScale, in.height());
        source.resize(std::size_t(w) * std::size_t(h));
        covered.resize(source.size());
        for (int row = 0; row < h; ++row) {
            const std::int64_t sy = rows[std::size_t(row)];
            if (sy < 0) {
                continue;
            }
            const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(int(sy)));
            for (int col = 0; col < w; ++col) {
                const std::int64_t sx = columns[std::size_t(col)];
                if (sx < 0) {
                    continue;
                }
                const std::size_t i = std::size_t(row) * std::size_t(w) + std::size_t(col);
                source[i] = sourceAsDestination(line[sx], *src, dest);
                covered[i] = true;
            }
        }
    }
    const std::uint32_t pattern =
        (usesPattern(table) && dest.brush) ? (DeviceColor(dest, dest.brush->color) & 0xFFFFFFu) : 0;

    for (int row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(y0) + row)) + x0;
        for (int col = 0; col < w; ++col) {
            const std::size_t i = std::size_t(row) * std::size_t(w) + std::size_t(col);
            if (needSource && !covered[i]) {
                continue;
            }
            const std::uint32_t s = needSource ? source[i] : 0;
            line[col] = 0xFF000000u | applyRop(table, pattern, s, line[col]);
        }
    }
    return true;
}

} // namespace morvane
