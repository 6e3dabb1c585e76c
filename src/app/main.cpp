// The executable: reads its command line, then one application object, the main window and the
// event loop. --help and --version are answered before anything needs a display.
#include "AppVersion.h"
#include "StartupArguments.h"
#include "StartupWarmUp.h"
#include "frmMain.h"
#include "mMain.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <QScopeGuard>
#include <cstdio>

namespace {

int finish(const QString& text, std::FILE* stream, int status)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

// Whatever the line asks for besides running the window; -1 when it asks for the window.
int answered(const morvane::StartupArguments& arguments)
{
    using Action = morvane::StartupArguments::Action;
    switch (arguments.action) {
    case Action::PrintHelp:
        return finish(morvane::startupHelpText(), stdout, 0);
    case Action::PrintVersion:
        return finish(morvane::startupVersionText() + QLatin1Char('\n'), stdout, 0);
    case Action::UsageError:
        return finish(QStringLiteral("morvane: %1\nTry 'morvane --help'.\n").arg(arguments.error),
                      stderr, 2);
    case Action::Run:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw.push_back(QString::fromLocal8Bit(argv[i]));
    if (const int status = answered(parseStartupArguments(raw, morvane::UnknownOptions::Ignore));
        status >= 0)
        return status;

    // Work for the window done on threads of their own while the application object and the
    // window's first parts are made; waited for before the application object goes, on every
    // way out.
    morvane::StartupWarmUp warmUp;
    QApplication app(argc, argv);
    warmUp.applicationMade();
    const auto waited = qScopeGuard([&warmUp] { warmUp.wait(); });
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setApplicationVersion(morvane::versionText());
    // The installed desktop entry and icon, so that the desktop shows the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morvane.Morvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.morvane.Morvane")));
    const auto arguments =
        parseStartupArguments(QApplication::arguments().mid(1), morvane::UnknownOptions::Refuse);
    if (const int status = answered(arguments); status >= 0)
        return status;

    const auto window = morvane::mMain::Main();
    if (!arguments.file.isEmpty()) {
        // Once the event loop runs, so that a message about the file shows over the window.
        QMetaObject::invokeMethod(
            window.get(), [&window, file = arguments.file] { window->openPath(file); },
            Qt::QueuedConnection);
    }
    return QApplication::exec();
}
