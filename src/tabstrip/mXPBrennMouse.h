// Hot tracking of the tab strip: is the pointer over the control's own window, and keeping the
// mouse capture while it is, so that the first move after the pointer has left is still seen.
#pragma once

class QWidget;

namespace morvane {
class PointerService;
}

namespace morvane::mXPBrenn {

// True when the innermost widget under the cursor is `window` itself (a child widget lying
// inside it does not count).
bool IsMouseOverWindow(PointerService& pointer, QWidget* window);

// While the pointer is over `window`, takes the capture for it (unless it already holds it) and
// answers true; otherwise releases the capture if `window` holds it and answers false.
bool TrackMouseCapture(PointerService& pointer, QWidget* window);

} // namespace morvane::mXPBrenn
