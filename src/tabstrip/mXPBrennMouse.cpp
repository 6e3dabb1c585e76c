/*
 * Compares the widget under the cursor with the given window and moves the mouse capture to match,
 * keeping no state between calls.
 */
#include "mXPBrennMouse.h"

#include "platform/PointerService.h"

namespace morvane::mXPBrenn {

bool IsMouseOverWindow(PointerService& pointer, QWidget* window)
{
    return window != nullptr && pointer.WindowFromPoint(pointer.GetCursorPos()) == window;
}

bool TrackMouseCapture(PointerService& pointer, QWidget* window)
{
    if (IsMouseOverWindow(pointer, window)) {
        // Checking the holder first spares a repeated SetCapture on every move.
        if (pointer.GetCapture() != window) {
            pointer.SetCapture(window);
        }
        return true;
    }
    // Only our own capture is ours to end.
    if (window != nullptr && pointer.GetCapture() == window) {
        pointer.ReleaseCapture();
    }
    return false;
}

} // namespace morvane::mXPBrenn
