// The "|"-separated filter texts of the file dialogs ("description|pattern|description|pattern"),
// turned into the name filters QFileDialog understands.
#pragma once

#include <QString>
#include <QStringList>

namespace morvane {

// One Qt name filter per description/pattern pair, e.g. "personal.narc (personal.narc)";
// patterns separated by ";" become space-separated. A trailing description without a pattern
// ends the list, as it does for the system dialogs.
QStringList toNameFilters(const QString& filterText);

// The default suffix QFileDialog should append, from an extension text such as ".gpl" or "gpl".
// A wildcard text ("*.*") names no extension at all and gives an empty suffix.
QString toDefaultSuffix(const QString& extension);

} // namespace morvane
