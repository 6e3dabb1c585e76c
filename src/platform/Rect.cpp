/*
 * Edits rectangles edge by edge, sending moved edges through SaturatingAdd, which sums in 64 bits
 * and clamps, so that a coordinate near the limit stops there instead of wrapping round.
 */
#include "platform/Rect.h"

#include <algorithm>
#include <limits>

namespace morvane {

std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    // Widening one operand makes the whole sum 64-bit: 2147483647 + 1 becomes 2147483648 and is
    // then held at 2147483647.
    return ClampToInt32(std::int64_t{a} + b);
}

void SetRectEmpty(Rect& rc)
{
    rc = Rect{};
}

void CopyRect(Rect& dst, const Rect& src)
{
    dst = src;
}

void OffsetRect(Rect& rc, std::int32_t dx, std::int32_t dy)
{
    // Edges saturate separately, so width can shrink at the limit: left 2147483640 and right
    // 2147483647 moved by 5 end 2 apart.
    rc.left = SaturatingAdd(rc.left, dx);
    rc.right = SaturatingAdd(rc.right, dx);
    rc.top = SaturatingAdd(rc.top, dy);
    rc.bottom = SaturatingAdd(rc.bottom, dy);
}

void InflateRect(Rect& rc, std::int32_t dx, std::int32_t dy)
{
    // Negating INT32_MIN overflows; the widened value does not.
    rc.left = SaturatingAdd(rc.left, ClampToInt32(-std::int64_t{dx}));
    rc.top = SaturatingAdd(rc.top, ClampToInt32(-std::int64_t{dy}));
    rc.right = SaturatingAdd(rc.right, dx);
    rc.bottom = SaturatingAdd(rc.bottom, dy);
}

bool PtInRect(const Rect& rc, std::int32_t x, std::int32_t y)
{
    return rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom;
}

} // namespace morvane
