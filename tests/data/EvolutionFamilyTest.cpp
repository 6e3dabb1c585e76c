#include "EvolutionFamily.h"

#include "DiamondGame.h"
#include "EvolutionFixture.h"
#include "FamilyMachines.h"
#include "FieldTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

std::vector<EvolutionRecord> recordsOf(const Game& g)
{
    return decodeEvolutions(test::evolutionMembers(g));
}

// The tree written out: "133(470[0] 471[1] …)", each child with the parent's entries that
// lead to it.
std::string shape(const FamilyNode& node)
{
    std::string text = std::to_string(node.record);
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        text += i == 0 ? '[' : ',';
        text += std::to_string(node.entries[i]);
    }
    if (!node.entries.empty()) {
        text += ']';
    }
    if (node.repeated) {
        text += '*';
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        text += i == 0 ? '(' : ' ';
        text += shape(node.children[i]);
    }
    if (!node.children.empty()) {
        text += ')';
    }
    return text;
}

TEST(EvolutionFamily, TreesWithTheirBranches)
{
    const auto records = recordsOf(test::dp());
    const struct
    {
        int record;
        const char* shape;
    } cases[] = {
        // Eevee's seven, in the order of its entries.
        {133, "133(470[0] 471[1] 135[2] 134[3] 136[4] 196[5] 197[6])"},
        {134, "133(470[0] 471[1] 135[2] 134[3] 136[4] 196[5] 197[6])"},
        // Wurmple's two, each going on by a level.
        {265, "265(266[0](267[0]) 268[1](269[0]))"},
        {269, "265(266[0](267[0]) 268[1](269[0]))"},
        // Burmy by gender: the female entry makes Wormadam, the male one Mothim.
        {412, "412(413[0] 414[1])"},
        {414, "412(413[0] 414[1])"},
        {3, "1(2[0](3[0]))"},
        {462, "81(82[0](462[0]))"},
        {290, "290(291[0] 292[1])"},
        {236, "236(106[0] 107[1] 237[2])"},
        // A species without a family, and a form record, are trees of one.
        {150, "150"},
        {499, "499"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(familyTree(records, c.record)), c.shape) << c.record;
    }
}

TEST(EvolutionFamily, TreesOfHackedRecords)
{
    auto records = recordsOf(test::dp());
    // Two ways to the same species make one branch; a loop is shown once and not followed
    // (the climb to the root stops where it would come round).
    records[4].entries[1] = {7, 82, 5};
    records[6].entries[0] = {4, 60, 4};
    EXPECT_EQ(shape(familyTree(records, 5)), "6(4[0](5[0,1](6[0]*)))");
    EXPECT_EQ(familyMembers(records, test::dp(), 5), (std::vector<int>{4, 5, 6}));
    // A species that two records evolve into hangs under the first of them.
    records[150].entries[0] = {4, 70, 267};
    EXPECT_EQ(shape(familyTree(records, 267)), "150(267[0])");
    // A target that is no species makes no branch.
    records[151].entries[0] = {4, 70, 496};
    records[151].entries[1] = {0, 0, 152};
    EXPECT_EQ(shape(familyTree(records, 151)), "151");
    // Nor does an unused entry that names a species lead back to its record.
    EXPECT_EQ(shape(familyTree(records, 152)), "152");
}

TEST(EvolutionFamily, WhatASpeciesEvolvesFrom)
{
    const auto records = recordsOf(game(GameId::Platinum));
    EXPECT_EQ(evolvesFrom(records, 462), (std::vector<EvolutionLink>{{82, 0, 462}}));
    EXPECT_EQ(evolvesFrom(records, 269), (std::vector<EvolutionLink>{{268, 0, 269}}));
    EXPECT_EQ(evolvesFrom(records, 470), (std::vector<EvolutionLink>{{133, 0, 470}}));
    EXPECT_TRUE(evolvesFrom(records, 1).empty());
    EXPECT_TRUE(evolvesFrom(records, 0).empty());
    EXPECT_EQ(evolvesInto(records, 412),
              (std::vector<EvolutionLink>{{412, 0, 413}, {412, 1, 414}}));
    EXPECT_TRUE(evolvesInto(records, 508).empty());
}

