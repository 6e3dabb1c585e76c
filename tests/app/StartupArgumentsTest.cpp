// The command line of `morvane`, read before and after Qt has taken out its own options.
#include "app/StartupArguments.h"

#include "app/AppVersion.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using Action = StartupArguments::Action;

QStringList words(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* word : list)
        result.push_back(QString::fromUtf8(word));
    return result;
}

TEST(StartupArgumentsTest, ActionsAndFile)
{
    const struct
    {
        QStringList arguments;
        UnknownOptions unknown;
        Action action;
        const char* file;
    } cases[] = {
        {{}, UnknownOptions::Refuse, Action::Run, ""},
        {words({"personal.narc"}), UnknownOptions::Refuse, Action::Run, "personal.narc"},
        {words({"--help"}), UnknownOptions::Refuse, Action::PrintHelp, ""},
        {words({"-h", "x"}), UnknownOptions::Refuse, Action::PrintHelp, ""},
        {words({"x", "--version"}), UnknownOptions::Refuse, Action::PrintVersion, ""},
        {words({"-v"}), UnknownOptions::Refuse, Action::PrintVersion, ""},
        // Help wins over what the line holds besides, even an unknown option.
        {words({"--bogus", "--help"}), UnknownOptions::Refuse, Action::PrintHelp, ""},
        // After "--" everything is a file, and "-" alone is one too.
        {words({"--", "--help"}), UnknownOptions::Refuse, Action::Run, "--help"},
        {words({"-"}), UnknownOptions::Refuse, Action::Run, "-"},
        {words({"--bogus"}), UnknownOptions::Refuse, Action::UsageError, ""},
        {words({"a", "b"}), UnknownOptions::Refuse, Action::UsageError, ""},
        // Before Qt has seen the line its options are still there: left for it.
        {words({"-platform", "offscreen", "--bogus"}), UnknownOptions::Ignore, Action::Run,
         "offscreen"},
        {words({"-style", "fusion", "-v"}), UnknownOptions::Ignore, Action::PrintVersion, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const StartupArguments parsed = parseStartupArguments(c.arguments, c.unknown);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.file, QString::fromUtf8(c.file));
        EXPECT_EQ(parsed.error.isEmpty(), c.action != Action::UsageError);
    }
}

TEST(StartupArgumentsTest, UsageErrorsNameTheFault)
{
    EXPECT_EQ(parseStartupArguments(words({"-x", "--y"}), UnknownOptions::Refuse).error,
              QStringLiteral("unknown option \"-x\""));
    EXPECT_EQ(parseStartupArguments(words({"a", "b", "c"}), UnknownOptions::Refuse).error,
              QStringLiteral("one FILE at most, not 3"));
}

TEST(StartupArgumentsTest, HelpAndVersionTexts)
{
    EXPECT_TRUE(
        startupHelpText().startsWith(QStringLiteral("Usage: morvane [OPTION]... [FILE]\n")));
    EXPECT_TRUE(startupHelpText().contains(QStringLiteral("--version")));
    // The About box's version, with the patch number.
    EXPECT_TRUE(startupVersionText().startsWith(QStringLiteral("morvane ") + versionText() +
                                                QLatin1Char('.')))
        << startupVersionText().toStdString();
}

} // namespace
} // namespace morvane
