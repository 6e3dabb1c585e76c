/*
 * Tries the right of the window, then the left, both at one shared top.
 */
#include "SheetPlacement.h"

#include <algorithm>

namespace morvane {

namespace {

constexpr int kGap = 8;

} // namespace

std::optional<QPoint> SheetPlacement(const QRect& window, const QSize& sheet, const QRect& room)
{
    // The max keeps the clamp's bounds in order when the sheet is taller than the room: 900 in a
    // room of 800 from 0 gives 0, not -100.
    const int lowest = std::max(room.top(), room.top() + room.height() - sheet.height());
    const int top = std::clamp(window.top(), room.top(), lowest);
    const int right = window.left() + window.width() + kGap;
    if (right + sheet.width() <= room.left() + room.width()) {
        return QPoint(right, top);
    }
    const int left = window.left() - kGap - sheet.width();
    if (left >= room.left()) {
        return QPoint(left, top);
    }
    return std::nullopt;
}

} // namespace morvane
