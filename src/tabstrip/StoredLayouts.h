// The stored tab strip settings of the program's windows, compiled in as Qt resources.
#pragma once

#include <QString>

namespace morvane::StoredLayouts {

// The main window's strip `xpTabs`: two tabs, "MAIN STATS" and "LEARNABLE TMs/HMs".
QString frmMainTabs();

} // namespace morvane::StoredLayouts
