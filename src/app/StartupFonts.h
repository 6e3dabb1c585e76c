// Reading the desktop's font configuration ahead of the window.
#pragma once

#include <thread>

namespace morvane {

// The first text the window measures makes the font library read the desktop's whole font
// configuration (dozens of files and the font caches), the largest single step of start-up.
// That reading needs nothing of Qt, so a StartupFonts made at the start of the program does it
// on a thread of its own while the application object and the window's first parts are made.
// The window waits for it before its first text, so that it uses the configuration read here
// instead of reading a second one at the same time.
class StartupFonts
{
public:
    StartupFonts();
    ~StartupFonts(); // waits for the reading
    StartupFonts(const StartupFonts&) = delete;
    StartupFonts& operator=(const StartupFonts&) = delete;

    // Returns once the reading of the StartupFonts that exists, if any, has ended; at once when
    // there is none or it has ended. Called by the window before it measures its first text.
    static void waitForReading();

private:
    void wait();

    std::thread m_reader;
    // The one of the program; made and waited for on the thread that runs the window.
    static StartupFonts* s_current;
};

} // namespace morvane
