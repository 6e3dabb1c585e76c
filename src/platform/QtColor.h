// Colour values as Qt's QColor, for the widgets and dialogs that show or pick them.
#pragma once

#include "platform/Color.h"

#include <QColor>

namespace morvane {

QColor toQColor(ColorRef rgb);
ColorRef toColorRef(const QColor& color);

// The colour a value shows as on screen; black for one that does not resolve.
QColor ScreenColor(OleColor color);

} // namespace morvane
