/*
 * Checks that the kind of an archive is told from the bytes of its members alone. Single members
 * come first, good ones and ones spoilt in a byte or two, each put to the test of every kind.
 * Whole archives follow, where a tally of the members that look like each kind leads to one
 * verdict or to Unknown, and then the share of odd members that a verdict survives. The last test
 * fixes the wording of the refusal.
 */
#include "ArchiveContent.h"

#include "ArchiveKindFixtures.h"
#include "EvolutionFixture.h"
#include "GameImages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::levelUpList;
using test::speciesRecord;

std::vector<RecordBytes> speciesArchive(const Game& g)
{
    return test::speciesMembers(g);
}

TEST(ArchiveContent, MembersOfEachKind)
{
    const Game& g = game(GameId::Diamond);
    const RecordBytes bulbasaur = test::recordFromHex(test::kBulbasaurEvolutions);
    // Takes the record by value, so the original stays as it was and calls can be nested to change
    // two bytes.
    auto changed = [](RecordBytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    // Twenty moves of 2 bytes make 40, the end marker 2 and the padding 2 more: 44. Size cannot
    // tell such a list from a record, so the contents have to.
    const std::vector<std::uint8_t> twentyMoves = levelUpList(20);
    ASSERT_EQ(twentyMoves.size(), 44u); // a level-up list as long as a record
    RecordBytes levelUp{};
    std::copy(twentyMoves.begin(), twentyMoves.end(), levelUp.begin());

    // Words are little-endian. In an evolution record the first target is bytes 4 and 5: 0xEE, 1
    // is 0x1EE = 494, one past the highest accepted, 493. Byte 8 is the parameter of the second
    // entry, whose method is zero. In a level-up list a word holds the move in its low 9 bits and
    // the level above them: 0xD4, 0x03 is 0x3D4, move 0x1D4 = 468 at level 1. Byte 41 belongs to
    // the end marker, after 40 bytes of moves. In a species record, 0x10 in byte 40 is the first
    // bit past HM08.
    const struct
    {
        const char* what;
        RecordBytes bytes;
        bool evolution;
        bool species;
        bool levelUp;
    } cases[] = {
        {"Bulbasaur's evolutions", bulbasaur, true, false, false},
        {"Eevee's evolutions", test::recordFromHex(test::kEeveeEvolutions), true, false, false},
        {"Feebas's evolutions", test::recordFromHex(test::kFeebasEvolutions), true, false, false},
        {"the last word set", changed(bulbasaur, 43, 1), false, false, false},
        {"method 27", changed(bulbasaur, 0, 27), false, false, false},
        {"method 26", changed(bulbasaur, 0, 26), true, false, false},
        {"target 494", changed(changed(bulbasaur, 4, 0xEE), 5, 1), false, false, false},
        {"target 493", changed(changed(bulbasaur, 4, 0xED), 5, 1), true, false, false},
        {"a parameter without a method", changed(bulbasaur, 8, 1), false, false, false},
        {"a species record", speciesRecord(25), false, true, false},
        {"a species without its machines' spare bits clear", changed(speciesRecord(25), 40, 0x10),
         false, false, false},
        {"a species of type 18", changed(speciesRecord(25), 6, 18), false, false, false},
        {"a species of no egg group", changed(speciesRecord(25), 20, 0), false, false, false},
        {"a species of ability 124", changed(speciesRecord(25), 22, 124), false, false, false},
        {"a species of HP 0", changed(speciesRecord(25), 0, 0), false, false, false},
        {"a level-up list of 20 moves", levelUp, false, false, true},
        {"a level-up list with a move at level 0", changed(levelUp, 1, 0), false, false, false},
        {"a level-up list with move 468", changed(changed(levelUp, 0, 0xD4), 1, 0x03), false, false,
         false},
        {"a level-up list without its end marker", changed(levelUp, 41, 0x02), false, false, false},
    };
    // All three questions are put to each row, so a row also shows that no second kind claims the
    // same bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(looksLikeEvolutionMember(c.bytes), c.evolution) << c.what;
        EXPECT_EQ(looksLikeSpeciesMember(c.bytes, g), c.species) << c.what;
        EXPECT_EQ(looksLikeLevelUpMember(c.bytes), c.levelUp) << c.what;
    }
    // Members of another size are neither record kind; level-up lists have their own sizes.
    EXPECT_FALSE(looksLikeEvolutionMember(std::span(bulbasaur).first(43)));
    EXPECT_FALSE(looksLikeSpeciesMember(levelUpList(14), g));
    // Cuts the list or lengthens it with zeros. A list of one move is already 4 bytes long, so a
    // size of 4 leaves it unchanged.
    const auto sized = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size, 0);
        return bytes;
    };
    // An accepted list ends at the first multiple of 4 after its marker: 14 moves take 28 + 2 = 30
    // bytes, padded to 32. One move and its marker fill 4 exactly, so 8 bytes is too long, and the
    // empty list is 2 bytes of marker and 2 of zeros.
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool levelUp;
    } lists[] = {
        {"the empty list", levelUpList(0), true},
        {"Bulbasaur's 14 moves in 32 bytes", levelUpList(14), true},
        {"one move", levelUpList(1), true},
        {"padding past the multiple of 4", sized(levelUpList(1), 8), false},
        {"no padding", sized(levelUpList(1), 4), true},
        {"a marker only, cut to 2 bytes", sized(levelUpList(0), 2), false},
        {"padding that is not zero",
         [] {
             auto b = levelUpList(0);
             b[3] = 1;
             return b;
         }(),
         false},
        {"nothing", {}, false},
    };
    for (const auto& c : lists) {
        EXPECT_EQ(looksLikeLevelUpMember(c.bytes), c.levelUp) << c.what;
    }
}

