// The file trees extracted from each game's image: a lone species file finds its tree's root,
// game and companions by the game's paths; decoys are refused naming the file the game reads.
#include "ExtractedTree.h"

#include "ExtractedTreeBuilder.h"
#include "NarcFixture.h"
#include "SpeciesSource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Status = SourceResolution::Status;

// The candidates expected when a tree has no header.bin. File paths narrow the game down to its
// family only, so a Diamond tree gives both Diamond and Pearl, while Platinum stands alone.
std::vector<GameId> byPaths(const Game& g)
{
    switch (g.family) {
    case ListFamily::DiamondPearl:
        return {GameId::Diamond, GameId::Pearl};
    case ListFamily::Platinum:
        return {GameId::Platinum};
    case ListFamily::HeartGoldSoulSilver:
        return {GameId::HeartGold, GameId::SoulSilver};
    }
    // Reached only for a value outside the listed families. The empty list then matches no real
    // result, and the function still returns on every path.
    return {};
}

TEST(ExtractedTree, EachGamesTreeWithAndWithoutItsHeader)
{
    for (const Game& g : allGames()) {
        for (const bool header : {true, false}) {
            const std::string label =
                std::string(g.name) + (header ? " with header.bin" : " without header.bin");
            // A new folder for each pass, so the header.bin written in one pass cannot be found in
            // the next.
            test::TempDir dir;
            const fs::path root = dir.path() / "data";
            // The first flag writes header.bin and the second writes the companion files.
            test::writeExtractedTree(g, root, {header, true});
            const std::string file = (root / g.speciesPath).string();

            const SourceResolution resolved = resolveSource(file);
            // The source is filled in only when the status is Opened, so the test has to stop here
            // before dereferencing it.
            ASSERT_EQ(resolved.status, Status::Opened) << label << ": " << resolved.reason;
            const SpeciesSource& source = *resolved.source;
            // The header settles the exact game. Without it the whole family stays open, in the
            // order byPaths lists it.
            EXPECT_EQ(source.candidates, header ? std::vector{g.id} : byPaths(g)) << label;
            // Compared as paths rather than strings, so that a different directory separator does
            // not count as a difference.
            EXPECT_EQ(fs::path(source.treeRoot), root) << label;
            for (const CompanionKind kind : kCompanionKinds) {
                const CompanionFile* companion = source.companions.find(kind);
                ASSERT_NE(companion, nullptr) << label << ", " << companionKindName(kind);
                EXPECT_EQ(fs::path(companion->path), root / companionGamePath(g, kind)) << label;
                EXPECT_EQ(companion->where, std::string(companionGamePath(g, kind)) + " in data/");
                // Finding the path is not enough: the companion must also read as valid contents
                // for this game.
                const Checked<CompanionContents> read = readCompanion(*companion, g);
                EXPECT_TRUE(read) << label << ": " << read.reason();
            }
            EXPECT_NE(
                source.describe().find(", with evolutions, level-up moves and text from data/"),
                std::string::npos)
                << label << ": " << source.describe();
        }
    }
}

TEST(ExtractedTree, PlatinumsTextIsItsOwnNotTheDecoy)
{
    test::TempDir dir;
    const Game& platinum = game(GameId::Platinum);
    test::writeExtractedTree(platinum, dir.path() / "data");
    const SourceResolution resolved =
        resolveSource((dir.path() / "data" / platinum.speciesPath).string());
    ASSERT_EQ(resolved.status, Status::Opened) << resolved.reason;
    const CompanionFile* text = resolved.source->companions.find(CompanionKind::Text);
    ASSERT_NE(text, nullptr);
    // Only the file name is compared, since that is what sets the game's own text apart from the
    // other archive in the tree.
    EXPECT_EQ(fs::path(text->path).filename(), "pl_msg.narc");
}

// A copy of the species file that the tree's game never reads is refused, naming the one it does.
TEST(ExtractedTree, ADecoyIsRefusedNamingTheFileTheGameReads)
{
    // The species path of one game of a pair is a decoy in the other's tree, so Diamond and Pearl
    // are tried both ways round. Platinum is tried with and without header.bin, as its paths alone
    // must be enough to refuse the file.
    const struct
    {
        GameId tree;
        bool header;
        const char* opened;
        const char* reads;
    } cases[] = {
        {GameId::Pearl, true, "poketool/personal/personal.narc",
         "poketool/personal_pearl/personal.narc"},
        {GameId::Diamond, true, "poketool/personal_pearl/personal.narc",
         "poketool/personal/personal.narc"},
        {GameId::Platinum, true, "poketool/personal/personal.narc",
         "poketool/personal/pl_personal.narc"},
        {GameId::Platinum, false, "poketool/personal/personal.narc",
         "poketool/personal/pl_personal.narc"},
        {GameId::HeartGold, false, "poketool/personal/personal.narc", "a/0/0/2"},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(game(c.tree).name) + " tree, " + c.opened;
        test::TempDir dir;
        const fs::path root = dir.path() / "data";
        test::writeExtractedTree(game(c.tree), root, {c.header, true});
        // HeartGold/SoulSilver trees keep their copy elsewhere: one put at Diamond's path.
        if (!fs::exists(root / c.opened)) {
            // copy_file does not create missing folders, so the parent comes first. It also fails
            // on an existing target, which the check above rules out.
            fs::create_directories((root / c.opened).parent_path());
            fs::copy_file(root / "pbr/personal.narc", root / c.opened);
        }
        const SourceResolution resolved = resolveSource((root / c.opened).string());
        EXPECT_EQ(resolved.status, Status::Refused) << label;
        EXPECT_FALSE(resolved.source.has_value()) << label;
        // The full path and its closing full stop are part of the search, so a path that merely
        // begins the same way does not pass.
        EXPECT_NE(resolved.reason.find("the game reads " + (root / c.reads).string() + "."),
                  std::string::npos)
            << label << ": " << resolved.reason;
    }
}

