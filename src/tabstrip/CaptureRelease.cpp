/*
 * Filters the whole application's events while the capture is held. watch installs and removes the
 * filter, needsPointer picks out the relevant events, and eventFilter ends the watch and runs
 * m_release.
 */
#include "CaptureRelease.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace morvane {

CaptureRelease::CaptureRelease(QWidget* strip, std::function<void()> release)
    : QObject(strip), m_strip(strip), m_release(std::move(release))
{}

void CaptureRelease::watch(bool holding)
{
    // Repeating the current state changes nothing, and without an application object there is
    // nothing to filter.
    if (holding == m_watching || QCoreApplication::instance() == nullptr) {
        return;
    }
    m_watching = holding;
    if (holding) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool CaptureRelease::needsPointer(QObject* watched, const QEvent* event) const
{
    QWidget* window = m_strip->window();
    switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
        return watched == window;
    case QEvent::Hide:
        return watched == m_strip || watched == window;
    case QEvent::Show: {
        const auto* shown = qobject_cast<const QWidget*>(watched);
        // windowType() is compared as a whole, so a tooltip window that isn't modal doesn't end
        // the capture, while a menu popup does.
        return shown != nullptr && shown != window && shown->isWindow() &&
               (shown->windowType() == Qt::Popup || shown->isModal());
    }
    default:
        return false;
    }
}

bool CaptureRelease::eventFilter(QObject* watched, QEvent* event)
{
    if (m_watching && needsPointer(watched, event)) {
        // Stopped before the callback, so that events or watch(false) calls arising from m_release
        // find the watch already over.
        watch(false);
        m_release();
    }
    return false;
}

} // namespace morvane
