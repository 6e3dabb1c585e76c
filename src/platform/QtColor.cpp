/*
 * Converts colour values to and from QColor channel by channel; a QColor's alpha is lost on the
 * way back.
 */
#include "QtColor.h"

namespace morvane {

QColor toQColor(ColorRef rgb)
{
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

ColorRef toColorRef(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

QColor ScreenColor(OleColor color)
{
    ColorRef rgb = 0;
    OleTranslateColor(color, nullptr, rgb);
    return toQColor(rgb);
}

} // namespace morvane
