#include "mXPBrenn.h"

#include "AnsiText.h"
#include "common/Rounding.h"
#include "platform/DeviceScale.h"
#include "platform/DrawText.h"
#include "platform/Drawing.h"

#include <QWidget>
#include <algorithm>
#include <array>

namespace morvane::mXPBrenn {

namespace {

std::int32_t clampChannel(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 255));
}

} // namespace

ColorRef OffsetColor(OleColor Color, std::int32_t& Red, std::int32_t& Green, std::int32_t& Blue,
                     std::int32_t Offset, const PaletteHandle& Palette)
{
    ColorRef c = 0;
    OleTranslateColor(Color, Palette, c); // a failure leaves c at 0
    // Widened, so that no offset can overflow before the clamp.
    Red = clampChannel(std::int64_t{GetRValue(c)} + Offset);
    Green = clampChannel(std::int64_t{GetGValue(c)} + Offset);
    Blue = clampChannel(std::int64_t{GetBValue(c)} + Offset);
    return RGB(Red, Green, Blue);
}

void DrawRect(DeviceContext& dc, const Rect& rc, OleColor& Color, std::int16_t Fill)
{
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    Color = OffsetColor(Color, r, g, b, 0, nullptr);
    BrushHandle brush = CreateSolidBrush(Color);
    if (Fill == -1) {
        FillRect(dc, rc, brush);
    } else {
        FrameRect(dc, rc, brush);
    }
    morvane::DeleteObject(brush);
}

void DrawLine(DeviceContext& dc, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
              ColorRef Color, std::int32_t PenWidth)
{
    PenHandle pen = CreatePen(PS_SOLID, PenWidth, Color);
    PenHandle old = SelectObject(dc, pen);
    MoveToEx(dc, X1, Y1);
    LineTo(dc, X2, Y2);
    SelectObject(dc, old);
    morvane::DeleteObject(pen);
}

void DrawPixel(DeviceContext& dc, std::int32_t X, std::int32_t Y, ColorRef Color)
{
    SetPixelV(dc, X, Y, Color);
}

namespace {

// The gradient on a surface whose pixel is more than one device pixel: one band per device row
// (or column), each in the colour the stepped gradient has at that height, so that the bands
// are all one device pixel thick instead of alternating thicknesses of an enlarged strip.
// At a device pixel's centre t (logical pixels from the bottom edge) the strip index is
// t / step - 0.5, whole at the strips' centres, where the colours are the stepped ones.
void paintDeviceBands(DeviceContext& dc, const Rect& rc, std::int64_t strips, std::int32_t step,
                      std::int32_t Span, const std::array<int, 3>& s,
                      const std::array<double, 3>& d, bool horizontal)
{
    QImage& image = dc.bitmap->pixels;
    const double scale = dc.bitmap->scale;
    const std::int64_t far = horizontal ? rc.right : rc.bottom; // where the strips start
    const std::int64_t farDevice = DeviceCoord(scale, far);
    const std::int64_t nearDevice = DeviceCoord(scale, far - strips * step);
    const std::int64_t across0 = DeviceCoord(scale, horizontal ? rc.top : rc.left);
    const std::int64_t across1 = DeviceCoord(scale, horizontal ? rc.bottom : rc.right);
    const std::int64_t limit = horizontal ? image.width() : image.height();
    for (std::int64_t band = std::min(farDevice, limit) - 1;
         band >= std::max<std::int64_t>(nearDevice, 0); --band) {
        const double t = (double(farDevice - band) - 0.5) / scale;
        const double strip = std::clamp(t / step - 0.5, 0.0, double(strips - 1));
        const double along = std::max(strip - 1.0, 0.0) * step;
        std::array<int, 3> cur{};
        for (std::size_t c = 0; c < 3; ++c) {
            cur[c] =
                Span == 0 ? s[c] : std::clamp(RoundToInt32(s[c] + (d[c] * along) / Span), 0, 255);
        }
        const QRgb pixel = DeviceColor(dc, RGB(cur[0], cur[1], cur[2]));
        for (std::int64_t a = std::max<std::int64_t>(across0, 0);
             a < std::min<std::int64_t>(across1, horizontal ? image.height() : image.width());
             ++a) {
            if (horizontal) {
                image.setPixel(int(band), int(a), pixel);
            } else {
                reinterpret_cast<QRgb*>(image.scanLine(int(band)))[a] = pixel;
            }
        }
    }
}

} // namespace

void DrawGradient(DeviceContext& dc, OleColor EndColor, OleColor StartColor, Rect& rc,
                  std::int32_t Span, std::int32_t Horizontal)
{
    ColorRef start = 0;
    ColorRef end = 0;
    OleTranslateColor(StartColor, nullptr, start);
    OleTranslateColor(EndColor, nullptr, end);
    const std::array<int, 3> s = {GetRValue(start), GetGValue(start), GetBValue(start)};
    const std::array<double, 3> d = {double(GetRValue(end) - s[0]), double(GetGValue(end) - s[1]),
                                     double(GetBValue(end) - s[2])};
    std::int32_t step = Span / 255;
    if (step == 0) {
        step = 1;
    }
    if (DeviceScale(dc) != 1.0 && Span >= 0) {
        // The same strips and the same rectangle afterwards, painted band by device band.
        const std::int64_t strips = std::int64_t{Span} / step + 1;
        paintDeviceBands(dc, rc, strips, step, Span, s, d, Horizontal != 0);
        std::int32_t& far = Horizontal == 0 ? rc.bottom : rc.right;
        std::int32_t& near = Horizontal == 0 ? rc.top : rc.left;
        far = ClampToInt32(std::int64_t{far} - strips * step);
        near = far;
        return;
    }
    std::array<std::int16_t, 3> cur = {std::int16_t(s[0]), std::int16_t(s[1]), std::int16_t(s[2])};
    for (std::int64_t v = Span; v >= 0; v -= step) {
        if (Horizontal == 0) {
            rc.top = SaturatingAdd(rc.bottom, -step);
        } else {
            rc.left = SaturatingAdd(rc.right, -step);
        }
        BrushHandle brush = CreateSolidBrush(RGB(cur[0], cur[1], cur[2]));
        FillRect(dc, rc, brush);
        morvane::DeleteObject(brush);
        if (Horizontal == 0) {
            rc.bottom = rc.top;
        } else {
            rc.right = rc.left;
        }
        // The step after a strip divides by the span; with a span of 0 there is only the one
        // strip, in the start colour, and no step to take.
        if (Span != 0) {
            for (std::size_t c = 0; c < 3; ++c) {
                cur[c] = std::int16_t(RoundToInt32(s[c] + (d[c] * double(Span - v)) / Span));
            }
        }
    }
}

Rect GetClientArea(const QWidget* window)
{
    if (window == nullptr) {
        return Rect{};
    }
    return Rect{0, 0, window->width(), window->height()};
}

Rect GrowRect(Rect& rc, double DX, double DY)
{
    InflateRect(rc, RoundToInt32(DX), RoundToInt32(DY));
    return rc;
}

void MeasureText(DeviceContext& dc, const QString& text, Rect& rc)
{
    DrawText(dc, ToAnsiText(text), rc, DT_CALCRECT | DT_WORDBREAK);
}

void WriteText(DeviceContext& dc, const QString& text, const Rect& rc, std::uint32_t Flags)
{
    Rect box = rc;
    DrawText(dc, ToAnsiText(text), box, Flags);
}

} // namespace morvane::mXPBrenn
