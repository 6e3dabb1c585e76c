#include "ArchiveContent.h"

#include "EvolutionFixture.h"
#include "GameImages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

// A species record with every value in its range, differing from record to record.
RecordBytes speciesRecord(int i)
{
    RecordBytes bytes{};
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        bytes[b] = static_cast<std::uint8_t>((i * 31 + static_cast<int>(b) * 17) & 0xFF);
    }
    for (int stat = 0; stat < 6; ++stat) {
        bytes[static_cast<std::size_t>(stat)] = static_cast<std::uint8_t>(10 + (i + stat) % 200);
    }
    bytes[6] = static_cast<std::uint8_t>(i % 18);
    bytes[7] = static_cast<std::uint8_t>((i * 7) % 18);
    bytes[19] = static_cast<std::uint8_t>(i % 6);
    bytes[20] = static_cast<std::uint8_t>(1 + i % 15);
    bytes[21] = static_cast<std::uint8_t>(1 + (i * 3) % 15);
    bytes[22] = static_cast<std::uint8_t>(1 + i % 123);
    bytes[23] = static_cast<std::uint8_t>(i % 124);
    bytes[25] = static_cast<std::uint8_t>((i % 11) | (i % 2 ? 0x80 : 0));
    bytes[40] &= 0x0F;
    return bytes;
}

std::vector<RecordBytes> speciesArchive(const Game& g)
{
    std::vector<RecordBytes> records(static_cast<std::size_t>(g.memberCount));
    for (std::size_t i = 1; i < records.size(); ++i) {
        records[i] = speciesRecord(static_cast<int>(i));
    }
    return records;
}

// A level-up list of n moves: move | level << 9, the end marker, zeros to a multiple of 4.
std::vector<std::uint8_t> levelUpList(int n)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((2 * n + 5) & ~3), 0);
    for (int k = 0; k < n; ++k) {
        const int word = (33 + k) | ((1 + 3 * k) << 9);
        bytes[2 * static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(word & 0xFF);
        bytes[2 * static_cast<std::size_t>(k) + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    bytes[2 * static_cast<std::size_t>(n)] = 0xFF;
    bytes[2 * static_cast<std::size_t>(n) + 1] = 0xFF;
    return bytes;
}

TEST(ArchiveContent, MembersOfEachKind)
{
    const Game& g = game(GameId::Diamond);
    const RecordBytes bulbasaur = test::recordFromHex(test::kBulbasaurEvolutions);
    auto changed = [](RecordBytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    const std::vector<std::uint8_t> twentyMoves = levelUpList(20);
    ASSERT_EQ(twentyMoves.size(), 44u); // a level-up list as long as a record
    RecordBytes levelUp{};
    std::copy(twentyMoves.begin(), twentyMoves.end(), levelUp.begin());

    const struct
    {
        const char* what;
        RecordBytes bytes;
        bool evolution;
        bool species;
    } cases[] = {
        {"Bulbasaur's evolutions", bulbasaur, true, false},
        {"Eevee's evolutions", test::recordFromHex(test::kEeveeEvolutions), true, false},
        {"Feebas's evolutions", test::recordFromHex(test::kFeebasEvolutions), true, false},
        {"the last word set", changed(bulbasaur, 43, 1), false, false},
        {"method 27", changed(bulbasaur, 0, 27), false, false},
        {"method 26", changed(bulbasaur, 0, 26), true, false},
        {"target 494", changed(changed(bulbasaur, 4, 0xEE), 5, 1), false, false},
        {"target 493", changed(changed(bulbasaur, 4, 0xED), 5, 1), true, false},
        {"a parameter without a method", changed(bulbasaur, 8, 1), false, false},
        {"a species record", speciesRecord(25), false, true},
        {"a species without its machines' spare bits clear", changed(speciesRecord(25), 40, 0x10),
         false, false},
        {"a species of type 18", changed(speciesRecord(25), 6, 18), false, false},
        {"a species of no egg group", changed(speciesRecord(25), 20, 0), false, false},
        {"a species of ability 124", changed(speciesRecord(25), 22, 124), false, false},
        {"a species of HP 0", changed(speciesRecord(25), 0, 0), false, false},
        {"a level-up list of 20 moves", levelUp, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looksLikeEvolutionMember(c.bytes), c.evolution) << c.what;
        EXPECT_EQ(looksLikeSpeciesMember(c.bytes, g), c.species) << c.what;
    }
    // Members of another size are neither.
    EXPECT_FALSE(looksLikeEvolutionMember(std::span(bulbasaur).first(43)));
    EXPECT_FALSE(looksLikeSpeciesMember(levelUpList(14), g));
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

        // A level-up file: lists of every length the games hold, record-sized ones among them.
        ArchiveContentTally levelUp(g);
        for (int i = 0; i < g.memberCount; ++i) {
            levelUp.add(levelUpList(i % 21));
        }
        EXPECT_EQ(levelUp.members(), g.memberCount);
        EXPECT_EQ(levelUp.evolutionLike(), 0);
        EXPECT_EQ(levelUp.speciesLike(), 0);
        EXPECT_EQ(levelUp.verdict(), ArchiveKind::Unknown);
    }
}

TEST(ArchiveContent, NearlyEveryMemberDecides)
{
    const Game& g = game(GameId::Platinum);
    auto members = test::evolutionMembers(g);
    ArchiveContentTally clean(g);
    for (const RecordBytes& m : members) {
        clean.add(m);
    }
    const int telling = clean.telling();
    ASSERT_EQ(telling, 22); // the fixture's used members
    EXPECT_EQ(clean.evolutionLike(), telling);

    // One hacked method in twenty-two members still leaves an evolution file; two do not.
    members[1][0] = 40;
    EXPECT_EQ(recogniseArchive(members, g), ArchiveKind::Evolutions);
    members[4][0] = 40;
    EXPECT_EQ(recogniseArchive(members, g), ArchiveKind::Unknown);

    // A species file with one damaged record in twenty-five is still one; two in twenty-five
    // are too many.
    auto species = speciesArchive(g);
    for (std::size_t i = 1; i < species.size(); i += 25) {
        species[i][6] = 0xFF;
    }
    EXPECT_EQ(recogniseArchive(species, g), ArchiveKind::Species);
    for (std::size_t i = 2; i < species.size(); i += 25) {
        species[i][6] = 0xFF;
    }
    EXPECT_EQ(recogniseArchive(species, g), ArchiveKind::Unknown);
}

TEST(ArchiveContent, TheRefusalNamesBothKinds)
{
    EXPECT_EQ(wrongKindMessage(ArchiveKind::Evolutions, ArchiveKind::Species),
              "This is an evolution file, not a species file.");
    EXPECT_EQ(wrongKindMessage(ArchiveKind::Species, ArchiveKind::Evolutions),
              "This is a species file, not an evolution file.");
}

} // namespace
} // namespace morvane
