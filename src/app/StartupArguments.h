// The command line of `morvane`: an optional file to open, --help and --version. It is read
// twice: once before the application object exists, so that --help and --version work without
// a display, and once after Qt has taken out its own options (-platform, -style, ...).
#pragma once

#include <QString>
#include <QStringList>

namespace morvane {

struct StartupArguments
{
    enum class Action
    {
        Run,          // show the window, opening `file` when it is not empty
        PrintHelp,    // print startupHelpText() and exit 0
        PrintVersion, // print startupVersionText() and exit 0
        UsageError    // print `error` and a hint to stderr and exit 2
    };
    Action action = Action::Run;
    QString file;
    QString error;
};

enum class UnknownOptions
{
    Ignore, // before Qt has seen the line: its options are still in it
    Refuse
};

// `arguments` without the program's name. "--" ends the options.
StartupArguments parseStartupArguments(const QStringList& arguments, UnknownOptions unknown);

QString startupHelpText();
QString startupVersionText(); // "morvane 1.1.0"

} // namespace morvane
