// A line drawn on a form: a solid horizontal or vertical stroke. Lines have no enabled state,
// so EnableAllControls passes over them.
#pragma once

#include <QColor>
#include <QWidget>

namespace morvane {

class LineShape : public QWidget
{
public:
    // A horizontal line from (x1, y) to (x2, y), or a vertical one from (x, y1) to (x, y2),
    // `width` pixels thick.
    static LineShape* horizontal(QWidget* parent, int x1, int x2, int y, int width = 1);
    static LineShape* vertical(QWidget* parent, int x, int y1, int y2, int width = 1);

    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit LineShape(QWidget* parent);
    QColor m_color;
};

} // namespace morvane
