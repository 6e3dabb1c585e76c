/*
 * Checks how the names of species, moves, abilities and items are taken from a game's message
 * archive, and when the built-in lists are kept. Most tests build a set of text banks, change a
 * few, and pass the archive through namesOf, then look at the bank chosen for each kind, the lists
 * that result and the report. A bank is recognised by its content, not only by its number, and
 * doubt or damage leads back to the built-in list. The later tests cover the way from an image
 * file to its names and the archive reader underneath.
 */
#include "GameNames.h"

#include "GameImages.h"
#include "LittleEndian.h"
#include "MemoryByteSource.h"
#include "NarcArchive.h"
#include "NarcFixture.h"
#include "SpeciesSource.h"
#include "TextBankBuilder.h"
#include "ValueLists.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::GameText;

// The archive and its source end with this function while the names live on, so the result must
// not refer back to either.
std::shared_ptr<const GameNames> namesOf(const GameText& text, const Game& g)
{
    const Bytes archive = text.archive();
    MemoryByteSource source(archive);
    return GameNames::read(source, 0, static_cast<std::int64_t>(archive.size()), g);
}

// Run for every game: a bank that differs from the built-in list only in spelling, such as upper
// case, is found but does not replace the list.
TEST(GameNames, TheUsReleasesNamesAreFoundAtTheirBanksAndKeepTheBuiltInSpelling)
{
    for (const Game& g : allGames()) {
        const auto names = namesOf(GameText(g), g);
        const TextBankNumbers& us = g.textBanks;
        EXPECT_EQ(names->choice(NameKind::Species).bank, us.species) << g.name;
        EXPECT_EQ(names->choice(NameKind::Moves).bank, us.moves) << g.name;
        EXPECT_EQ(names->choice(NameKind::Abilities).bank, us.abilities) << g.name;
        EXPECT_EQ(names->choice(NameKind::Items).bank, us.items) << g.name;
        EXPECT_FALSE(names->anyDiffers()) << g.name;
        // "BULBASAUR", "NIDORAN♀", "Poké Ball": the lists stay the built-in ones.
        EXPECT_EQ(names->game().species.data(), g.species.data());
        // data() compares addresses: the lists must be the built-in ones themselves, not equal
        // copies.
        EXPECT_EQ(names->game().items.data(), g.items.data());
        EXPECT_EQ(names->game().machineMoves.data(), g.machineMoves.data());
        EXPECT_EQ(names->game().abilities.data(), g.abilities.data());
    }
    EXPECT_EQ(namesOf(GameText(game(GameId::Diamond)), game(GameId::Diamond))->report(),
              (std::vector<std::string>{"species names: bank 362 (the built-in spelling)",
                                        "move names: bank 588 (the built-in spelling)",
                                        "ability names: bank 552 (the built-in spelling)",
                                        "item names: bank 344 (the built-in spelling)"}));
}

// The banks are moved away from the numbers listed for the game, so only a search by content can
// find them. Several banks may pass if they hold the same names, and then the lowest number is
// taken.
TEST(GameNames, ABankAtAnotherNumberIsFoundByWhatItHolds)
{
    const Game& g = game(GameId::HeartGold);
    GameText text(g);
    text.move(237, 500); // a decoy of 496 descriptions stays at 234
    text.move(750, 100); // the moves and their upper-case copy: one answer, the first
    text.move(751, 101);
    const auto names = namesOf(text, g);
    EXPECT_EQ(names->choice(NameKind::Species).bank, 500);
    EXPECT_EQ(names->choice(NameKind::Moves).bank, 100);
    EXPECT_EQ(names->report()[0], "species names: bank 500 (the built-in spelling)");
}

TEST(GameNames, NoBankOrBanksThatDisagreeKeepTheBuiltInList)
{
    const Game& g = game(GameId::Platinum);
    GameText text(g);
    text.banks.erase(412); // no species names anywhere (the decoy does not pass)
    text.move(647, 100);   // two different move lists, neither at the US number
    text.banks[101] = text.banks[100];
    // One differing name, number 33, is enough to make banks 100 and 101 disagree.
    text.banks[101][33] = test::codesOf("Smack");
    // With this bank gone, 100 and 101 are the only move lists left, as the report below counts
    // them.
    text.banks.erase(648);
    const auto names = namesOf(text, g);
    // No bank chosen means an empty value, both when none passes and when several contradict each
    // other. The report tells the two apart.
    EXPECT_FALSE(names->choice(NameKind::Species).bank);
    EXPECT_FALSE(names->choice(NameKind::Moves).bank);
    EXPECT_EQ(names->report()[0], "species names: built-in (no bank of the message archive holds "
                                  "them)");
    EXPECT_EQ(names->report()[1], "move names: built-in (2 banks of the message archive (100, "
                                  "101) hold different ones)");
    // The kinds are decided one by one: trouble with species and moves does not keep the abilities
    // from being found.
    EXPECT_EQ(names->choice(NameKind::Abilities).bank, 610);
    EXPECT_EQ(names->game().species.data(), g.species.data());
}

