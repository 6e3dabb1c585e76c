#include "platform/BitBlt.h"

#include <algorithm>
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
    // The destination rectangle clipped to the destination bitmap, in 64 bits.
    std::int64_t x0 = std::max<std::int64_t>(x, 0);
    std::int64_t y0 = std::max<std::int64_t>(y, 0);
    std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, out.width());
    std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, out.height());
    // From a destination pixel to its source pixel.
    const std::int64_t shiftX = std::int64_t{xSrc} - x;
    const std::int64_t shiftY = std::int64_t{ySrc} - y;
    if (needSource) {
        // ... and to the part whose source lies on the source bitmap.
        const QImage& in = src->bitmap->pixels;
        x0 = std::max(x0, -shiftX);
        y0 = std::max(y0, -shiftY);
        x1 = std::min(x1, in.width() - shiftX);
        y1 = std::min(y1, in.height() - shiftY);
    }
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    const int w = int(x1 - x0);
    const int h = int(y1 - y0);

    // The source area is taken first, already converted, so that a blit within one bitmap
    // reads every pixel before any is written.
    std::vector<QRgb> source;
    if (needSource) {
        const QImage& in = src->bitmap->pixels;
        const int sx = int(x0 + shiftX);
        const int sy = int(y0 + shiftY);
        source.resize(std::size_t(w) * std::size_t(h));
        for (int row = 0; row < h; ++row) {
            const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(sy + row)) + sx;
            for (int col = 0; col < w; ++col) {
                source[std::size_t(row) * std::size_t(w) + std::size_t(col)] =
                    sourceAsDestination(line[col], *src, dest);
            }
        }
    }
    const std::uint32_t pattern =
        (usesPattern(table) && dest.brush) ? (DeviceColor(dest, dest.brush->color) & 0xFFFFFFu) : 0;

    for (int row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(y0) + row)) + x0;
        for (int col = 0; col < w; ++col) {
            const std::uint32_t s =
                needSource ? source[std::size_t(row) * std::size_t(w) + std::size_t(col)] : 0;
            line[col] = 0xFF000000u | applyRop(table, pattern, s, line[col]);
        }
    }
    return true;
}

} // namespace morvane
