// Small factories for the controls of the window's pages, each set up the way every control
// of its kind on our forms is: numeric boxes centred, lists list-only, labels plain text.
#pragma once

#include <QRect>
#include <QString>
#include <span>
#include <string_view>
#include <utility>

class QAbstractItemModel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace morvane {

// A captioned frame and the borderless container inside it that holds its controls.
std::pair<QGroupBox*, QWidget*> makeFrame(QWidget* parent, const QString& caption, QRect rect);

QLineEdit* makeNumberBox(QWidget* parent, QRect rect, int maxLength, const QString& toolTip = {});

// A list showing the entries of `entries`, a model that several lists may share.
QComboBox* makeList(QWidget* parent, QRect rect, QAbstractItemModel* entries,
                    const QString& toolTip = {});

QLabel* makeLabel(QWidget* parent, const QString& text, QRect rect, double pointSize,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                  const QString& toolTip = {});

} // namespace morvane
