// The executable: one application object, the main window, the event loop.
#include "AppVersion.h"
#include "frmMain.h"
#include "mMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setApplicationVersion(morvane::versionText());
    const auto window = morvane::mMain::Main();
    return QApplication::exec();
}
