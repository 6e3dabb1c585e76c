#include "platform/Drawing.h"

#include "platform/DeviceScale.h"

#include <algorithm>
#include <cstdlib>

namespace morvane {

namespace {

// Fills the part of [x0, x1) x [y0, y1) that lies on the bitmap; 64-bit so that no edge
// arithmetic can overflow.
void fillArea(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              QRgb pixel)
{
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, image.width());
    y1 = std::min<std::int64_t>(y1, image.height());
    for (std::int64_t y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        std::fill(line + x0, line + std::max(x0, x1), pixel);
    }
}

// The device pixel of a logical point, when it lies on the bitmap.
bool onBitmap(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int64_t& dx,
              std::int64_t& dy)
{
    if (!dc.bitmap) {
        return false;
    }
    dx = DeviceCoord(dc.bitmap->scale, x);
    dy = DeviceCoord(dc.bitmap->scale, y);
    return dx >= 0 && dy >= 0 && dx < dc.bitmap->pixels.width() && dy < dc.bitmap->pixels.height();
}

} // namespace

bool FillRect(DeviceContext& dc, const Rect& rc, const BrushHandle& brush)
{
    if (!dc.bitmap || !brush) {
        return false;
    }
    const double scale = dc.bitmap->scale;
    fillArea(dc.bitmap->pixels, DeviceCoord(scale, rc.left), DeviceCoord(scale, rc.top),
             DeviceCoord(scale, rc.right), DeviceCoord(scale, rc.bottom),
             DeviceColor(dc, brush->color));
    return true;
}

bool FrameRect(DeviceContext& dc, const Rect& rc, const BrushHandle& brush)
{
    if (!dc.bitmap || !brush) {
        return false;
    }
    if (rc.isEmpty()) {
        return true;
    }
    QImage& image = dc.bitmap->pixels;
    const QRgb pixel = DeviceColor(dc, brush->color);
    // Each side one line thick, the bottom and right ones inside the area's device edge.
    const double scale = dc.bitmap->scale;
    const std::int64_t l = DeviceCoord(scale, rc.left), t = DeviceCoord(scale, rc.top);
    const std::int64_t r = DeviceCoord(scale, rc.right), b = DeviceCoord(scale, rc.bottom);
    const std::int64_t line = DeviceThickness(scale, 1);
    fillArea(image, l, t, r, t + line, pixel);
    fillArea(image, l, b - line, r, b, pixel);
    fillArea(image, l, t, l + line, b, pixel);
    fillArea(image, r - line, t, r, b, pixel);
    return true;
}

bool MoveToEx(DeviceContext& dc, std::int32_t x, std::int32_t y, QPoint* previous)
{
    if (previous) {
        *previous = dc.position;
    }
    dc.position = QPoint(x, y);
    return true;
}

bool LineTo(DeviceContext& dc, std::int32_t x, std::int32_t y)
{
    const QPoint from = dc.position;
    dc.position = QPoint(x, y);
    if (!dc.bitmap || !dc.pen) {
        return false;
    }
    QImage& image = dc.bitmap->pixels;
    const QRgb pixel = DeviceColor(dc, dc.pen->color);
    const std::int64_t width = std::max<std::int32_t>(dc.pen->width, 1);
    const std::int64_t before = (width - 1) / 2;
    const double scale = dc.bitmap->scale;
    const std::int64_t thickness = DeviceThickness(scale, std::int32_t(width));
    const std::int64_t dx = std::int64_t{x} - from.x();
    const std::int64_t dy = std::int64_t{y} - from.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Along the line a pixel covers its own device span, so that consecutive ones join; across
    // it the pen keeps one device thickness wherever the line lies.
    const auto plot = [&](std::int64_t px, std::int64_t py) {
        const std::int64_t x0 = DeviceCoord(scale, px - before);
        const std::int64_t y0 = DeviceCoord(scale, py - before);
        const std::int64_t x1 = xMajor ? DeviceCoord(scale, px - before + width) : x0 + thickness;
        const std::int64_t y1 = xMajor ? y0 + thickness : DeviceCoord(scale, py - before + width);
        fillArea(image, x0, y0, x1, y1, pixel);
    };

    const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    // Only the steps whose pixel along the longer axis can touch the bitmap are walked, so that
    // a long line costs no more than the bitmap is wide.
    const std::int64_t start = xMajor ? from.x() : from.y();
    const std::int64_t dir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t extent = DeviceExtent(1.0 / scale, xMajor ? image.width() : image.height());
    // Steps i with -width < start + dir * i < extent + width.
    const std::int64_t lo = dir > 0 ? (-width - start) : (start - extent - width);
    const std::int64_t hi = dir > 0 ? (extent + width - start) : (start + width);
    const std::int64_t first = std::clamp<std::int64_t>(lo, 0, steps);
    const std::int64_t last = std::clamp<std::int64_t>(hi, first, steps); // end point left out
    for (std::int64_t i = first; i < last; ++i) {
        // The minor coordinate: from + round(i * d / steps), halves towards the end point.
        const auto along = [&](std::int64_t start, std::int64_t d) {
            if (d == 0 || steps == 0) {
                return start;
            }
            const std::int64_t num = 2 * i * std::llabs(d) + steps;
            const std::int64_t off = num / (2 * steps);
            return start + (d < 0 ? -off : off);
        };
        plot(along(from.x(), dx), along(from.y(), dy));
    }
    return true;
}

bool SetPixelV(DeviceContext& dc, std::int32_t x, std::int32_t y, ColorRef color)
{
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    if (!onBitmap(dc, x, y, dx, dy)) {
        return false;
    }
    if (dc.bitmap->scale == 1.0) {
        dc.bitmap->pixels.setPixel(int(dx), int(dy), DeviceColor(dc, color));
    } else {
        // A square as thick as a line, so that the corner pixels match the edges beside them.
        const std::int64_t side = DeviceThickness(dc.bitmap->scale, 1);
        fillArea(dc.bitmap->pixels, dx, dy, dx + side, dy + side, DeviceColor(dc, color));
    }
    return true;
}

ColorRef GetPixel(const DeviceContext& dc, std::int32_t x, std::int32_t y)
{
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    if (!onBitmap(dc, x, y, dx, dy)) {
        return CLR_INVALID;
    }
    return ColorFromPixel(dc.bitmap->pixels.pixel(int(dx), int(dy)));
}

} // namespace morvane
