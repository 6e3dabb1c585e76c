/*
 * Splits a filter text into description/pattern pairs for Qt and reduces an extension text to a
 * bare suffix.
 */
#include "DialogFilter.h"

namespace morvane {

QStringList toNameFilters(const QString& filterText)
{
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // "A|*.a;*.b|B" gives "A (*.a *.b)"; the unpaired "B" fails the i + 1 test.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        // Patterns that were only blanks are empty after trimming and would leave stray spaces in
        // the filter.
        patterns.removeAll(QString());
        if (description.isEmpty() && patterns.isEmpty())
            break; // "||" is the end of the list for the system dialogs too
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

QString toDefaultSuffix(const QString& extension)
{
    QString suffix = extension.trimmed();
    // Qt adds the dot itself.
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return {};
    return suffix;
}

} // namespace morvane
