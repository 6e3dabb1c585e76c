/*
 * Answers straight from Qt's application-wide state and keeps none of its own, so a mouse grab
 * made elsewhere in the program shows up here too.
 */
#include "platform/PointerService.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace morvane {

QPoint QtPointerService::GetCursorPos() const
{
    return QCursor::pos();
}

QWidget* QtPointerService::WindowFromPoint(QPoint global) const
{
    return QApplication::widgetAt(global);
}

QWidget* QtPointerService::GetCapture() const
{
    return QWidget::mouseGrabber();
}

QWidget* QtPointerService::SetCapture(QWidget* window)
{
    QWidget* previous = QWidget::mouseGrabber();
    // Null, or the widget that already has the grab, changes nothing; passing null does not end a
    // capture.
    if (window && window != previous) {
        if (previous) {
            previous->releaseMouse();
        }
        window->grabMouse();
    }
    return previous;
}

bool QtPointerService::ReleaseCapture()
{
    QWidget* holder = QWidget::mouseGrabber();
    if (!holder) {
        return false;
    }
    holder->releaseMouse();
    return true;
}

} // namespace morvane