TEST(ArchiveContent, EachGamesArchivesToldApart)
{
    for (const Game& g : allGames()) {
        SCOPED_TRACE(std::string(g.name));
        EXPECT_EQ(recogniseArchive(test::evolutionMembers(g), g), ArchiveKind::Evolutions);
        EXPECT_EQ(recogniseArchive(speciesArchive(g), g), ArchiveKind::Species);
        // Nothing tells in an archive of zeros, nor in the stamped records of other tests.
        EXPECT_EQ(
            recogniseArchive(std::vector<RecordBytes>(static_cast<std::size_t>(g.memberCount)), g),
            ArchiveKind::Unknown);
        EXPECT_EQ(recogniseArchive(test::stampedRecords(g.memberCount, test::kSpeciesMark), g),
                  ArchiveKind::Unknown);
        // A file of zeros with one record edited: its one member looks like an evolution
        // record (byte 0 a method, the target 0), but one member tells nothing.
        std::vector<RecordBytes> oneEdited(static_cast<std::size_t>(g.memberCount));
        oneEdited[0][0] = 9;
        EXPECT_TRUE(looksLikeEvolutionMember(oneEdited[0]));
        EXPECT_EQ(recogniseArchive(oneEdited, g), ArchiveKind::Unknown);

        // A level-up file: lists of every length the games hold, record-sized ones among them.
        ArchiveContentTally levelUp(g);
        // i % 21 runs through lists of 0 to 20 moves. Those of 20 are 44 bytes long, and the zero
        // counts below show that even they are not taken for records.
        for (int i = 0; i < g.memberCount; ++i) {
            levelUp.add(levelUpList(i % 21));
        }
        EXPECT_EQ(levelUp.members(), g.memberCount);
        EXPECT_EQ(levelUp.evolutionLike(), 0);
        EXPECT_EQ(levelUp.speciesLike(), 0);
        EXPECT_EQ(levelUp.levelUpLike(), g.memberCount);
        EXPECT_EQ(levelUp.verdict(), ArchiveKind::LevelUpMoves);
    }
}

TEST(ArchiveContent, NearlyEveryMemberDecides)
{
    const Game& g = game(GameId::Platinum);
    auto members = test::evolutionMembers(g);
    // The tally is filled by hand here because recogniseArchive gives only the verdict, and the
    // number of telling members is needed too.
    ArchiveContentTally clean(g);
    for (const RecordBytes& m : members) {
        clean.add(m);
    }
    const int telling = clean.telling();
    // The shares below rest on this number, so the test stops if the fixture changes it.
    ASSERT_EQ(telling, 22); // the fixture's used members
    EXPECT_EQ(clean.evolutionLike(), telling);

    // One hacked method in twenty-two members still leaves an evolution file; two do not.
    members[1][0] = 40;
    // Method 40 is above 26, the highest accepted. With one such member 21 of 22 still fit, about
    // 95.5%; with two only 20 do, about 91%.
    EXPECT_EQ(recogniseArchive(members, g), ArchiveKind::Evolutions);
    members[4][0] = 40;
    EXPECT_EQ(recogniseArchive(members, g), ArchiveKind::Unknown);

    // A species file with one damaged record in twenty-five is still one; two in twenty-five
    // are too many.
    auto species = speciesArchive(g);
    // Spoils records 1, 26, 51 and so on with a type of 255, which leaves about 96% sound.
    for (std::size_t i = 1; i < species.size(); i += 25) {
        species[i][6] = 0xFF;
    }
    EXPECT_EQ(recogniseArchive(species, g), ArchiveKind::Species);
    // Adds records 2, 27, 52 to those already spoilt, which leaves about 92%. With the evolution
    // counts above, this places the limit between 92% and 95.5%.
    for (std::size_t i = 2; i < species.size(); i += 25) {
        species[i][6] = 0xFF;
    }
    EXPECT_EQ(recogniseArchive(species, g), ArchiveKind::Unknown);
}

TEST(ArchiveContent, TheRefusalNamesBothKinds)
{
    // The kind found comes first and the kind wanted second; swapping them would turn the message
    // round. The article follows the kind, "an" for evolution and "a" for the others.
    EXPECT_EQ(wrongKindMessage(ArchiveKind::Evolutions, ArchiveKind::Species),
              "This is an evolution file, not a species file.");
    EXPECT_EQ(wrongKindMessage(ArchiveKind::Species, ArchiveKind::Evolutions),
              "This is a species file, not an evolution file.");
    EXPECT_EQ(wrongKindMessage(ArchiveKind::LevelUpMoves, ArchiveKind::Species),
              "This is a level-up move file, not a species file.");
}

} // namespace
} // namespace morvane
