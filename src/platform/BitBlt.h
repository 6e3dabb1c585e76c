// Block transfers between device contexts with raster operations, including the conversions
// between true colour and one bit per pixel that transparent painting is built on.
#pragma once

#include "platform/DeviceContext.h"

#include <cstdint>

namespace morvane {

// Raster operation codes: bits 16 to 23 hold the truth table of the result over pattern (the
// destination's brush), source and destination; every such table is carried out.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;   // S
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;  // S or D
inline constexpr std::uint32_t SRCAND = 0x008800C6;    // S and D
inline constexpr std::uint32_t SRCINVERT = 0x00660046; // S xor D
inline constexpr std::uint32_t DSTINVERT = 0x00550009; // not D
inline constexpr std::uint32_t PATCOPY = 0x00F00021;   // P
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;
inline constexpr std::uint32_t DSTANDNOTSRC = 0x00220326; // D and not S

// Combines the width x height area at (xSrc, ySrc) of `src` with the area at (x, y) of `dest`.
// Source pixels are converted to the destination's kind first:
// - true colour to one bit: a pixel equal to the source's background colour becomes 1 (white),
//   every other pixel 0 (black);
// - one bit to true colour: 1 becomes the destination's background colour, 0 its text colour.
// Parts outside either bitmap are left alone; overlapping areas of one bitmap copy correctly.
// Coordinates are logical pixels; between bitmaps of different scales every destination device
// pixel takes the nearest source pixel.
// `src` may be none for operations that do not read it. False when nothing could be done.
bool BitBlt(DeviceContext& dest, std::int32_t x, std::int32_t y, std::int32_t width,
            std::int32_t height, const DeviceContext* src, std::int32_t xSrc, std::int32_t ySrc,
            std::uint32_t rop);

} // namespace morvane
