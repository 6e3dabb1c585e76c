#include "StartupWarmUp.h"

#include "FormStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <fontconfig/fontconfig.h>

namespace morvane {

namespace {

void join(std::thread& thread)
{
    if (thread.joinable())
        thread.join();
}

} // namespace

StartupWarmUp* StartupWarmUp::s_current = nullptr;

// The font library keeps the configuration it reads for the whole process (Qt's font database
// asks it for the same one); reading it on two threads at once is safe, and only wastes one of
// the readings. Measuring a font here makes Qt list the desktop's fonts and find the font's
// fallback faces, both kept for the whole process; the engine made for it stays this thread's
// and goes with it.
StartupWarmUp::StartupWarmUp()
    : m_fonts([this] {
          FcInit();
          m_told.acquire();
          if (m_applicationMade) {
              QFontMetrics(verdana(kWindowFontSize)).height();
              // What a text box lays out first, before it takes the window's font. The first
              // call of the application font reads it from the desktop's theme, which the
              // application object has read; Qt guards it with a lock of its own.
              QFontMetrics(QGuiApplication::font()).height();
          }
          m_fontsReady.count_down();
      })
{
    s_current = this;
}

StartupWarmUp::~StartupWarmUp()
{
    wait();
    if (s_current == this)
        s_current = nullptr;
}

// Listing the formats loads every image-format plugin, once for the whole process; Qt hands
// the plugins to the main thread, and loading them from two threads at once only makes one
// wait for the other.
void StartupWarmUp::applicationMade()
{
    if (!m_plugins.joinable())
        m_plugins = std::thread([] { QImageReader::supportedImageFormats(); });
    tellFontWork(true);
}

void StartupWarmUp::tellFontWork(bool applicationMade)
{
    if (m_toldFontWork)
        return;
    m_toldFontWork = true;
    m_applicationMade = applicationMade;
    m_told.release();
}

void StartupWarmUp::wait()
{
    tellFontWork(false);
    join(m_fonts);
    join(m_plugins);
}

void StartupWarmUp::waitForFonts()
{
    if (s_current != nullptr) {
        s_current->tellFontWork(false); // nothing more to wait for without the application
        s_current->m_fontsReady.wait();
    }
}

} // namespace morvane
