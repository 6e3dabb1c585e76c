#include "LayoutFile.h"

#include "tabstrip/xpBrennTab.h"

namespace morvane::LayoutFile {

PropertyStore settingsOf(const xpBrennTab& strip)
{
    // A fresh store: entries of tabs deleted since the file was read must not linger in it.
    PropertyStore store;
    strip.WriteProperties(store);
    return store;
}

void restore(xpBrennTab& strip, const PropertyStore& settings)
{
    strip.ReadProperties(settings);
    // Loading leaves the tabs for the next redraw, which a resize brings.
    strip.Resize();
}

} // namespace morvane::LayoutFile
