#include "platform/Color.h"

#include <array>

namespace morvane {

namespace {

// Indices 0 to 30, in the blue desktop scheme whose button face is RGB(236, 233, 216): the tab
// strip's own default look is built on that scheme.
constexpr std::array<ColorRef, 31> kSystemColors = {
    RGB(212, 208, 200), //  0 scroll bar
    RGB(0, 78, 152),    //  1 desktop
    RGB(0, 84, 227),    //  2 active caption
    RGB(122, 150, 223), //  3 inactive caption
    RGB(255, 255, 255), //  4 menu
    RGB(255, 255, 255), //  5 window
    RGB(0, 0, 0),       //  6 window frame
    RGB(0, 0, 0),       //  7 menu text
    RGB(0, 0, 0),       //  8 window text
    RGB(255, 255, 255), //  9 caption text
    RGB(212, 208, 200), // 10 active border
    RGB(212, 208, 200), // 11 inactive border
    RGB(128, 128, 128), // 12 application workspace
    RGB(49, 106, 197),  // 13 highlight
    RGB(255, 255, 255), // 14 highlight text
    RGB(236, 233, 216), // 15 button face
    RGB(172, 168, 153), // 16 button shadow
    RGB(172, 168, 153), // 17 grey text
    RGB(0, 0, 0),       // 18 button text
    RGB(216, 228, 248), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(113, 111, 100), // 21 3D dark shadow
    RGB(241, 239, 226), // 22 3D light
    RGB(0, 0, 0),       // 23 tool tip text
    RGB(255, 255, 225), // 24 tool tip background
    RGB(181, 181, 181), // 25 alternate button face
    RGB(0, 0, 128),     // 26 hot-tracked item
    RGB(61, 149, 255),  // 27 active caption gradient
    RGB(157, 185, 235), // 28 inactive caption gradient
    RGB(49, 106, 197),  // 29 menu highlight
    RGB(236, 233, 216), // 30 menu bar
};

} // namespace

std::optional<ColorRef> GetSysColor(int index)
{
    if (index < 0 || index >= int(kSystemColors.size())) {
        return std::nullopt;
    }
    return kSystemColors[std::size_t(index)];
}

bool OleTranslateColor(OleColor color, const PaletteHandle& /*palette*/, ColorRef& out)
{
    out = 0;
    switch (color >> 24) {
    case 0x00:
        out = color;
        return true;
    case 0x80:
        // Only the lowest byte names the index; bits between it and the marker make it invalid.
        if ((color & 0x00FFFF00u) != 0) {
            return false;
        }
        if (auto rgb = GetSysColor(int(color & 0xFFu))) {
            out = *rgb;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace morvane
