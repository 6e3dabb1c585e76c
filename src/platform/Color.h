// Colour values and their translation to RGB.
// ColorRef: an RGB value laid out as 0x00BBGGRR. OleColor: a ColorRef or a system colour
// 0x800000nn, nn being the system colour index.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace morvane {

using ColorRef = std::uint32_t;
using OleColor = std::uint32_t;

struct PaletteObject;
using PaletteHandle = std::shared_ptr<const PaletteObject>;

constexpr ColorRef RGB(int r, int g, int b)
{
    return (ColorRef(r) & 0xFFu) | ((ColorRef(g) & 0xFFu) << 8) | ((ColorRef(b) & 0xFFu) << 16);
}
constexpr int GetRValue(ColorRef c)
{
    return int(c & 0xFFu);
}
constexpr int GetGValue(ColorRef c)
{
    return int((c >> 8) & 0xFFu);
}
constexpr int GetBValue(ColorRef c)
{
    return int((c >> 16) & 0xFFu);
}

// The system colour indices the program and its stored layouts refer to.
inline constexpr int COLOR_ACTIVEBORDER = 10; // 0x8000000A
inline constexpr int COLOR_BTNFACE = 15;      // 0x8000000F
inline constexpr int COLOR_BTNTEXT = 18;      // 0x80000012
inline constexpr int COLOR_3DDKSHADOW = 21;   // 0x80000015

// The RGB value of a system colour index in the default desktop scheme, or none for an index
// that does not exist. Our colours are fixed: the program has no theme of its own to follow.
std::optional<ColorRef> GetSysColor(int index);

// Resolves an OLE colour: an RGB value (high byte 0) as it is, a system colour (high byte 0x80)
// through GetSysColor. Anything else fails: the result is false and out becomes 0 (black).
// The palette is accepted for the callers' sake; on our true-colour surfaces it changes nothing.
bool OleTranslateColor(OleColor color, const PaletteHandle& palette, ColorRef& out);

} // namespace morvane