TEST(GameNames, ADamagedArchiveKeepsEveryBuiltInListAndSaysWhy)
{
    const Game& g = game(GameId::Diamond);
    Bytes archive = GameText(g).archive();
    // Headers of 16 and 12 bytes come before the entries of 8 bytes each, and + 4 picks the
    // entry's end. For member 5 that is 28 + 40 + 4 = 72.
    LittleEndian::put32(archive, 16 + 12 + 8 * 5 + 4, 0x7FFFFFFF); // bank 5 past the data
    MemoryByteSource source(archive);
    const auto names = GameNames::read(source, 0, static_cast<std::int64_t>(archive.size()), g);
    // One bad member spoils the whole archive: all kinds fall back to the built-in list, and each
    // line gives the reason.
    for (const std::string& line : names->report()) {
        EXPECT_NE(line.find("built-in (the message archive msgdata/msg.narc is damaged: Member 5"),
                  std::string::npos)
            << line;
    }
    EXPECT_FALSE(names->anyDiffers());
}

TEST(GameNames, ASearchOfOverlappingBanksStopsAfterItsBudget)
{
    // Every member of the archive is the same bank of 496 two-line strings, 60 KB long: a
    // search reading each would decode 60 MB.
    const Game& g = game(GameId::Diamond);
    // 496 is the number of strings in a species bank, so the search cannot dismiss these banks by
    // their count alone.
    std::vector<std::string> lines(496, std::string(50, 'A'));
    std::vector<test::Codes> strings;
    for (const std::string& line : lines) {
        test::Codes codes = test::codesOf(line);
        codes.push_back(0xE000);
        strings.push_back(codes);
    }
    // The other 999 members are small fillers. They only provide table entries, which are pointed
    // at bank 0 below.
    std::vector<Bytes> banks(1000, Bytes(4, 0));
    banks[0] = test::textBank(0x1234, strings);
    Bytes archive = test::messageArchive(banks);
    const auto size = static_cast<std::uint32_t>(banks[0].size());
    for (std::size_t i = 0; i < banks.size(); ++i) {
        // Each entry now runs from 0 to the end of bank 0, so a small archive claims a thousand
        // large banks. A limit on the archive's size would not notice this; the limit has to count
        // what is read.
        LittleEndian::put32(archive, 16 + 12 + 8 * i, 0);
        LittleEndian::put32(archive, 16 + 12 + 8 * i + 4, size);
    }
    MemoryByteSource source(archive);
    const auto names = GameNames::read(source, 0, static_cast<std::int64_t>(archive.size()), g);
    EXPECT_EQ(names->report()[0],
              "species names: built-in (the search of the message archive stopped after 16 MB)");
    EXPECT_FALSE(names->anyDiffers());
}

// Starts from a good bank and breaks it in one way at a time. A rule that is too lax would let
// some other text bank pass for the species names.
TEST(GameNames, BanksThatBreakTheRulesAreNotNames)
{
    const Game& g = game(GameId::Diamond);
    // Applies the change to Diamond's species bank and tells whether the search then finds no
    // species names at all.
    const auto rejects = [&](auto change) {
        GameText text(g);
        change(text.banks.at(362));
        return !namesOf(text, g)->choice(NameKind::Species).bank;
    };
    // In order: a different entry 0, one string too few, an empty name, a line break, a command in
    // the text, and a name of 30 letters.
    EXPECT_TRUE(rejects([](auto& b) { b[0] = test::codesOf("----"); }));
    EXPECT_TRUE(rejects([](auto& b) { b.pop_back(); }));
    EXPECT_TRUE(rejects([](auto& b) { b[494].clear(); }));
    EXPECT_TRUE(rejects([](auto& b) { b[7].push_back(0xE000); }));
    EXPECT_TRUE(rejects([](auto& b) { b[8] = test::commandCodes(1, {}); }));
    EXPECT_TRUE(rejects([](auto& b) { b[9] = test::codesOf(std::string(30, 'A')); }));
    // The counter-check: an ordinary other name breaks no rule, or renamed species could never be
    // shown.
    EXPECT_FALSE(rejects([](auto& b) { b[25] = test::codesOf("SPARKY"); }));
}

