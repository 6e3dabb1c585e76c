// Two descriptions added to the built-in ones before anything looks the games up, as a new
// game's file would add it: one with a member count of its own, one sharing Platinum's. Every
// look-up, the command line and the texts that list the games must pick them up with no other
// change. This executable has its own main(), since the games can only be added first.
#include "Cli.h"
#include "CliErrors.h"
#include "CliSource.h"
#include "CommandLine.h"
#include "GameImages.h"
#include "Games.h"
#include "MemoryByteSource.h"
#include "SpeciesSource.h"
#include "ValueLists.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

// List positions count from 0, so these three entries give the "Amber 0-2" the usage text is
// checked for. Record 510 fits only because Amber has 520 members; an archive of 508 would have no
// such record.
constexpr std::array<SpeciesListEntry, 3> kAmberSpecies{
    {{"Alpha", 1}, {"Beta", 2}, {"Alpha (Other)", 510}}};
constexpr std::array<SpeciesListEntry, 2> kCoralSpecies{{{"Gamma", 1}, {"Delta", 493}}};
constexpr std::array<std::string_view, 3> kItems{"None", "Shell", "Pearl Dust"};

// The constructor pairs each slot with a move: slot i gets number i + 1 and the name at that same
// index of ValueLists::moves(). Slot 0 holds number 1 with names[1], slot 99 number 100 with
// names[100], so names[0] is never taken and the list must have at least 101 entries.
struct MachineLists
{
    std::array<std::string_view, 100> moves{};
    std::array<int, 100> numbers{};
    MachineLists()
    {
        const auto names = ValueLists::moves();
        for (std::size_t i = 0; i < moves.size(); ++i) {
            numbers[i] = static_cast<int>(i) + 1;
            moves[i] = names[i + 1];
        }
    }
};
const MachineLists& machines()
{
    // Built on the first call, which main() makes through described(), and kept until the program
    // ends. Both added games are described from this one object, so it must not become a local
    // that dies with the call.
    static const MachineLists lists;
    return lists;
}

// Fills a Game by position, so the arguments must stay in the order of its fields. Name and option
// each go in twice, and the family is a plain number cast to ListFamily. What the two games don't
// vary, such as items, moves and file paths, is fixed here.
Game described(std::string_view name, std::string_view option, std::string_view code, int members,
               int family, std::span<const SpeciesListEntry> species)
{
    // The id is left at its zero value; the one to use is what addGame() returns.
    return Game{GameId{},
                name,
                option,
                code,
                "added/personal.narc",
                members,
                493,
                static_cast<ListFamily>(family),
                name,
                option,
                species,
                kItems,
                machines().moves,
                machines().moves[96],
                machines().numbers,
                ValueLists::abilities(),
                ValueLists::moves(),
                "added/msg.narc",
                {1, 2, 3, 4},
                "added/evo.narc",
                "added/wotbl.narc"};
}

// Both ids are zero until main() stores what addGame() returned, so nothing that runs before
// main() may use them.
GameId amberId;
GameId coralId;

// Looks the game up at each call. Call it only once main() has added both games, since a look-up
// fixes the list.
const Game& amber()
{
    return game(amberId);
}
const Game& coral()
{
    return game(coralId);
}

TEST(AddedGame, TakesTheNextIdsAfterTheBuiltInGames)
{
    // Five built-in games, with ids 0 to 4, and the two from main(). The ids expected below follow
    // from the order in which main() adds them.
    ASSERT_EQ(allGames().size(), 7u);
    EXPECT_EQ(amberId, GameId{5});
    EXPECT_EQ(coralId, GameId{6});
    EXPECT_EQ(amber().name, "Amber");
    EXPECT_EQ(familyName(coral().family), "Coral");
    EXPECT_TRUE(descriptionProblems(amber(), allGames()).empty());
    // The list is fixed once looked up: pointers into it are kept everywhere.
    EXPECT_THROW(addGame(described("Late", "late", "LTE", 530, 10, kCoralSpecies)),
                 std::logic_error);
    // The refused game must leave no trace in the list.
    EXPECT_EQ(allGames().size(), 7u);
}

TEST(AddedGame, FoundByCodeMemberCountAndOption)
{
    // The descriptions hold three letters, ZAM and ZCO, while the codes looked up have four.
    // Different last letters, E and J, show that the fourth does not decide the game.
    EXPECT_EQ(gameForCode("ZAME"), &amber());
    EXPECT_EQ(gameForCode("ZCOJ"), &coral());
    EXPECT_EQ(gamesWithMemberCount(520), std::vector<const Game*>{&amber()});
    EXPECT_EQ(gamesWithMemberCount(508),
              (std::vector<const Game*>{&game(GameId::Platinum), &game(GameId::HeartGold),
                                        &game(GameId::SoulSilver), &coral()}));
    // Coral adds a second reason for 508 but no second entry: each count is listed once, in rising
    // order.
    EXPECT_EQ(speciesMemberCounts(), (std::vector<int>{501, 508, 520}));
    // The option was described in lower case, so this also checks that case is ignored.
    EXPECT_EQ(gameForOption("AMBER"), &amber());
    EXPECT_EQ(gamesOfFamily(coral().family), std::vector<GameId>{coralId});
}

