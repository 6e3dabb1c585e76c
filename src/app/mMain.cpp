#include "mMain.h"

#include "frmMain.h"

#include <QApplication>
#include <QScreen>

namespace morvane::mMain {

namespace {

void centreOnScreen(QWidget& window)
{
    window.adjustSize();
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace

std::unique_ptr<frmMain> Main()
{
    // The platform the program was first written for needs its common controls initialised,
    // with the visual styles, before the first window is created. Qt needs no such step: every
    // platform's default style is already its themed one, so there is no failure to ignore.
    auto window = std::make_unique<frmMain>();
    centreOnScreen(*window);
    window->show();
    return window;
}

} // namespace morvane::mMain
