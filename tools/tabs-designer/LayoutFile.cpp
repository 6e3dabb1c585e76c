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

bool load(xpBrennTab& strip, const QString& path, QString* error)
{
    const auto store = PropertyStore::loadFromFile(path, error);
    if (!store) {
        return false;
    }
    restore(strip, *store);
    return true;
}

void restore(xpBrennTab& strip, const PropertyStore& settings)
{
    strip.ReadProperties(settings);
    // Loading leaves the tabs for the next redraw, which a resize brings.
    strip.Resize();
}

bool save(const xpBrennTab& strip, const QString& path, QString* error)
{
    return settingsOf(strip).saveToFile(path, error);
}

} // namespace morvane::LayoutFile
