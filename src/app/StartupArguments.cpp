/*
 * Turns the command line into one action and at most one file, and supplies the help and version
 * texts. The parser prints nothing; it only fills in a result. Usage errors are settled after the
 * loop, so a help or version option wins even over a mistake before it.
 */
#include "StartupArguments.h"

namespace morvane {

StartupArguments parseStartupArguments(const QStringList& arguments, UnknownOptions unknown)
{
    StartupArguments result;
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // A lone "-" has size 1 and counts as a file, as does everything after "--".
        const bool isOption =
            !optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        if (!isOption) {
            files.push_back(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            return {StartupArguments::Action::PrintHelp, {}, {}};
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            return {StartupArguments::Action::PrintVersion, {}, {}};
        } else if (unknown == UnknownOptions::Refuse && result.error.isEmpty()) {
            result.error = QStringLiteral("unknown option \"%1\"").arg(argument);
        }
    }
    // An unknown option is reported ahead of surplus files. Two files give "one FILE at most, not
    // 2"; when unknown options are not refused, the first file is taken and the rest are ignored.
    if (result.error.isEmpty() && files.size() > 1 && unknown == UnknownOptions::Refuse)
        result.error = QStringLiteral("one FILE at most, not %1").arg(files.size());
    if (!result.error.isEmpty()) {
        result.action = StartupArguments::Action::UsageError;
        return result;
    }
    if (!files.isEmpty())
        result.file = files.front();
    return result;
}

QString startupHelpText()
{
    return QStringLiteral(
        "Usage: morvane [OPTION]... [FILE]\n"
        "Edits the species data of Pok\u00e9mon Diamond, Pearl, Platinum, HeartGold and\n"
        "SoulSilver: the records of a species file (personal.narc) or of a cartridge image\n"
        "(.nds), in place.\n"
        "\n"
        "  FILE           the species file or image to open, as File > Open NARC does\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "\n"
        "Qt's own options, such as -platform NAME or -style NAME, are taken as well.\n");
}

QString startupVersionText()
{
    // The macro must be a string literal, since it is joined to the prefix at compile time.
    return QStringLiteral("morvane " MORVANE_VERSION_TEXT);
}

} // namespace morvane
