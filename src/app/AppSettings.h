// The program's settings file: the user's own, or one given by path (the tests give each
// window its own).
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace morvane {

// `settingsFile` empty: the program's own settings of the user.
std::unique_ptr<QSettings> openSettings(const QString& settingsFile);

} // namespace morvane
