// Program start: shows the main window, centred on its screen.
#pragma once

#include <memory>

namespace morvane {

class frmMain;

namespace mMain {

// Shows the main window, not modal, and hands it to the caller, who runs the event loop for
// as long as the window exists. Needs a QApplication.
std::unique_ptr<frmMain> Main();

} // namespace mMain
} // namespace morvane
