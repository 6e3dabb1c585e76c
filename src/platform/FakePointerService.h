// A pointer service for tests: the test places the cursor and says which widget lies where, and
// the fake keeps the capture and counts how often it was taken and released.
#pragma once

#include "platform/PointerService.h"

#include <QRect>
#include <vector>

namespace morvane {

class FakePointerService : public PointerService
{
public:
    QPoint GetCursorPos() const override { return m_cursor; }
    // The last placed region that contains the point: place children after their parents.
    QWidget* WindowFromPoint(QPoint global) const override;
    QWidget* GetCapture() const override { return m_capture; }
    QWidget* SetCapture(QWidget* window) override;
    bool ReleaseCapture() override;

    void setCursorPos(QPoint global) { m_cursor = global; }
    // `window` covers `global` (screen coordinates) from now on.
    void placeWindow(QRect global, QWidget* window);
    void clearWindows() { m_regions.clear(); }

    int setCaptureCalls() const { return m_setCalls; }
    int releaseCaptureCalls() const { return m_releaseCalls; }

private:
    struct Region
    {
        QRect area;
        QWidget* window;
    };
    QPoint m_cursor;
    std::vector<Region> m_regions;
    QWidget* m_capture = nullptr;
    int m_setCalls = 0;
    int m_releaseCalls = 0;
};

} // namespace morvane
