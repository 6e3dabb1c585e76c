#include "FormControls.h"

#include "FormLabel.h"
#include "FormStyle.h"
#include "FormTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace morvane {

std::pair<QGroupBox*, QWidget*> makeFrame(QWidget* parent, const QString& caption, QRect rect)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setGeometry(rect);
    auto* inner = new QWidget(frame);
    inner->setGeometry(4, 16, rect.width() - 8, rect.height() - 20);
    // An opaque container: a control that repaints asks only it for its background, not the
    // frame with its border.
    inner->setAutoFillBackground(true);
    markContainer(frame);
    markContainer(inner);
    return {frame, inner};
}

QLineEdit* makeNumberBox(QWidget* parent, QRect rect, int maxLength, const QString& toolTip)
{
    auto* box = new QLineEdit(parent);
    box->setGeometry(rect);
    box->setAlignment(Qt::AlignCenter);
    box->setMaxLength(maxLength);
    // Dropped text would meet the character limit before the rules could clean it; what is
    // dropped on a box goes to the window instead.
    box->setAcceptDrops(false);
    box->setToolTip(toolTip);
    box->setEnabled(false);
    return box;
}

QComboBox* makeList(QWidget* parent, QRect rect, QAbstractItemModel* entries,
                    const QString& toolTip)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(rect);
    list->setEditable(false);
    list->setMaxVisibleItems(12);
    list->setModel(entries);
    list->setCurrentIndex(-1);
    list->setToolTip(toolTip);
    list->setEnabled(false);
    return list;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QRect rect, double pointSize,
                  Qt::Alignment alignment, const QString& toolTip)
{
    auto* label = new FormLabel(text, parent, pointSize);
    label->setGeometry(rect);
    label->setAlignment(alignment);
    label->setToolTip(toolTip);
    label->setEnabled(false);
    return label;
}

} // namespace morvane
