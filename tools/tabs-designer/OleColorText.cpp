/*
 * Turns a colour number into eight-digit hexadecimal text and back. A number read counts only if
 * OleTranslateColor can resolve it; the resolved colour itself is not used.
 */
#include "OleColorText.h"

#include <cstdint>

namespace morvane {

QString FormatOleColor(OleColor color)
{
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<OleColor> ReadOleColorText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    OleColor value = 0;
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        value = t.mid(2).toUInt(&ok, 16);
    } else if (t.startsWith(QLatin1Char('-'))) {
        // The cast keeps the bits: "-2147483633" becomes 0x8000000F.
        value = static_cast<OleColor>(t.toInt(&ok, 10));
    } else {
        value = t.toUInt(&ok, 10);
    }
    ColorRef resolved = 0;
    if (!ok || !OleTranslateColor(value, nullptr, resolved)) {
        return std::nullopt;
    }
    return value;
}

} // namespace morvane
