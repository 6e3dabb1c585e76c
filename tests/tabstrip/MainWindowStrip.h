// The main window's strip for tests and benchmarks: its stored layout on a control of the
// window's size (465 x 447), drawn once the way the window's first resize draws it.
#pragma once

#include "platform/PropertyStore.h"
#include "tabstrip/StoredLayouts.h"
#include "tabstrip/xpBrennTab.h"

#include <stdexcept>

namespace morvane::testing_support {

inline PropertyStore mainWindowLayout()
{
    QString error;
    auto store = PropertyStore::loadFromFile(StoredLayouts::frmMainTabs(), &error);
    if (!store) {
        throw std::runtime_error("main window strip layout: " + error.toStdString());
    }
    return *store;
}

inline void loadMainWindowStrip(xpBrennTab& strip)
{
    strip.ReadProperties(mainWindowLayout());
    strip.resize(465, 447);
    strip.Resize(); // also when the size did not change
}

// The main window's layout as it stood with its first two tabs only ("MAIN STATS", "LEARNABLE
// TMs/HMs"): the strip of the drawing and input tests, whose pixel and hit positions were
// measured on it (the tabs past the second change none of what they check).
inline void loadTwoTabStrip(xpBrennTab& strip)
{
    PropertyStore layout = mainWindowLayout();
    layout.WriteProperty(QStringLiteral("NumberOfTabs"), 2);
    strip.ReadProperties(layout);
    strip.resize(465, 447);
    strip.Resize();
}

} // namespace morvane::testing_support
