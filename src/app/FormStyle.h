// The fonts and colours the window's forms are drawn with.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

class QWidget;

namespace morvane {

// "Verdana" at the given size; where Verdana is missing the nearest sans-serif face serves.
// Hinted to whole pixels, smoothed in grey and unkerned, whatever the desktop's settings, as the
// forms are laid out.
QFont verdana(double pointSize);

inline constexpr double kWindowFontSize = 8.25;
inline constexpr double kSmallFontSize = 6.75;
inline constexpr double kTinyFontSize = 6.0;

// System colour `index` (COLOR_BTNFACE, …) of the desktop scheme the forms are drawn in.
QColor systemColor(int index);

// The colour of the separator lines (the desktop's active-border colour).
QColor separatorColor();

// Gives a form and every control on it the button-face background of that scheme, the colour
// the tab strip is stored with, so that the pages inside the strip show no seam.
void useFormBackground(QWidget* form);

// A UTF-8 text of the data layer as a QString.
inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A reason told on its own: trimmed, begun with a capital and ended with a full stop ("the
// image has no file a/0/3/3" → "The image has no file a/0/3/3.").
QString asSentence(const QString& reason);

} // namespace morvane
