#include "FileDropFilter.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QWidget>

namespace morvane {

FileDropFilter::FileDropFilter(QWidget* window, Handler handler)
    : QObject(window), m_handler(std::move(handler))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data || !data->hasUrls())
        return QObject::eventFilter(watched, event);
    // Whatever is dropped is taken, so that what cannot be opened can be refused with a word.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // After the drop has ended: a message about the file must not hold up the drag source.
        QMetaObject::invokeMethod(
            this, [handler = m_handler, urls = data->urls()] { handler(urls); },
            Qt::QueuedConnection);
    }
    return true;
}

} // namespace morvane
