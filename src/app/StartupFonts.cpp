#include "StartupFonts.h"

#include <fontconfig/fontconfig.h>

namespace morvane {

StartupFonts* StartupFonts::s_current = nullptr;

// The font library keeps the configuration it reads for the whole process (Qt's font database
// asks it for the same one); reading it on two threads at once is safe, and only wastes one of
// the readings.
StartupFonts::StartupFonts() : m_reader([] { FcInit(); })
{
    s_current = this;
}

StartupFonts::~StartupFonts()
{
    wait();
    if (s_current == this)
        s_current = nullptr;
}

void StartupFonts::waitForReading()
{
    if (s_current != nullptr)
        s_current->wait();
}

void StartupFonts::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace morvane
