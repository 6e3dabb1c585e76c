// The main window on a screen too small for it, as at a scale factor of 2 on a 1280 x 800
// screen: its controls keep their size and scale and are scrolled, and the window is placed with
// its title and menu bar on the screen.
#include "frmMain.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace morvane {

QWidget* frmMain::clientArea() const
{
    if (const auto* area = qobject_cast<QScrollArea*>(centralWidget()))
        return area->widget();
    return centralWidget();
}

void frmMain::fitIntoScreen(const QRect& available)
{
    adjustSize();
    // The frame is known once the window has been shown; before that it counts as none.
    const QSize decoration = frameGeometry().size() - size();
    const QSize room = available.size() - decoration;
    if (width() <= room.width() && height() <= room.height()) {
        QRect placed = frameGeometry();
        placed.moveCenter(available.center());
        move(placed.topLeft());
        return;
    }
    if (!qobject_cast<QScrollArea*>(centralWidget())) {
        auto* area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(takeCentralWidget());
        setCentralWidget(area);
        // The window may now be smaller than its controls, never larger.
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMinimumSize(0, 0);
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize whole = clientArea()->size() + QSize(0, height() - centralWidget()->height());
    const QSize largest = whole + QSize(bar, bar);
    setMaximumSize(largest);
    resize(largest.boundedTo(room));
    layout()->activate(); // the scroll bars fit the new size at once
    move(available.topLeft());
}

} // namespace morvane
