#include "LineShape.h"

#include "FormStyle.h"
#include "FormTree.h"

#include <QPainter>

namespace morvane {

LineShape::LineShape(QWidget* parent) : QWidget(parent), m_color(separatorColor())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    markWithoutEnabledState(this);
}

LineShape* LineShape::horizontal(QWidget* parent, int x1, int x2, int y, int width)
{
    auto* line = new LineShape(parent);
    line->setGeometry(x1, y, x2 - x1, width);
    return line;
}

LineShape* LineShape::vertical(QWidget* parent, int x, int y1, int y2, int width)
{
    auto* line = new LineShape(parent);
    line->setGeometry(x, y1, width, y2 - y1);
    return line;
}

void LineShape::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LineShape::paintEvent(QPaintEvent*)
{
    // Drawn in its own colour whatever the enabled state of its container: a line is not a
    // control and has no greyed look.
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

} // namespace morvane
