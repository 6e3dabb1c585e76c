/*
 * Builds drawing contexts as plain records and swaps the objects and attributes held in them. New
 * contexts share one helper that fills in bitmap, pen and brush; selection shares another that
 * returns the previous handle, so a caller can put it back. Colours stay RGB in the record and
 * become pixel values in DeviceColor, according to the bitmap selected at that moment.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

DeviceContext defaultContext(BitmapHandle bitmap)
{
    DeviceContext dc;
    dc.bitmap = std::move(bitmap);
    dc.pen = CreatePen(PS_SOLID, 1, 0x000000);
    dc.brush = CreateSolidBrush(0xFFFFFF);
    return dc;
}

// Puts a new object into the context's slot and hands back the one it replaces; a null handle
// changes nothing and gives null.
template <class Handle> Handle selectInto(Handle& slot, Handle object)
{
    // A new context has no palette, so the first SelectPalette returns null, and passing that null
    // back leaves the new palette selected.
    if (!object) {
        return nullptr;
    }
    return std::exchange(slot, std::move(object));
}

} // namespace

DeviceContext GetDC()
{
    return defaultContext(CreateColorBitmap(1, 1, 0));
}

int ReleaseDC(DeviceContext& dc)
{
    // Afterwards bitmap, pen and brush are null, so DeviceScale gives 1 and FillRect or LineTo
    // returns false.
    dc = DeviceContext{};
    return 1;
}

DeviceContext CreateCompatibleDC(const DeviceContext& reference)
{
    return defaultContext(CreateBitmap(1, 1, 1, 1, DeviceScale(reference)));
}

bool DeleteDC(DeviceContext& dc)
{
    dc = DeviceContext{};
    return true;
}

DeviceContext CreateSurfaceDC(std::int32_t width, std::int32_t height, ColorRef fill, double scale)
{
    return defaultContext(CreateColorBitmap(std::max(width, 1), std::max(height, 1), fill, scale));
}

BitmapHandle CreateCompatibleBitmap(const DeviceContext& dc, std::int32_t width,
                                    std::int32_t height)
{
    if (dc.bitmap && dc.bitmap->monochrome) {
        return CreateBitmap(width, height, 1, 1, DeviceScale(dc));
    }
    return CreateColorBitmap(width, height, 0, DeviceScale(dc));
}

BitmapHandle SelectObject(DeviceContext& dc, BitmapHandle bitmap)
{
    return selectInto(dc.bitmap, std::move(bitmap));
}

PenHandle SelectObject(DeviceContext& dc, PenHandle pen)
{
    return selectInto(dc.pen, std::move(pen));
}

BrushHandle SelectObject(DeviceContext& dc, BrushHandle brush)
{
    return selectInto(dc.brush, std::move(brush));
}

PaletteHandle SelectPalette(DeviceContext& dc, PaletteHandle palette, bool /*forceBackground*/)
{
    return selectInto(dc.palette, std::move(palette));
}

PaletteHandle CreateHalftonePalette(const DeviceContext& /*dc*/)
{
    return std::make_shared<const PaletteObject>();
}

unsigned RealizePalette(DeviceContext& /*dc*/)
{
    return 0;
}

ColorRef SetTextColor(DeviceContext& dc, ColorRef color)
{
    // The mask does not resolve system colours: 0x8000000F would be stored as 0x00000F, a very
    // dark red, so OleTranslateColor has to come first.
    return std::exchange(dc.textColor, color & 0xFFFFFFu);
}

ColorRef GetTextColor(const DeviceContext& dc)
{
    return dc.textColor;
}

ColorRef SetBkColor(DeviceContext& dc, ColorRef color)
{
    return std::exchange(dc.bkColor, color & 0xFFFFFFu);
}

ColorRef GetBkColor(const DeviceContext& dc)
{
    return dc.bkColor;
}

int SetBkMode(DeviceContext& dc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) {
        // 0 is neither mode, so a caller can tell a refusal from a previous value.
        return 0;
    }
    return std::exchange(dc.bkMode, mode);
}

int GetBkMode(const DeviceContext& dc)
{
    return dc.bkMode;
}

QRgb DeviceColor(const DeviceContext& dc, ColorRef color)
{
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    if (dc.bitmap && dc.bitmap->monochrome) {
        // Doubling the sum keeps the half in whole numbers: channels adding up to 383 give 766 >
        // 765, white; 382 gives 764, black.
        return (2 * (r + g + b) > 3 * 255) ? 0xFFFFFFFFu : 0xFF000000u;
    }
    return qRgb(r, g, b);
}

} // namespace morvane
