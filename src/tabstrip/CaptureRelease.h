// Watches, while the tab strip holds the mouse capture, for the moments the pointer must be
// free for another window: the strip's window blocked by a modal one, deactivated or hidden,
// the strip hidden, or a popup or modal window opening. A capture kept then would take every
// click from that window, which would look hung.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace morvane {

class CaptureRelease : public QObject
{
public:
    // `release` runs once per watch, when one of those moments comes.
    CaptureRelease(QWidget* strip, std::function<void()> release);

    // Watching costs a look at every event of the program, so it only runs while the strip
    // holds the capture.
    void watch(bool holding);
    bool watching() const { return m_watching; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool needsPointer(QObject* watched, const QEvent* event) const;

    QWidget* m_strip;
    std::function<void()> m_release;
    bool m_watching = false;
};

} // namespace morvane