TEST(EvolutionFamily, MembersWithTheirFormRecords)
{
    const struct
    {
        GameId game;
        int record;
        std::vector<int> members;
    } cases[] = {
        {GameId::Diamond, 4, {4, 5, 6}},
        {GameId::Diamond, 6, {4, 5, 6}},
        {GameId::Diamond, 134, {133, 134, 135, 136, 196, 197, 470, 471}},
        {GameId::Diamond, 267, {265, 266, 267, 268, 269}},
        // Wormadam's Sandy and Trash records join Burmy's family, whichever member is asked.
        {GameId::Diamond, 412, {412, 413, 414, 499, 500}},
        {GameId::Diamond, 500, {412, 413, 414, 499, 500}},
        {GameId::Platinum, 412, {412, 413, 414, 499, 500}},
        // Without evolutions, the species and its forms.
        {GameId::Diamond, 386, {386, 496, 497, 498}},
        {GameId::Platinum, 479, {479, 503, 504, 505, 506, 507}},
        {GameId::HeartGold, 505, {479, 503, 504, 505, 506, 507}},
        {GameId::Diamond, 479, {479}},
        {GameId::Diamond, 150, {150}},
        {GameId::Diamond, 0, {0}},
        {GameId::Diamond, 501, {}},
    };
    for (const auto& c : cases) {
        const Game& g = game(c.game);
        EXPECT_EQ(familyMembers(recordsOf(g), g, c.record), c.members) << g.name << " " << c.record;
    }
}

TEST(EvolutionFamily, NationalNumbersOfRecords)
{
    const Game& platinum = game(GameId::Platinum);
    EXPECT_EQ(nationalDexOfRecord(platinum, 25), 25);
    EXPECT_EQ(nationalDexOfRecord(platinum, 501), 487);
    EXPECT_EQ(nationalDexOfRecord(platinum, 503), 479);
    EXPECT_EQ(nationalDexOfRecord(platinum, 0), 0);
    EXPECT_EQ(nationalDexOfRecord(platinum, 494), 0);
    EXPECT_EQ(nationalDexOfRecord(test::dp(), 501), 0);
    EXPECT_EQ(recordsOfSameSpecies(platinum, 487), (std::vector<int>{487, 501}));
}

RecordBytes learning(std::initializer_list<int> machines)
{
    RecordBytes bytes{};
    for (const int machine : machines) {
        const FieldSpec& field = fieldSpec(machineField(machine));
        bytes[static_cast<std::size_t>(field.offset)] |= static_cast<std::uint8_t>(1 << field.bit);
    }
    return bytes;
}

TEST(FamilyMachines, WhatAnEvolutionCannotLearnWhileItsPreEvolutionCan)
{
    const Game& g = test::dp();
    const auto evolutions = recordsOf(g);
    std::vector<RecordBytes> species(static_cast<std::size_t>(g.memberCount));
    constexpr int kTm35 = 34, kHm01 = 92, kHm08 = 99;
    // Charmander can learn TM35 and HM01; Charmeleon only HM01; Charizard both again.
    species[4] = learning({kTm35, kHm01});
    species[5] = learning({kHm01});
    species[6] = learning({kTm35, kHm01});
    // Burmy can learn HM08; of the Wormadam records only Trash cannot, and Mothim can.
    species[412] = learning({kHm08});
    species[413] = learning({kHm08});
    species[499] = learning({kHm08});
    species[414] = learning({kHm08});
    // An evolution may learn more than what it evolves from.
    species[133] = learning({});
    species[134] = learning({0, 1, 2});

    EXPECT_EQ(familyMachineGaps(species, evolutions, g),
              (std::vector<MachineGap>{{4, 5, kTm35}, {412, 500, kHm08}}));

    // Records past the end of either archive are not compared.
    EXPECT_EQ(familyMachineGaps(std::span(species).first(5), evolutions, g),
              std::vector<MachineGap>{});
    EXPECT_EQ(familyMachineGaps(species, std::span(evolutions).first(4), g),
              std::vector<MachineGap>{});
}

TEST(FamilyMachines, NoGapsInAConsistentFamily)
{
    const Game& g = game(GameId::HeartGold);
    const auto evolutions = recordsOf(g);
    std::vector<RecordBytes> species(static_cast<std::size_t>(g.memberCount),
                                     learning({0, 10, 50, 91, 95}));
    EXPECT_TRUE(familyMachineGaps(species, evolutions, g).empty());
    species[470][RecordLayout::kTmHmFlags + 1] = 0; // Leafeon loses TM10
    EXPECT_EQ(familyMachineGaps(species, evolutions, g), (std::vector<MachineGap>{{133, 470, 10}}));
}

} // namespace
} // namespace morvane
