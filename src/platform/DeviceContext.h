// A device context over a bitmap: the drawing state GDI code expects (selected bitmap, pen,
// brush, palette and font, text and background colours, background mode, pen position), and the
// calls that make, select into and release such contexts.
#pragma once

#include "platform/GdiObjects.h"

#include <QFont>
#include <QPoint>
#include <cstdint>

namespace morvane {

inline constexpr int TRANSPARENT = 1; // text leaves the background between the letters
inline constexpr int OPAQUE = 2;      // text cells are first filled with the background colour

// A plain record of drawing state; a copy shares the selected bitmap, which is what is drawn on.
struct DeviceContext
{
    BitmapHandle bitmap;
    PenHandle pen;
    BrushHandle brush;
    PaletteHandle palette;
    QFont font;
    ColorRef textColor = 0x000000;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    QPoint position;
};

// The screen's context, made for one borrowing: true colour, as every compatible bitmap made
// from it. There is no shared screen object behind it to disturb.
DeviceContext GetDC();
// Drops what the context holds; always 1 (released).
int ReleaseDC(DeviceContext& dc);

// A memory context like `reference`: a 1 x 1 one-bit bitmap at the reference bitmap's scale
// selected, black pen, white brush, black text on white, opaque, position (0, 0).
DeviceContext CreateCompatibleDC(const DeviceContext& reference);
bool DeleteDC(DeviceContext& dc);

// A context with its own true-colour bitmap of the given logical size filled with `fill`: a
// control's retained surface, at the device-pixel ratio of its screen. Sizes below 1 give a
// 1 x 1 bitmap.
DeviceContext CreateSurfaceDC(std::int32_t width, std::int32_t height, ColorRef fill,
                              double scale = 1.0);

// Device pixels per logical pixel of the selected bitmap (1 without one).
inline double DeviceScale(const DeviceContext& dc)
{
    return dc.bitmap ? dc.bitmap->scale : 1.0;
}

// A bitmap of the kind and scale selected in `dc` (one-bit in a fresh memory context, true
// colour otherwise), all black; none for a size that is not positive or too large.
BitmapHandle CreateCompatibleBitmap(const DeviceContext& dc, std::int32_t width,
                                    std::int32_t height);

// Each returns what was selected before; selecting none changes nothing and returns none.
BitmapHandle SelectObject(DeviceContext& dc, BitmapHandle bitmap);
PenHandle SelectObject(DeviceContext& dc, PenHandle pen);
BrushHandle SelectObject(DeviceContext& dc, BrushHandle brush);
PaletteHandle SelectPalette(DeviceContext& dc, PaletteHandle palette, bool forceBackground);

// A palette for the context; selecting and realising it maps no entries on true colour.
PaletteHandle CreateHalftonePalette(const DeviceContext& dc);
unsigned RealizePalette(DeviceContext& dc);

// Each setter returns the previous value. Colours are taken as RGB, the high byte ignored.
ColorRef SetTextColor(DeviceContext& dc, ColorRef color);
ColorRef GetTextColor(const DeviceContext& dc);
ColorRef SetBkColor(DeviceContext& dc, ColorRef color);
ColorRef GetBkColor(const DeviceContext& dc);
int SetBkMode(DeviceContext& dc, int mode);
int GetBkMode(const DeviceContext& dc);

// The pixel value a colour becomes in the context's bitmap. A one-bit bitmap takes the nearer of
// black and white (white when the channels add up to more than half of 3 x 255).
QRgb DeviceColor(const DeviceContext& dc, ColorRef color);
// A stored pixel back as a colour.
inline ColorRef ColorFromPixel(QRgb pixel)
{
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

} // namespace morvane
