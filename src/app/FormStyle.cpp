#include "FormStyle.h"

#include "platform/QtColor.h"

#include <QPalette>
#include <QWidget>

namespace morvane {

QFont verdana(double pointSize)
{
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    // The forms are laid out to the pixel for text as the desktop they were drawn on sets it:
    // glyphs hinted to whole pixels, placed one after another without kerning or ligatures. So
    // drawn, the small captions (6 and 6.75 points) keep their stems apart, and the window's
    // first paint makes fewer glyph images (one per letter and size rather than one per
    // fraction of a pixel) and shapes no text. Smoothed in grey, as the tab strip draws its
    // captions into its picture, whatever the desktop's subpixel order: one font for both, so
    // that its glyphs are made once, and the same glyphs wherever a caption is drawn.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping |
                                               QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QColor systemColor(int index)
{
    return toQColor(GetSysColor(index).value_or(0)); // black for an index that does not exist
}

QColor separatorColor()
{
    return systemColor(COLOR_ACTIVEBORDER);
}

void useFormBackground(QWidget* form)
{
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, systemColor(COLOR_BTNFACE));
    form->setPalette(palette);
}

QString asSentence(const QString& reason)
{
    QString sentence = reason.trimmed();
    if (sentence.isEmpty())
        return sentence;
    sentence[0] = sentence[0].toUpper();
    if (!sentence.endsWith(QLatin1Char('.')))
        sentence += QLatin1Char('.');
    return sentence;
}

} // namespace morvane
