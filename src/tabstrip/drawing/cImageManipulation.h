// Paints a picture, or an area of a device context, onto another context with one colour (the
// mask colour) transparent: where the source shows that colour the destination keeps its pixels.
// The destination is read once and written once, so it never shows a half-finished picture.
#pragma once

#include "platform/Color.h"
#include "platform/DeviceContext.h"
#include "platform/Picture.h"

#include <cstdint>
#include <memory>

namespace morvane {

class cImageManipulation
{
public:
    // Makes the halftone palette the memory contexts use, and deletes it again at the end.
    cImageManipulation();
    ~cImageManipulation();
    cImageManipulation(const cImageManipulation&) = delete;
    cImageManipulation& operator=(const cImageManipulation&) = delete;

    // The Width x Height area at (xSrc, ySrc) of hdcSrc onto (xDest, yDest) of hDCDest, pixels
    // equal to clrMask (resolved to RGB; black when it cannot be) left out. An hPal of none
    // stands for the halftone palette. The source and the destination keep their colours.
    void PaintTransparentDC(DeviceContext& hDCDest, std::int32_t xDest, std::int32_t yDest,
                            std::int32_t Width, std::int32_t Height, const DeviceContext& hdcSrc,
                            std::int32_t xSrc, std::int32_t ySrc, OleColor clrMask,
                            const PaletteHandle& hPal) const;

    // The same from a picture: a bitmap is painted, a picture of any other type (an icon) or
    // none paints nothing.
    void PaintTransparentPicture(DeviceContext& hDCDest,
                                 const std::shared_ptr<const Picture>& picSource,
                                 std::int32_t xDest, std::int32_t yDest, std::int32_t Width,
                                 std::int32_t Height, std::int32_t xSrc, std::int32_t ySrc,
                                 OleColor clrMask, const PaletteHandle& hPal) const;

    const PaletteHandle& HalftonePalette() const { return m_halftonePalette; }

private:
    PaletteHandle m_halftonePalette;
};

} // namespace morvane
