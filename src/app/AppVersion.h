// The program's version: what the About box shows and the application reports.
#pragma once

#include <QString>

namespace morvane {

inline constexpr int kVersionMajor = MORVANE_VERSION_MAJOR;
inline constexpr int kVersionMinor = MORVANE_VERSION_MINOR;

// "1.1": the numbers as plain integers, the minor one unpadded.
inline QString versionText()
{
    return QString::number(kVersionMajor) + QLatin1Char('.') + QString::number(kVersionMinor);
}

} // namespace morvane
