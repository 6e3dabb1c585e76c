// A rectangle in pixels, (left, top, right, bottom), and the small helpers that edit one in place.
// As an area it covers left <= x < right and top <= y < bottom.
#pragma once

#include <cstdint>

namespace morvane {

struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// All four edges to 0.
void SetRectEmpty(Rect& rc);
// dst := src.
void CopyRect(Rect& dst, const Rect& src);
// Moves all edges by (dx, dy); an edge that would leave the 32-bit range stops at its end.
void OffsetRect(Rect& rc, std::int32_t dx, std::int32_t dy);
// Moves left and top outwards by dx and dy and right and bottom by the same amounts
// (negative values shrink); saturates like OffsetRect.
void InflateRect(Rect& rc, std::int32_t dx, std::int32_t dy);
// True when (x, y) lies in the area: the right and bottom edges are outside.
bool PtInRect(const Rect& rc, std::int32_t x, std::int32_t y);

// A value computed in 64 bits, held inside the 32-bit range: the ends stand for anything beyond.
std::int32_t ClampToInt32(std::int64_t value);
// a + b held inside the 32-bit range instead of overflowing.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

} // namespace morvane
