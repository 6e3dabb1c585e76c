// morvane-cli's command line: the commands and their options, the usage errors (exit status 2,
// one line, nothing done) and the help each command prints.
#include "EditorTestSupport.h"
#include "RunCli.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::linesOf;
using test::runCli;

// Gives each test its own scratch folder with a personal.narc whose record 1 is filled in, and
// keeps the file's bytes so that a test can prove nothing was written or put the file back. The
// commands run against that folder and name the file by its relative path.
class CliCommandLine : public ::testing::Test
{
protected:
    CliCommandLine() : file(dir.path() / "personal.narc")
    {
        test::writeNarc(file, {{1, test::bulbasaurRecord()}});
        before = test::readAll(file);
    }

    // Must stay declared before file: members are initialised in declaration order, and file's
    // path is built from this folder.
    test::TempDir dir;
    std::filesystem::path file;
    std::vector<std::uint8_t> before;
};

TEST_F(CliCommandLine, UsageErrorsExitTwoWithOneLineAndDoNothing)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string errPart;
    };
    // The personal.narc named here exists, so a missing file can't be what makes a case fail. The
    // -o and --output pair shows that both spellings count as one option, and the last case that a
    // near miss of a command's name is not run as that command.
    const std::vector<Case> cases = {
        {{"set", "personal.narc", "0", "hp=1", "--frob"}, "unknown option \"--frob\""},
        {{"set", "personal.narc", "0", "hp=1", "--json"}, "\"set\" takes no option --json"},
        {{"set", "personal.narc", "0", "hp=1", "--force=1"}, "--force takes no value"},
        {{"set", "personal.narc", "0", "hp=1", "--format"}, "takes no option --format"},
        {{"set", "personal.narc", "0", "hp=1", "-x"}, "unknown option \"-x\""},
        {{"import", "personal.narc"}, "\"import\" takes FILE IN"},
        {{"export", "personal.narc", "--output"}, "--output needs a value"},
        {{"set", "--game", "diamond", "--game", "pearl", "personal.narc", "0", "hp=1"},
         "--game was given more than once; give it once"},
        {{"export", "personal.narc", "-o", "a.json", "--output", "b.json"},
         "--output was given more than once"},
        {{"export", "personal.narc", "--format=yaml"}, "json or csv, not \"yaml\""},
        {{"show", "personal.narc", "0", "--tm-columns"}, "takes no option --tm-columns"},
        {{"make-sample"}, "\"make-sample\" takes FILE"},
        {{"help", "frobnicate"}, "unknown command \"frobnicate\""},
        {{"make-samples", "new.narc"}, "unknown command \"make-samples\""},
    };
    for (const Case& c : cases) {
        const auto run = runCli(c.args, dir.path());
        EXPECT_EQ(run.status, 2) << c.args[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // A usage error must not drag the whole usage text along with it.
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // The exit status alone would not show a write made before the error was noticed.
        EXPECT_EQ(test::readAll(file), before);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.narc"));
    }
}

TEST_F(CliCommandLine, OptionsStandAnywhereAfterTheCommandWord)
{
    // The first list spells out its type because the loop deduces the element type from it; the
    // bare braces after it can't supply one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", "--force", "personal.narc", "0", "hp=7"},
          {"set", "personal.narc", "--force", "0", "hp=7"},
          {"set", "personal.narc", "0", "hp=7", "--force"}}) {
        // Puts the old bytes back, so the 7 found below was written by this run and not by the one
        // before.
        test::writeBytes(file, before);
        const auto run = runCli(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        // Species position 0 is stored in record 1, and hp is that record's first byte.
        EXPECT_EQ(test::readRecord(file, 1)[0], 7);
    }
    // After "--" everything is an operand, even what looks like an option.
    const auto run = runCli({"show", "personal.narc", "--", "--json"}, dir.path());
    // Status 1 and not 2: the line itself was valid, and "--json" was then looked up as a species
    // and not found.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no species \"--json\""), std::string::npos) << run.err;
}

TEST_F(CliCommandLine, EveryCommandOfTheUsageHasItsOwnHelp)
{
    const auto usage = runCli({"--help"}, dir.path());
    ASSERT_EQ(usage.status, 0);
    EXPECT_EQ(runCli({"help"}, dir.path()).out, usage.out);
    EXPECT_EQ(runCli({"-h"}, dir.path()).out, usage.out);
    std::vector<std::string> commands;
    for (const std::string& line : linesOf(usage.out)) {
        // Command lines are indented by exactly two spaces; deeper ones are continuations. For "
        // show FILE" the next space is at 6, so 6 - 2 = 4 characters from index 2 give "show".
        // With no space after the name, substr() stops at the end of the line.
        if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    // The order counts as well as the names, so a new command has to be entered here at its place
    // in the usage.
    EXPECT_EQ(commands,
              (std::vector<std::string>{"list", "show", "export", "set", "import", "diff", "check",
                                        "make-sample", "patch", "apply-patch", "help"}));
    for (const std::string& command : commands) {
        const auto help = runCli({command, "--help"}, dir.path());
        EXPECT_EQ(help.status, 0) << command;
        // rfind() with position 0 matches only at the start of the text, so this says the help
        // does not open with the usage line; the next check says the line does come later.
        EXPECT_EQ(help.out.rfind("usage: morvane-cli " + command, 0), std::string::npos)
            << "the summary comes first: " << help.out;
        EXPECT_NE(help.out.find("usage: morvane-cli " + command), std::string::npos) << help.out;
        EXPECT_EQ(runCli({"help", command}, dir.path()).out, help.out);
    }
    // A command's help lists its own options and no other command's.
    const auto exportHelp = runCli({"export", "personal.narc", "-h"}, dir.path()).out;
    // The -h came after an operand and still brought up the command's help.
    EXPECT_NE(exportHelp.find("--format"), std::string::npos) << exportHelp;
    EXPECT_NE(exportHelp.find("-o,--output"), std::string::npos) << exportHelp;
    EXPECT_EQ(exportHelp.find("--json"), std::string::npos) << exportHelp;
    // The texts that list the games are built from their descriptions.
    const auto showHelp = runCli({"show", "--help"}, dir.path()).out;
    EXPECT_NE(showHelp.find("the game of FILE: needed for a lone species file of 508 records, "
                            "which Platinum, HeartGold and SoulSilver share; must agree with an "
                            "image's game code"),
              std::string::npos)
        << showHelp;
    for (const char* text :
         {"FILE is a lone species file (personal.narc) or the cartridge image (.nds) of Diamond, "
          "Pearl, Platinum, HeartGold and SoulSilver;",
          "GAME is diamond, pearl, platinum, heartgold, soulsilver."}) {
        EXPECT_NE(usage.out.find(text), std::string::npos) << text;
    }
    // Help runs nothing: no sample is written.
    EXPECT_EQ(runCli({"make-sample", "new.narc", "--help"}, dir.path()).status, 0);
    // The line was complete enough to make the sample, so only --help held it back.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.narc"));
}

} // namespace
} // namespace morvane
