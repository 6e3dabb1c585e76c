// morvane-cli with the files beside the species file: --evolutions, --moves and --text on the
// commands, each checked by its content and member count, and check's account of every
// companion found in an image or an extracted tree.
#include "ArchiveKindFixtures.h"
#include "EvolutionFixture.h"
#include "ExtractedTreeBuilder.h"
#include "GameImages.h"
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"
#include "TextBankBuilder.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::contains;
using test::runCli;

// Each row runs check and show with the same option, so a file that check accepts or refuses must
// get the same status from show. Besides the right files, the rows give a file of the wrong kind
// and one of the right kind from another game.
TEST(CliCompanions, EachFileGivenIsCheckedByContentAndMemberCount)
{
    test::TempDir dir;
    const Game& diamond = game(GameId::Diamond);
    const Game& platinum = game(GameId::Platinum);
    const fs::path lone = dir.path() / "personal.narc";
    test::writeBytes(lone, cli::sampleArchive(diamond));
    const auto put = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        test::writeBytes(dir.path() / name, bytes);
        return (dir.path() / name).string();
    };
    const std::string evolutions = put("evo.narc", test::evolutionArchive(diamond));
    const std::string moves = put("wotbl.narc", test::levelUpArchive(diamond));
    const std::string platinumEvolutions = put("pl_evo.narc", test::evolutionArchive(platinum));
    const std::string text = put("msg.narc", test::GameText(diamond).archive());
    const struct
    {
        // The first entry is the option and the second its path; the label and the expected
        // messages below are built from these two positions.
        std::vector<std::string> options;
        int status;
        const char* said; // in check's output, or in the refusal
    } cases[] = {
        {{"--evolutions", evolutions}, 0, "evolutions: "},
        {{"--moves", moves}, 0, "level-up moves: "},
        {{"--text", text}, 0, "text: "},
        {{"--evolutions", moves}, 1, "This is a level-up move file, not an evolution file."},
        {{"--moves", evolutions}, 1, "This is an evolution file, not a level-up move file."},
        {{"--evolutions", platinumEvolutions}, 1, "holds 508 members, but Diamond's holds 501."},
        {{"--evolutions", lone.string()}, 1, "This is a species file, not an evolution file."},
    };
    for (const auto& c : cases) {
        const std::string label = c.options[0] + " " + c.options[1];
        // The option goes in after the command's own arguments, so one row serves both commands:
        // check with the file alone and show with the species number 1 as well.
        const auto with = [&](std::vector<std::string> args) {
            args.insert(args.end(), c.options.begin(), c.options.end());
            return runCli(args, dir.path());
        };
        const test::CliRun check = with({"check", lone.string()});
        const test::CliRun show = with({"show", lone.string(), "1"});
        EXPECT_EQ(check.status, c.status) << label << ": " << check.err;
        EXPECT_EQ(show.status, c.status) << label << ": " << show.err;
        if (c.status == 0) {
            // The path has to come back exactly as it was given, with the comma after it showing
            // that more of the account follows on the same line.
            EXPECT_TRUE(contains(check.out, std::string(c.said) + c.options[1] + ", "))
                << check.out;
            // The leading space matters: a word such as "unsound" would not match.
            EXPECT_TRUE(contains(check.out, " sound")) << check.out;
        } else {
            // The reason is looked for in check's error. In show's error it is the option with its
            // path, so that a user who gave several files can tell which one was refused.
            EXPECT_TRUE(contains(check.err, c.said)) << label << ": " << check.err;
            EXPECT_TRUE(contains(show.err, c.options[0] + " " + c.options[1])) << show.err;
        }
    }
}

TEST(CliCompanions, CheckListsEachCompanionOfAnImageWithItsState)
{
    test::TempDir dir;
    const Game& g = game(GameId::Platinum);
    const fs::path image = dir.path() / "game.nds";
    std::vector<std::uint8_t> damaged = test::levelUpArchive(g);
    // Overwriting the first byte spoils the signature at the head of the archive but leaves its
    // length alone, so the image itself can still be built and read around it.
    damaged[0] = 'X';
    // The evolutions are intact, the moves are damaged and no text file is added, which gives one
    // companion for each of the three states.
    test::gameImage(g)
        .file(std::string(g.evolutionPath), test::evolutionArchive(g))
        .file(std::string(g.levelUpPath), damaged)
        .write(image);
    const test::CliRun check = runCli({"check", image.string()}, dir.path());
    // A companion found in the image that is damaged or absent is reported without failing the
    // check. This differs from a file named with an option, where a bad one gives status 1.
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(contains(
        check.out, "  evolutions: poketool/personal/evo.narc in the image, 508 members, sound\n"))
        << check.out;
    // The expected text stops before the end of the line, so anything check adds after "damaged."
    // is left open.
    EXPECT_TRUE(contains(check.out, "  level-up moves: poketool/personal/wotbl.narc in the image, "
                                    "not usable: The level-up moves file "
                                    "poketool/personal/wotbl.narc in the image is damaged."))
        << check.out;
    EXPECT_TRUE(contains(check.out, "  text: none (The image has no file msgdata/pl_msg.narc."))
        << check.out;
    // The species are still there to read.
    EXPECT_EQ(runCli({"show", image.string(), "1"}, dir.path()).status, 0);
}

TEST(CliCompanions, AnExtractedTreeSaysWhatItFound)
{
    test::TempDir dir;
    const Game& g = game(GameId::SoulSilver);
    test::writeExtractedTree(g, dir.path() / "data");
    // The command gets the path of the species file itself, not the folder, so the companions have
    // to be found from where that file lies in the tree.
    const fs::path species = dir.path() / "data" / g.speciesPath;
    const test::CliRun check = runCli({"check", species.string()}, dir.path());
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(contains(check.out, "SoulSilver species archive, 508 records, with evolutions, "
                                    "level-up moves and text from data/\n"))
        << check.out;
    EXPECT_TRUE(contains(check.out, "  evolutions: a/0/3/4 in data/, 508 members, sound\n"))
        << check.out;
    // The count is left out here, unlike for the evolutions, so this line checks just that the
    // text was found and where.
    EXPECT_TRUE(contains(check.out, "  text: a/0/2/7 in data/, ")) << check.out;
}

} // namespace
} // namespace morvane
