// A horizontal scroll bar that the keyboard drives the way the system's scroll bar control
// does: Left and Up step down, Right and Down step up, Page Up/Down by a large step, Home and
// End to the ends. It takes the focus by Tab and by click.
#pragma once

#include <QScrollBar>

namespace morvane {

class HScrollBar : public QScrollBar
{
public:
    explicit HScrollBar(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace morvane
