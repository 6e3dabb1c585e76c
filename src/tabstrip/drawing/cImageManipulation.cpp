#include "cImageManipulation.h"

#include "mXPBrenn.h"
#include "platform/BitBlt.h"

namespace morvane {

cImageManipulation::cImageManipulation()
{
    DeviceContext screen = GetDC();
    m_halftonePalette = CreateHalftonePalette(screen);
    ReleaseDC(screen);
}

cImageManipulation::~cImageManipulation()
{
    DeleteObject(m_halftonePalette);
}

void cImageManipulation::PaintTransparentPicture(DeviceContext& hDCDest,
                                                 const std::shared_ptr<const Picture>& picSource,
                                                 std::int32_t xDest, std::int32_t yDest,
                                                 std::int32_t Width, std::int32_t Height,
                                                 std::int32_t xSrc, std::int32_t ySrc,
                                                 OleColor clrMask, const PaletteHandle& hPal) const
{
    if (!picSource) {
        return;
    }
    DeviceContext screen = GetDC();
    if (picSource->type() == Picture::Type::Bitmap) {
        const PaletteHandle& palette = hPal ? hPal : m_halftonePalette;
        DeviceContext src = CreateCompatibleDC(screen);
        BitmapHandle oldBitmap = SelectObject(src, picSource->handle());
        PaletteHandle oldPalette = SelectPalette(src, palette, true);
        RealizePalette(src);
        PaintTransparentDC(hDCDest, xDest, yDest, Width, Height, src, xSrc, ySrc, clrMask, palette);
        SelectObject(src, oldBitmap);
        SelectPalette(src, oldPalette, true);
        RealizePalette(src);
        DeleteDC(src);
    } else {
        // Icons are not painted; the context is made and deleted all the same.
        DeviceContext src = CreateCompatibleDC(screen);
        DeleteDC(src);
    }
    ReleaseDC(screen);
}

void cImageManipulation::PaintTransparentDC(DeviceContext& hDCDest, std::int32_t xDest,
                                            std::int32_t yDest, std::int32_t Width,
                                            std::int32_t Height, const DeviceContext& hdcSrc,
                                            std::int32_t xSrc, std::int32_t ySrc, OleColor clrMask,
                                            const PaletteHandle& hPal) const
{
    DeviceContext screen = GetDC();
    const PaletteHandle& palette = hPal ? hPal : m_halftonePalette;
    ColorRef mask = 0;
    if (!OleTranslateColor(clrMask, palette, mask)) {
        mask = 0;
    }

    // The working bitmaps are like the screen's, at the destination's scale, so that a
    // picture on a surface of a high device-pixel ratio keeps that surface's resolution.
    const double scale = DeviceScale(hDCDest);

    // What the destination shows now.
    BitmapHandle back = CreateColorBitmap(Width, Height, 0, scale);
    DeviceContext dcBack = CreateCompatibleDC(screen);
    BitmapHandle oldBack = SelectObject(dcBack, back);
    PaletteHandle oldBackPalette = SelectPalette(dcBack, palette, true);
    RealizePalette(dcBack);
    BitBlt(dcBack, 0, 0, Width, Height, &hDCDest, xDest, yDest, SRCCOPY);

    // The picture.
    BitmapHandle color = CreateColorBitmap(Width, Height, 0, scale);
    BitmapHandle mono = CreateBitmap(Width, Height, 1, 1, scale);
    DeviceContext dcColor = CreateCompatibleDC(screen);
    BitmapHandle oldColor = SelectObject(dcColor, color);
    PaletteHandle oldColorPalette = SelectPalette(dcColor, palette, true);
    RealizePalette(dcColor);
    SetBkColor(dcColor, GetBkColor(hdcSrc));
    mXPBrenn::SetTextColor(dcColor, GetTextColor(hdcSrc));
    BitBlt(dcColor, 0, 0, Width, Height, &hdcSrc, xSrc, ySrc, SRCCOPY);

    // The mask: 1 where the picture shows the mask colour.
    DeviceContext dcMask = CreateCompatibleDC(screen);
    BitmapHandle oldMask = SelectObject(dcMask, mono);
    SetBkColor(dcColor, mask);
    mXPBrenn::SetTextColor(dcColor, 0xFFFFFF);
    BitBlt(dcMask, 0, 0, Width, Height, &dcColor, 0, 0, SRCCOPY);

    // The picture with its transparent pixels black (the mask expands to white on black).
    mXPBrenn::SetTextColor(dcColor, 0);
    SetBkColor(dcColor, 0xFFFFFF);
    BitBlt(dcColor, 0, 0, Width, Height, &dcMask, 0, 0, DSTANDNOTSRC);

    // The background with the picture's shape black, then both together, then out in one go.
    BitBlt(dcBack, 0, 0, Width, Height, &dcMask, 0, 0, SRCAND);
    BitBlt(dcBack, 0, 0, Width, Height, &dcColor, 0, 0, SRCPAINT);
    BitBlt(hDCDest, xDest, yDest, Width, Height, &dcBack, 0, 0, SRCCOPY);

    SelectObject(dcColor, oldColor);
    DeleteObject(color);
    SelectPalette(dcColor, oldColorPalette, true);
    RealizePalette(dcColor);
    DeleteDC(dcColor);
    SelectObject(dcBack, oldBack);
    DeleteObject(back);
    SelectPalette(dcBack, oldBackPalette, true);
    RealizePalette(dcBack);
    DeleteDC(dcBack);
    SelectObject(dcMask, oldMask);
    DeleteObject(mono);
    DeleteDC(dcMask);
    ReleaseDC(screen);
}

} // namespace morvane
