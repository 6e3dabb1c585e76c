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
    // Smoothed, as the tab strip draws its captions: one font for both, so that its glyphs are
    // made once.
    font.setStyleStrategy(QFont::PreferAntialias);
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
