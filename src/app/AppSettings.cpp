/*
 * Picks the settings store: the user's native one for an empty path, an INI file otherwise.
 */
#include "AppSettings.h"

namespace morvane {

std::unique_ptr<QSettings> openSettings(const QString& settingsFile)
{
    return settingsFile.isEmpty()
               ? std::make_unique<QSettings>(QStringLiteral("Morvane"), QStringLiteral("Morvane"))
               : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
}

} // namespace morvane
