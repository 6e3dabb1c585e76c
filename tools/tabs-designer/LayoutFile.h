// Layout files of the designer: the stored settings of one tab strip, in the property store
// format the main window's own layout uses. PropertyStore reads and writes the files.
#pragma once

#include "platform/PropertyStore.h"

namespace morvane {

class xpBrennTab;

namespace LayoutFile {

// The strip's settings as its WriteProperties stores them, in a store of their own.
PropertyStore settingsOf(const xpBrennTab& strip);

// Gives the strip the settings (from a file, or taken with settingsOf) through ReadProperties
// and draws them.
void restore(xpBrennTab& strip, const PropertyStore& settings);

} // namespace LayoutFile
} // namespace morvane
