// Where the mouse pointer is, which widget lies under a point, and who holds the mouse capture.
// Controls ask through this interface so that tests can put FakePointerService in its place.
#pragma once

#include <QPoint>

class QWidget;

namespace morvane {

class PointerService
{
public:
    virtual ~PointerService() = default;

    // The pointer's position in global (screen) coordinates.
    virtual QPoint GetCursorPos() const = 0;
    // The innermost visible widget at a global point, or none.
    virtual QWidget* WindowFromPoint(QPoint global) const = 0;
    // The widget holding the mouse capture, or none.
    virtual QWidget* GetCapture() const = 0;
    // Gives the capture to `window`; returns the widget that held it before.
    virtual QWidget* SetCapture(QWidget* window) = 0;
    // Ends any capture; true when there was one.
    virtual bool ReleaseCapture() = 0;
};

// The real service, on Qt's cursor, widget lookup and mouse grab.
class QtPointerService : public PointerService
{
public:
    QPoint GetCursorPos() const override;
    QWidget* WindowFromPoint(QPoint global) const override;
    QWidget* GetCapture() const override;
    QWidget* SetCapture(QWidget* window) override;
    bool ReleaseCapture() override;
};

} // namespace morvane