// One changed name is enough to switch the whole species list to the image's spelling, so the
// unchanged names appear in upper case too.
TEST(GameNames, ARenamedSpeciesBringsTheImagesSpeciesList)
{
    const Game& g = game(GameId::Platinum);
    GameText text(g);
    text.banks.at(412)[25] = test::codesOf("SPARKY");
    const auto names = namesOf(text, g);
    ASSERT_TRUE(names->choice(NameKind::Species).differs);
    const auto species = names->game().species;
    ASSERT_EQ(species.size(), g.species.size());
    // The bank has an entry 0 that is no species, while the list starts with the first species.
    // Bank entry 25 is therefore list entry 24, and its record number stays 25.
    EXPECT_EQ(species[24].name, "SPARKY");
    EXPECT_EQ(species[24].record, 25);
    EXPECT_EQ(species[0].name, "BULBASAUR");
    // Forms keep the list's words for them after the game's name.
    const auto named = [&](std::string_view name) {
        return std::find_if(species.begin(), species.end(),
                            [&](const SpeciesListEntry& e) { return e.name == name; });
    };
    ASSERT_NE(named("DEOXYS (Attack)"), species.end());
    // A form has a record of its own, 496 here, although its name is built from the species' name
    // in the bank and the form's words in the list.
    EXPECT_EQ(named("DEOXYS (Attack)")->record, 496);
    EXPECT_NE(named("GIRATINA (Origin)"), species.end());
    EXPECT_NE(named("GIRATINA (Altered)"), species.end());
    EXPECT_NE(named("ROTOM (Mow)"), species.end());
    EXPECT_NE(named("NIDORAN♀"), species.end());
    // The other lists did not change.
    EXPECT_FALSE(names->choice(NameKind::Items).differs);
    EXPECT_EQ(names->game().items.data(), g.items.data());
    EXPECT_EQ(names->report()[0], "species names: bank 412 (the image's names)");
}

// Changes some names in three of the four banks. Each kind is judged separately, and names left
// alone still come through from the bank.
TEST(GameNames, ATranslatedReleaseBringsEachListThatDiffers)
{
    const Game& g = game(GameId::Diamond);
    GameText text(g);
    auto& abilities = text.banks.at(552);
    abilities[1] = test::codesOf("Puanteur");
    abilities[2] = test::codesOf("Crachin");
    auto& items = text.banks.at(344);
    items[0] = test::codesOf("Aucun");
    items[4] = test::codesOf("Poké Ball"); // the same as the built-in name
    items[1] = test::codesOf("Master Ball");
    items[17] = test::codesOf("Potion");
    items[18] = test::codesOf("Antidote");
    items[3] = test::codesOf("Super Ball");
    auto& moves = text.banks.at(588);
    // Moves are indexed by move number. The machines refer to these numbers, so a renamed move
    // must also change the machine that teaches it.
    moves[264] = test::codesOf("Mitra-Poing"); // TM01's move
    moves[432] = test::codesOf("Anti-Brume");  // HM05's
    const auto names = namesOf(text, g);
    EXPECT_TRUE(names->choice(NameKind::Abilities).differs);
    EXPECT_EQ(names->game().abilities[0], "None"); // the bank's "-" is no name
    EXPECT_EQ(names->game().abilities[1], "Puanteur");
    EXPECT_EQ(names->game().abilities[3], "Speed Boost");
    EXPECT_EQ(names->game().items[0], "Aucun");
    EXPECT_EQ(names->game().items[3], "Super Ball");
    EXPECT_EQ(names->game().items[4], "Poké Ball"); // the image's spelling, all of the list
    EXPECT_EQ(names->game().machineMoves[0], "Mitra-Poing");
    // The 92 TMs come first, so HM05 is at 92 + 4 = 96.
    EXPECT_EQ(names->game().machineMoves[96], "Anti-Brume");
    // This name is held apart from the machine list and has to follow the same change.
    EXPECT_EQ(names->game().hm05Move, "Anti-Brume");
    EXPECT_EQ(names->game().moves[264], "Mitra-Poing");
    EXPECT_EQ(names->game().moves[1], "Pound");
    // The built-in game is shared and must stay as it was: the image's names belong to the
    // returned object alone.
    EXPECT_EQ(g.moves[264], "Focus Punch");
    EXPECT_EQ(names->game().machineMoves[1], "Dragon Claw");
    EXPECT_FALSE(names->choice(NameKind::Species).differs);
}

