// Layout files of the designer: the stored settings of one tab strip, in the property store
// format the main window's own layout uses.
#pragma once

#include "platform/PropertyStore.h"

#include <QString>

namespace morvane {

class xpBrennTab;

namespace LayoutFile {

// The strip's settings as its WriteProperties stores them, in a store of their own.
PropertyStore settingsOf(const xpBrennTab& strip);

// Reads the file (or Qt resource, ":/…") into the strip through ReadProperties and draws the
// loaded tabs. False, with the reason in `error`, when the file cannot be read as a layout; the
// strip is then untouched.
bool load(xpBrennTab& strip, const QString& path, QString* error = nullptr);

// Restores settings taken with settingsOf and draws them.
void restore(xpBrennTab& strip, const PropertyStore& settings);

// Writes the strip's settings to the file, replacing it only once all of it is written.
bool save(const xpBrennTab& strip, const QString& path, QString* error = nullptr);

} // namespace LayoutFile
} // namespace morvane
