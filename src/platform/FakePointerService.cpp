/*
 * Stands in for the screen with a list of placed rectangles and one stored capture pointer, so
 * each answer depends only on earlier calls and no real mouse is grabbed.
 */
#include "platform/FakePointerService.h"

namespace morvane {

QWidget* FakePointerService::WindowFromPoint(QPoint global) const
{
    for (auto it = m_regions.rbegin(); it != m_regions.rend(); ++it) {
        if (it->area.contains(global)) {
            return it->window;
        }
    }
    return nullptr;
}

QWidget* FakePointerService::SetCapture(QWidget* window)
{
    // Counts a null window too, and one that already holds the capture.
    ++m_setCalls;
    QWidget* previous = m_capture;
    m_capture = window;
    return previous;
}

bool FakePointerService::ReleaseCapture()
{
    ++m_releaseCalls;
    const bool had = m_capture != nullptr;
    m_capture = nullptr;
    return had;
}

void FakePointerService::placeWindow(QRect global, QWidget* window)
{
    m_regions.push_back(Region{global, window});
}

} // namespace morvane
