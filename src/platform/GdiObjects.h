// The drawing objects a device context works with: pens, brushes, bitmaps and palettes.
// A handle is a shared reference; DeleteObject drops the caller's reference, and an object stays
// alive while a device context still has it selected.
#pragma once

#include "platform/Color.h"

#include <QImage>
#include <cstdint>
#include <memory>

namespace morvane {

inline constexpr int PS_SOLID = 0;

struct PenObject
{
    int style = PS_SOLID;
    std::int32_t width = 1; // 0 draws as 1
    ColorRef color = 0;
};

struct BrushObject
{
    ColorRef color = 0;
};

// Pixels are QImage::Format_RGB32 either way. A one-bit bitmap holds only black (bit 0) and
// white (bit 1), so raster operations on it keep it one-bit without a separate format.
// `scale` is how many device pixels a logical pixel spans (a screen's device-pixel ratio):
// `pixels` holds device pixels, while everything drawn on the bitmap is placed in logical
// pixels (DeviceScale.h maps them). At 1 the two are the same.
struct BitmapObject
{
    QImage pixels;
    bool monochrome = false;
    double scale = 1.0;
};

// Our surfaces are true colour; a palette only has to exist, be selected and be realised.
struct PaletteObject
{};

using PenHandle = std::shared_ptr<const PenObject>;
using BrushHandle = std::shared_ptr<const BrushObject>;
using BitmapHandle = std::shared_ptr<BitmapObject>;
// PaletteHandle is declared with the colours.

PenHandle CreatePen(int style, std::int32_t width, ColorRef color);
BrushHandle CreateSolidBrush(ColorRef color);

// A true-colour bitmap filled with `fill`, `width` x `height` logical pixels at `scale`; none for
// a size that is not positive or too large.
BitmapHandle CreateColorBitmap(std::int32_t width, std::int32_t height, ColorRef fill,
                               double scale = 1.0);
// A bitmap whose pixels are the given image, converted to 32-bit colour.
BitmapHandle CreateBitmapFromImage(const QImage& image);
// A one-bit bitmap, all bits 0 (black). Only planes 1 and bitsPerPixel 1 are made; any other
// request, and a size that is not positive or too large to hold, gives no bitmap.
BitmapHandle CreateBitmap(std::int32_t width, std::int32_t height, int planes, int bitsPerPixel,
                          double scale = 1.0);

// Drops the caller's reference; true when there was one.
template <class Handle> bool DeleteObject(Handle& handle)
{
    const bool had = handle != nullptr;
    handle.reset();
    return had;
}

// Every bitmap reports a standard screen's 96 dots per inch, so that a point size turns into the
// same pixel size in every context.
inline constexpr int kDotsPerMeter = 3780;

// The largest bitmap side we allocate: beyond it a request fails instead of exhausting memory.
inline constexpr std::int32_t kMaxBitmapSide = 16384;

} // namespace morvane
