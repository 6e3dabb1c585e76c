#include "FormStyle.h"

#include "platform/Color.h"

namespace morvane {

QFont verdana(double pointSize)
{
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}

QColor separatorColor()
{
    ColorRef rgb = 0;
    OleTranslateColor(0x80000000u | COLOR_ACTIVEBORDER, nullptr, rgb);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

} // namespace morvane