TEST(ExtractedTree, ATreeWithoutCompanionsOpensWithEachOneUnavailable)
{
    test::TempDir dir;
    const Game& g = game(GameId::HeartGold);
    // A header but no companions: the game is certain, and only the other files are absent.
    test::writeExtractedTree(g, dir.path() / "data", {true, false});
    const SourceResolution resolved = resolveSource((dir.path() / "data/a/0/0/2").string());
    ASSERT_EQ(resolved.status, Status::Opened) << resolved.reason;
    for (const CompanionKind kind : kCompanionKinds) {
        // state() is used here instead of find() because it also keeps the reason a companion is
        // missing, where find() gives just a null pointer.
        const CompanionState& state = resolved.source->companions.state(kind);
        EXPECT_FALSE(state.file.has_value());
        // Each kind names its own missing path, so the user can tell which file to add. The folder
        // appears by its last name, not by its full path.
        EXPECT_EQ(state.unavailable,
                  "The folder data/ has no " + std::string(companionGamePath(g, kind)) + ".");
    }
    EXPECT_NE(resolved.source->describe().find(
                  "without evolutions, level-up moves or text (none found in data/)"),
              std::string::npos)
        << resolved.source->describe();
}

// Companions come from a tree's game paths only: a file named like one beside a lone species
// file that is not in a tree is never taken.
TEST(ExtractedTree, NeverByAFilesNameAlone)
{
    test::TempDir dir;
    test::writeNarc(dir.path() / "personal.narc");
    test::writeNarc(dir.path() / "evo.narc");
    // An empty optional means the file is in no tree at all, which differs from a tree that was
    // found but failed.
    EXPECT_FALSE(findExtractedTree((dir.path() / "personal.narc").string()).has_value());
    const SourceResolution resolved = resolveSource((dir.path() / "personal.narc").string());
    // Being outside a tree is no error: the file opens alone, with an empty root and no
    // companions, although evo.narc lies right beside it.
    ASSERT_EQ(resolved.status, Status::Opened);
    EXPECT_TRUE(resolved.source->treeRoot.empty());
    for (const CompanionKind kind : kCompanionKinds) {
        EXPECT_EQ(resolved.source->companions.find(kind), nullptr);
    }
}

TEST(ExtractedTree, TheFolderItselfAndTheGameChosenForIt)
{
    for (const Game& g : allGames()) {
        test::TempDir dir;
        const fs::path root = dir.path() / "data";
        test::writeExtractedTree(g, root, {false, true});
        const Checked<ExtractedTree> tree = openExtractedFolder(root.string());
        ASSERT_TRUE(tree) << g.name << ": " << tree.reason();
        // With no header.bin written, the folder can tell only the family, which is why a game has
        // to be chosen before asking for the species file.
        EXPECT_EQ(tree->candidates, byPaths(g)) << g.name;
        const Checked<std::string> species = treeSpeciesFile(*tree, g);
        ASSERT_TRUE(species) << g.name << ": " << species.reason();
        EXPECT_EQ(fs::path(*species), root / g.speciesPath);
    }

    test::TempDir empty;
    // A folder with none of the games' files must fail instead of giving a tree without
    // candidates.
    const Checked<ExtractedTree> none = openExtractedFolder(empty.path().string());
    EXPECT_FALSE(none);

    // A lone Diamond file in a tree of Diamond and Pearl folders without header: taken as Pearl,
    // it is Pearl's decoy.
    test::TempDir dir;
    test::writeExtractedTree(game(GameId::Diamond), dir.path() / "data", {false, true});
    const auto lone =
        findExtractedTree((dir.path() / "data" / game(GameId::Diamond).speciesPath).string());
    // Two layers are checked: the optional says whether a tree was found, and the Checked inside
    // it whether the tree could be read. Only then is the double dereference below valid.
    ASSERT_TRUE(lone.has_value() && *lone);
    // The same file and tree pass for Diamond, so the refusal that follows comes from the chosen
    // game alone.
    EXPECT_TRUE(treeSpeciesFile(**lone, game(GameId::Diamond)));
    const Checked<std::string> asPearl = treeSpeciesFile(**lone, game(GameId::Pearl));
    ASSERT_FALSE(asPearl);
    EXPECT_NE(asPearl.reason().find("This is not the species file Pearl reads"), std::string::npos)
        << asPearl.reason();
}

} // namespace
} // namespace morvane
