// Start-up work done on threads of their own, ahead of the window.
#pragma once

#include <latch>
#include <semaphore>
#include <thread>

namespace morvane {

// Start-up work that takes long and needs nothing of the window is done on threads of its own
// by a StartupWarmUp made at the start of the program, while the main thread makes the
// application object and the window's first parts:
//  - the desktop's font configuration (dozens of files and the font caches), which the first
//    text the window measures would otherwise read: from the start, as it needs nothing of Qt;
//    then, once the application object is made, Qt's list of the desktop's fonts and the
//    fallback faces of the window's font and of the application's, which Qt keeps once for
//    the whole process (the font engines themselves belong to the thread that made them, so
//    the window still makes its own);
//  - Qt's image-format plugins, which the style loads for its first icon (the menu bar's):
//    once the application object is made, as finding them needs it.
// The window waits for the fonts before its first text, so that it uses what was read here
// instead of reading it a second time at the same time. Everything is waited for before the
// application object goes.
class StartupWarmUp
{
public:
    StartupWarmUp();  // starts reading the font configuration
    ~StartupWarmUp(); // waits for both
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Starts loading the image-format plugins and lets the font work go on past the
    // configuration; called once the QApplication exists. From then on the threads use Qt:
    // wait() must be called before the QApplication goes (the destructor is too late when the
    // application object is destroyed first).
    void applicationMade();
    // Returns once both have ended. The font work ends with the configuration when the
    // application was not made.
    void wait();

    // Returns once the fonts of the StartupWarmUp that exists, if any, are ready; at once when
    // there is none or they are. Called by the window before it measures its first text.
    static void waitForFonts();

private:
    // Tells the font thread whether the application exists, once.
    void tellFontWork(bool applicationMade);

    std::binary_semaphore m_told{0};
    bool m_applicationMade = false; // read by the font thread after m_told
    bool m_toldFontWork = false;
    // Counted down once the fonts are ready; the thread's own end (letting its font engines
    // go) does not hold the window up.
    std::latch m_fontsReady{1};
    std::thread m_fonts;
    std::thread m_plugins;
    // The one of the program; made and waited for on the thread that runs the window.
    static StartupWarmUp* s_current;
};

} // namespace morvane