TEST(AddedGame, SourcesResolveToIt)
{
    // A lone archive of its own count is the added game; an image by its code.
    const std::vector<std::uint8_t> lone = test::stampedArchive(520, 1);
    MemoryByteSource loneBytes(lone);
    const SourceResolution fromLone = resolveSource(loneBytes, "amber.narc");
    // Stops the test here on failure, because the next line dereferences the source.
    ASSERT_EQ(fromLone.status, SourceResolution::Status::Opened) << fromLone.reason;
    EXPECT_EQ(fromLone.source->game(), &amber());

    const std::vector<std::uint8_t> image = test::gameImage(coral()).bytes();
    MemoryByteSource imageBytes(image);
    const SourceResolution fromImage = resolveSource(imageBytes, "coral.nds");
    ASSERT_EQ(fromImage.status, SourceResolution::Status::Opened) << fromImage.reason;
    // Four games share 508 members, yet the image needs no choice between them because its code
    // names Coral.
    EXPECT_EQ(fromImage.source->game(), &coral());
    EXPECT_EQ(fromImage.source->memberCount, 508);

    // A lone 508-member archive now has four candidates in three families.
    const std::vector<std::uint8_t> shared = test::stampedArchive(508, 1);
    MemoryByteSource sharedBytes(shared);
    const SourceResolution fromShared = resolveSource(sharedBytes, "x.narc");
    ASSERT_EQ(fromShared.status, SourceResolution::Status::Opened);
    EXPECT_TRUE(fromShared.source->needsGameChoice());
    EXPECT_EQ(fromShared.source->describe(),
              "Platinum, HeartGold, SoulSilver or Coral species archive, 508 records");

    // Seven members match no game, so the reason must list each count with its games, Coral beside
    // the built-in ones that share 508.
    const std::vector<std::uint8_t> other = test::stampedArchive(7, 1);
    MemoryByteSource otherBytes(other);
    EXPECT_EQ(resolveSource(otherBytes, "y.narc").reason,
              "The archive holds 7 members, but the species archive of every game holds 501 "
              "(Diamond, Pearl), 508 (Platinum, HeartGold, SoulSilver, Coral) or 520 (Amber).");
}

TEST(AddedGame, TheCommandLineTakesAndListsIt)
{
    const cli::ParsedLine parsed =
        cli::parseCommandLine({"show", "f.narc", "0", "--game", "amber"}, cli::commands());
    EXPECT_EQ(cli::requestedGame(parsed.line), amberId);

    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too;
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        cli::parseCommandLine({"show", "f.narc", "0", "--game", "opal"}, cli::commands());
        ADD_FAILURE() << "--game opal was taken";
    } catch (const cli::UsageError& e) {
        EXPECT_EQ(std::string(e.what()), "--game takes diamond, pearl, platinum, heartgold, "
                                         "soulsilver, amber, coral, not \"opal\"");
    }

    const std::string usage = cli::usageText(cli::commands());
    for (const char* text : {
             "cartridge image (.nds) of Diamond, Pearl, Platinum, HeartGold, SoulSilver, Amber "
             "and Coral;",
             "(Diamond/Pearl 0-497, Platinum 0-504, HeartGold/SoulSilver 0-504, Amber 0-2, "
             "Coral 0-1)",
             "GAME is diamond, pearl, platinum, heartgold, soulsilver, amber, coral.",
         }) {
        EXPECT_NE(usage.find(text), std::string::npos) << text << "\nin\n" << usage;
    }
    // Only the games sharing 508 belong in this sentence, so Coral appears and Amber, alone at
    // 520, does not.
    const std::string help = cli::manualPage(cli::commands(), "1.0", "2026-01-01");
    EXPECT_NE(help.find("508 records, which Platinum, HeartGold, SoulSilver and Coral share"),
              std::string::npos)
        << help;
}

} // namespace
} // namespace morvane

// Both games go in before RUN_ALL_TESTS(), as the first look-up in a test closes the list.
// Swapping the two calls would swap the ids 5 and 6 that the tests expect.
int main(int argc, char** argv)
{
    using namespace morvane;
    amberId = addGame(described("Amber", "amber", "ZAM", 520, 8, kAmberSpecies));
    coralId = addGame(described("Coral", "coral", "ZCO", 508, 9, kCoralSpecies));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
