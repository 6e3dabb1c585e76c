// Where the property sheet opens: beside the designer's window, so that the strip stays in view
// while it is edited.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace morvane {

// The top left corner for a sheet of `sheet` size next to `window` (both frames, in screen
// coordinates) within `room`, the screen's available area: to the right of the window when it
// fits there, else to the left, level with the window's top as far as the room allows. None
// when it fits on neither side.
std::optional<QPoint> SheetPlacement(const QRect& window, const QSize& sheet, const QRect& room);

} // namespace morvane
