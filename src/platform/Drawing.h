// Filling and outlining rectangles, lines with the current pen and single pixels, with the pixel
// rules GDI code relies on: areas cover left <= x < right, top <= y < bottom; a line leaves out
// its end point. Everything is clipped to the selected bitmap. Coordinates are logical pixels;
// on a bitmap with a scale other than 1 areas cover the device pixels their edges enclose, and
// lines, outlines and single pixels keep one device thickness (DeviceScale.h).
#pragma once

#include "platform/DeviceContext.h"
#include "platform/Rect.h"

#include <cstdint>

namespace morvane {

// Paints the rectangle's area with the brush; an empty or inverted rectangle paints nothing.
bool FillRect(DeviceContext& dc, const Rect& rc, const BrushHandle& brush);
// A one-pixel outline along the inside of the rectangle, in the brush's colour.
bool FrameRect(DeviceContext& dc, const Rect& rc, const BrushHandle& brush);

// Moves the pen position; the previous one goes to `previous` when it is given.
bool MoveToEx(DeviceContext& dc, std::int32_t x, std::int32_t y, QPoint* previous = nullptr);
// Draws with the selected pen from the pen position up to, not including, (x, y), then moves
// the position there. Along the longer axis every step sets one pixel, the other coordinate
// rounded to the nearest, an exact half stepping towards the end point. A pen wider than one
// pixel sets a width x width square centred on each of those pixels.
bool LineTo(DeviceContext& dc, std::int32_t x, std::int32_t y);

// Sets one pixel; a point outside the bitmap changes nothing and answers false.
bool SetPixelV(DeviceContext& dc, std::int32_t x, std::int32_t y, ColorRef color);
// The colour at a point, or none (-1 as a ColorRef, 0xFFFFFFFF) outside the bitmap.
ColorRef GetPixel(const DeviceContext& dc, std::int32_t x, std::int32_t y);
inline constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;

} // namespace morvane
