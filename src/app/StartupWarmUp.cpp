#include "StartupWarmUp.h"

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
// the readings.
StartupWarmUp::StartupWarmUp() : m_fonts([] { FcInit(); })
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
}

void StartupWarmUp::wait()
{
    join(m_fonts);
    join(m_plugins);
}

void StartupWarmUp::waitForFonts()
{
    if (s_current != nullptr)
        join(s_current->m_fonts);
}

} // namespace morvane