TEST(GameNames, TheMachinesMoveNumbersNameTheirMoves)
{
    // The built-in machine list keeps its own spelling of four names.
    const std::map<std::string_view, std::string_view> spelling{{"Solarbeam", "SolarBeam"},
                                                                {"Nature Gift", "Natural Gift"},
                                                                {"U-Turn", "U-turn"},
                                                                {"De Fog", "Defog"}};
    for (const Game& g : allGames()) {
        for (std::size_t f = 0; f < g.machineMoves.size(); ++f) {
            std::string_view listed = g.machineMoves[f];
            if (spelling.contains(listed)) {
                listed = spelling.at(listed);
            }
            // The numbers and the names of the machines are parallel lists: entry f of both means
            // the same machine. If they drifted apart, a translated image would show the wrong
            // move for a machine.
            EXPECT_EQ(ValueLists::moves()[static_cast<std::size_t>(g.machineMoveNumbers[f])],
                      listed)
                << g.name << " machine " << f;
        }
    }
    EXPECT_EQ(ValueLists::moves().size(), 468u);
    // Entry 0 is a placeholder, so a move's number is its index without any shift, and the last of
    // the 468 is number 467.
    EXPECT_EQ(ValueLists::moves()[0], "-");
    EXPECT_EQ(ValueLists::moves()[467], "Shadow Force");
}

TEST(GameNames, AreReadFromTheImageAtTheGamesOwnPathNeverFromItsDecoy)
{
    test::TempDir dir;
    for (GameId id : {GameId::Pearl, GameId::Platinum, GameId::SoulSilver}) {
        const Game& g = game(id);
        GameText text(g);
        // The changed name marks the right archive: if the names were read from anywhere else,
        // "BULBI" would not appear.
        text.banks.at(g.textBanks.species)[1] = test::codesOf("BULBI");
        const auto path = dir.path() / (std::string(g.option) + ".nds");
        test::gameImageWithText(g, text).write(path);
        const SourceResolution resolved = resolveSource(path.string());
        ASSERT_EQ(resolved.status, SourceResolution::Status::Opened) << resolved.reason;
        ASSERT_NE(resolved.source->companions.find(CompanionKind::Text), nullptr);
        EXPECT_GT(resolved.source->companions.find(CompanionKind::Text)->archiveLength, 0);
        const auto names = readGameNames(*resolved.source);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->game().species[0].name, "BULBI") << g.name;
        // Only the copy is given the names. It then lists the image's spelling, while the source
        // without names goes on listing the built-in one.
        SpeciesSource named = *resolved.source;
        named.names = names;
        EXPECT_EQ(named.listsGame()->species[0].name, "BULBI");
        EXPECT_EQ(resolved.source->listsGame()->species[0].name, "Bulbasaur");
    }
    // Without a message archive, and for a lone archive, there are no names to read.
    const auto bare = dir.path() / "bare.nds";
    // This image is a valid game without the text archive. Null is the answer for "nothing to
    // read", different from a damaged archive, which gives a names object with a report.
    test::gameImage(game(GameId::Diamond)).write(bare);
    EXPECT_EQ(readGameNames(*resolveSource(bare.string()).source), nullptr);
    const auto lone = dir.path() / "personal.narc";
    test::writeNarc(lone);
    EXPECT_EQ(readGameNames(*resolveSource(lone.string()).source), nullptr);
}

TEST(NarcMembers, MembersOfAnySizeAreFoundAndDamagedOnesRefused)
{
    // Sizes of 6, 0 and 9 bytes cover a member that needs padding, an empty one and an odd one.
    const Bytes archive = test::messageArchive({Bytes(6, 1), Bytes{}, Bytes(9, 2)});
    MemoryByteSource source(archive);
    const auto members = readNarcMembers(source, 0, static_cast<std::int64_t>(archive.size()));
    ASSERT_TRUE(members) << members.reason();
    ASSERT_EQ(members->size(), 3u);
    EXPECT_EQ((*members)[0].size(), 6);
    EXPECT_EQ((*members)[1].size(), 0);
    // 6 bytes are padded to 8, and the empty member takes no room, so member 2 starts 8 bytes
    // after member 0.
    EXPECT_EQ((*members)[2].start, (*members)[0].start + 8); // padded to 4 bytes
    EXPECT_EQ(archive[static_cast<std::size_t>((*members)[2].start)], 2);

    Bytes backwards = archive;
    // Sets the end of member 2 to 1, before its start at 8.
    LittleEndian::put32(backwards, 16 + 12 + 8 * 2 + 4, 1);
    MemoryByteSource damaged(backwards);
    const auto refused = readNarcMembers(damaged, 0, static_cast<std::int64_t>(archive.size()));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.reason().find("Member 2 of the archive lies backwards"), std::string::npos)
        << refused.reason();
    // The archive is intact here, but the 20 bytes allowed end before its 16 + 12 bytes of headers
    // do.
    EXPECT_FALSE(readNarcMembers(source, 0, 20));
}

} // namespace
} // namespace morvane
