// Texts as the tab strip draws them: reduced to the characters of the Windows-1252 code page,
// every other character becoming that code page's replacement character "?".
#pragma once

#include <QString>

namespace morvane {

// One "?" per character that the code page lacks (a surrogate pair is one character).
QString ToAnsiText(const QString& text);

} // namespace morvane
