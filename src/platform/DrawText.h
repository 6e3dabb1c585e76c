// Drawing and measuring text in a rectangle with the context's font, text colour and
// background mode, laid out by the DrawText format flags below.
#pragma once

#include "platform/DeviceContext.h"
#include "platform/Rect.h"

#include <QFont>
#include <QString>
#include <cstdint>

namespace morvane {

inline constexpr std::uint32_t DT_LEFT = 0x0000;
inline constexpr std::uint32_t DT_TOP = 0x0000;
inline constexpr std::uint32_t DT_CENTER = 0x0001;
inline constexpr std::uint32_t DT_RIGHT = 0x0002;
inline constexpr std::uint32_t DT_VCENTER = 0x0004;    // with DT_SINGLELINE only
inline constexpr std::uint32_t DT_BOTTOM = 0x0008;     // with DT_SINGLELINE only
inline constexpr std::uint32_t DT_WORDBREAK = 0x0010;  // wrap at spaces where a line is too wide
inline constexpr std::uint32_t DT_SINGLELINE = 0x0020; // line breaks do not break
inline constexpr std::uint32_t DT_NOCLIP = 0x0100;     // may draw outside the rectangle
inline constexpr std::uint32_t DT_CALCRECT = 0x0400;   // measure only
inline constexpr std::uint32_t DT_NOPREFIX = 0x0800;   // "&" is an ordinary character

// Lays the text out in `rc`: lines end at line breaks (CR, LF or CR LF) and, with DT_WORDBREAK,
// before a word that would pass the right edge; a word longer than a line stands alone and is
// not split. Unless DT_NOPREFIX, "&" is removed and the character after it underlined, and "&&"
// shows one "&". Each line is placed left, centred or right; with DT_SINGLELINE the line is also
// placed top, centred or at the bottom. Drawing is clipped to `rc` unless DT_NOCLIP.
// With DT_CALCRECT nothing is drawn: rc keeps its left and top and gets the right and bottom of
// the laid-out text (as wide as its widest line). An empty text measures 0 x 0.
// Returns the height of the text, or with DT_VCENTER or DT_BOTTOM the distance from rc's top to
// the bottom of the text.
// The layout is in logical pixels, measured at 96 dots per inch whatever the bitmap's scale; the
// glyphs are drawn at the bitmap's resolution. Text is antialiased when the context's font asks
// for it (QFont::PreferAntialias) or the bitmap's scale is not 1, otherwise drawn in whole
// pixels.
std::int32_t DrawText(DeviceContext& dc, const QString& text, Rect& rc, std::uint32_t format);

// `font` asking for antialiased glyphs (smooth) or for whole pixels, every other part of its
// style strategy (shaping, fallback) kept.
QFont withSmoothing(QFont font, bool smooth);

} // namespace morvane
