#include "mMain.h"

#include "frmMain.h"

#include <QApplication>
#include <QScreen>

namespace morvane::mMain {

namespace {

// Centred on its screen; where the screen is too small, scrolled and placed at its top left.
void placeOnScreen(frmMain& window)
{
    if (const QScreen* screen = window.screen())
        window.fitIntoScreen(screen->availableGeometry());
}

} // namespace

std::unique_ptr<frmMain> Main()
{
    // The platform the program was first written for needs its common controls initialised,
    // with the visual styles, before the first window is created. Qt needs no such step: every
    // platform's default style is already its themed one, so there is no failure to ignore.
    auto window = std::make_unique<frmMain>();
    placeOnScreen(*window);
    window->show();
    // Where the window system has put a frame around it by now, the frame must fit as well.
    placeOnScreen(*window);
    return window;
}

} // namespace morvane::mMain
