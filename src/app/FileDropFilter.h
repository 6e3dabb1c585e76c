// Takes files dragged onto a window, wherever on it they are dropped: on the window itself or
// on one of its controls that would otherwise take the drop as text.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class QWidget;

namespace morvane {

class FileDropFilter : public QObject
{
public:
    using Handler = std::function<void(const QList<QUrl>& urls)>;

    // Watches `window` and every widget in it that takes drops; a drag that carries URLs is
    // accepted and its drop handed to `handler`. Other drags go on as before.
    FileDropFilter(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

} // namespace morvane
