/*
 * Makes the shared pens, brushes and bitmaps that device contexts select. The bitmap makers check
 * the size, build a 32-bit image in device pixels and hand it to makeBitmap, which sets
 * resolution, one-bit flag and scale in one place. A refused size and a failed image allocation
 * both come back as a null handle.
 */
#include "platform/GdiObjects.h"

#include "platform/DeviceScale.h"

#include <cmath>

namespace morvane {

PenHandle CreatePen(int style, std::int32_t width, ColorRef color)
{
    // The mask keeps the low 24 bits, so 0xFF123456 is stored as 0x123456.
    return std::make_shared<const PenObject>(PenObject{style, width, color & 0xFFFFFFu});
}

BrushHandle CreateSolidBrush(ColorRef color)
{
    return std::make_shared<const BrushObject>(BrushObject{color & 0xFFFFFFu});
}

namespace {

bool sizeAllowed(std::int32_t width, std::int32_t height)
{
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide;
}

BitmapHandle makeBitmap(QImage pixels, bool monochrome, double scale = 1.0)
{
    // A QImage is null when its memory could not be allocated.
    if (pixels.isNull()) {
        return nullptr;
    }
    pixels.setDotsPerMeterX(kDotsPerMeter);
    pixels.setDotsPerMeterY(kDotsPerMeter);
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->pixels = std::move(pixels);
    bitmap->monochrome = monochrome;
    bitmap->scale = SaneScale(scale);
    return bitmap;
}

} // namespace

BitmapHandle CreateColorBitmap(std::int32_t width, std::int32_t height, ColorRef fill, double scale)
{
    scale = SaneScale(scale);
    const std::int32_t w = DeviceExtent(scale, width);
    const std::int32_t h = DeviceExtent(scale, height);
    // Both sizes must pass: a side of 10000 at scale 2 is within the limit in logical pixels, but
    // about 20000 in device pixels.
    if (!sizeAllowed(width, height) || !sizeAllowed(w, h)) {
        return nullptr;
    }
    QImage pixels(w, h, QImage::Format_RGB32);
    pixels.fill(qRgb(GetRValue(fill), GetGValue(fill), GetBValue(fill)));
    return makeBitmap(std::move(pixels), false, scale);
}

BitmapHandle CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull() || !sizeAllowed(image.width(), image.height())) {
        return nullptr;
    }
    return makeBitmap(image.convertToFormat(QImage::Format_RGB32), false);
}

BitmapHandle CreateBitmap(std::int32_t width, std::int32_t height, int planes, int bitsPerPixel,
                          double scale)
{
    scale = SaneScale(scale);
    const std::int32_t w = DeviceExtent(scale, width);
    const std::int32_t h = DeviceExtent(scale, height);
    if (planes != 1 || bitsPerPixel != 1 || !sizeAllowed(width, height) || !sizeAllowed(w, h)) {
        return nullptr;
    }
    QImage pixels(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill is what makes all bits 0.
    pixels.fill(0xFF000000u);
    return makeBitmap(std::move(pixels), true, scale);
}

} // namespace morvane
