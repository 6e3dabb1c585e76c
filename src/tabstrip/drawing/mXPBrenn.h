// The tab strip's small drawing and colour routines: colours with an offset on every channel,
// rectangles, lines, pixels, stepped gradients, text, and the rectangle helpers, each making and
// deleting the drawing objects it needs within the call.
// (The access-key and mouse-tracking routines of this module live beside the tab strip.)
#pragma once

#include "platform/Color.h"
#include "platform/DeviceContext.h"
#include "platform/Rect.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace morvane::mXPBrenn {

// Color resolved to RGB (a failed resolution counts as black), then Offset added to every
// channel, each held between 0 and 255; the channels also go to Red, Green and Blue.
ColorRef OffsetColor(OleColor Color, std::int32_t& Red, std::int32_t& Green, std::int32_t& Blue,
                     std::int32_t Offset, const PaletteHandle& Palette);

// Fill -1 paints the rectangle's area, any other value outlines it along the inside. Color is
// resolved first and the RGB value left in the caller's variable.
void DrawRect(DeviceContext& dc, const Rect& rc, OleColor& Color, std::int16_t Fill);

// A solid line from (X1, Y1) up to, not including, (X2, Y2); Color is used as RGB.
void DrawLine(DeviceContext& dc, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
              ColorRef Color, std::int32_t PenWidth);

void DrawPixel(DeviceContext& dc, std::int32_t X, std::int32_t Y, ColorRef Color);

// Strips Span div 255 (at least 1) pixels thick from the bottom edge upwards (Horizontal 0) or
// from the right edge leftwards, from StartColor stepping towards EndColor; Span div step + 1
// strips in all, the first two in StartColor. The rectangle ends collapsed onto the top (left)
// edge of the last strip. A negative Span paints nothing; a Span of 0 paints one strip in
// StartColor.
void DrawGradient(DeviceContext& dc, OleColor EndColor, OleColor StartColor, Rect& rc,
                  std::int32_t Span, std::int32_t Horizontal);

// (0, 0, client width, client height); an empty rectangle for no window.
Rect GetClientArea(const QWidget* window);

// Moves left and top outwards by DX and DY (rounded to whole pixels, ties to even) and right and
// bottom by the same, in the caller's rectangle; returns a copy of the result.
Rect GrowRect(Rect& rc, double DX, double DY);

// rc keeps its left and top and receives the right and bottom of the text's box, wrapping at
// word breaks where the text is wider than rc.
void MeasureText(DeviceContext& dc, const QString& text, Rect& rc);

// Draws the text in the context's font, text colour and background mode, laid out by Flags
// (DrawText format flags).
void WriteText(DeviceContext& dc, const QString& text, const Rect& rc, std::uint32_t Flags);

// Forwarded unchanged, so that drawing code reaches them through this module.
inline ColorRef SetTextColor(DeviceContext& dc, ColorRef color)
{
    return morvane::SetTextColor(dc, color);
}
inline void SetRectEmpty(Rect& rc)
{
    morvane::SetRectEmpty(rc);
}
inline void CopyRect(Rect& dst, const Rect& src)
{
    morvane::CopyRect(dst, src);
}
inline void OffsetRect(Rect& rc, std::int32_t dx, std::int32_t dy)
{
    morvane::OffsetRect(rc, dx, dy);
}
template <class Handle> bool DeleteObject(Handle& handle)
{
    return morvane::DeleteObject(handle);
}

} // namespace morvane::mXPBrenn
