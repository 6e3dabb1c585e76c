// Start-up work done on threads of their own, ahead of the window.
#pragma once

#include <thread>

namespace morvane {

// Two steps of start-up take long and need nothing of the window, so a StartupWarmUp made at
// the start of the program does them on threads of their own while the main thread makes the
// application object and the window's first parts:
//  - the desktop's font configuration (dozens of files and the font caches), which the first
//    text the window measures would otherwise read: from the start, as it needs nothing of Qt;
//  - Qt's image-format plugins, which the style loads for its first icon (the menu bar's):
//    once the application object is made, as finding them needs it.
// The window waits for the font configuration before its first text, so that it uses the one
// read here instead of reading a second one at the same time. Everything is waited for before
// the application object goes.
class StartupWarmUp
{
public:
    StartupWarmUp();  // starts reading the font configuration
    ~StartupWarmUp(); // waits for both
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Starts loading the image-format plugins; called once the QApplication exists.
    void applicationMade();
    // Returns once both have ended.
    void wait();

    // Returns once the font configuration of the StartupWarmUp that exists, if any, has been
    // read; at once when there is none or it has been. Called by the window before it measures
    // its first text.
    static void waitForFonts();

private:
    std::thread m_fonts;
    std::thread m_plugins;
    // The one of the program; made and waited for on the thread that runs the window.
    static StartupWarmUp* s_current;
};

} // namespace morvane
