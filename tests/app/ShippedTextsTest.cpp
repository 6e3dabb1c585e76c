// The texts the program ships (the installed README.txt, the manual pages, --help, the
// window's information line) tell of the program as it is: every game it edits, and every
// command of morvane-cli with its options.
#include "Cli.h"
#include "CommandLine.h"
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "app/StartupArguments.h"
#include "data/Games.h"

#include <QLabel>
#include <fstream>
#include <sstream>

namespace morvane::test {
namespace {

std::string sourceFile(const char* path)
{
    std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A manual page's source as its reader sees the words: "make\-sample" is "make-sample".
std::string unescaped(std::string roff)
{
    for (std::size_t at = roff.find("\\-"); at != std::string::npos; at = roff.find("\\-", at))
        roff.erase(at, 1);
    return roff;
}

struct ShippedText
{
    const char* what;
    std::string text;
    bool namesCommands; // every command of morvane-cli, and (manual page) every option
};

std::vector<ShippedText> shippedTexts()
{
    return {
        {"README.txt", sourceFile("packaging/README.txt"), true},
        {"morvane(1)", unescaped(sourceFile("packaging/man/morvane.1")), false},
        {"morvane-cli(1)", unescaped(cli::manualPage(cli::commands(), "1.0", "December 2026")),
         true},
        {"morvane --help", startupHelpText().toStdString(), false},
        {"README.md", sourceFile("README.md"), true},
    };
}

TEST(ShippedTextsTest, EveryTextNamesEveryGameAndCommand)
{
    for (const ShippedText& shipped : shippedTexts()) {
        SCOPED_TRACE(shipped.what);
        ASSERT_FALSE(shipped.text.empty());
        for (const Game& game : allGames())
            EXPECT_NE(shipped.text.find(game.name), std::string::npos) << game.name;
        EXPECT_EQ(shipped.text.find("mon Diamond and Pearl"), std::string::npos)
            << "the old program's words";
        if (!shipped.namesCommands)
            continue;
        for (const cli::Command& command : cli::commands())
            EXPECT_NE(shipped.text.find(command.name), std::string::npos) << command.name;
        for (const char* option : {"--game", "--backup", "--backup-dir", "--backup-new"})
            EXPECT_NE(shipped.text.find(option), std::string::npos) << option;
    }
}

TEST(ShippedTextsTest, TheManualPagesTellOfImagesSelectionsAndTheTable)
{
    const std::string window = unescaped(sourceFile("packaging/man/morvane.1"));
    for (const char* told : {".nds", "Species Table", "Back Up Now", "type:rock"})
        EXPECT_NE(window.find(told), std::string::npos) << told;
    const std::string cli = unescaped(cli::manualPage(cli::commands(), "1.0", "December 2026"));
    for (const char* told : {"cartridge image", "dex:1-151", "--where", "--tm-columns", "-o OUT"})
        EXPECT_NE(cli.find(told), std::string::npos) << told;
}

using ShippedWindowTextsTest = WindowTest;

TEST_F(ShippedWindowTextsTest, TheInformationLineNamesTheGamesGeneration)
{
    const QString info = window->picMain->lblInfo->text();
    EXPECT_TRUE(info.contains(QStringLiteral("Generation IV"))) << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("Diamond and Pearl")));
    // The line keeps the room it has: nothing of it is cut off.
    const QLabel* label = window->picMain->lblInfo;
    for (const QString& line : info.split(QLatin1Char('\n')))
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width())
            << line.toStdString();
}

} // namespace
} // namespace morvane::test
