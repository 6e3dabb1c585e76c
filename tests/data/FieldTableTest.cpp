/*
 * Checks the table that describes the fields of a record: which bits hold a field, the names it
 * goes by, and how list values are stored. The bit map is rebuilt from the table and compared with
 * a written-out list of gaps, so a moved or widened field shows up either as an overlap or as a
 * changed gap. The name tests go through fieldSpec and findFieldByName, which must lead to the
 * same entry.
 */
#include "FieldTable.h"

#include "DiamondGame.h"
#include "Games.h"
#include "RecordLayout.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::dp;

TEST(FieldTable, OwnsEachBitOfTheRecordAtMostOnce)
{
    std::array<int, RecordLayout::kRecordSize * 8> owner{};
    owner.fill(-1);
    for (const FieldSpec& field : fieldTable()) {
        // The table stands in the order of FieldId: an entry's index is its id.
        ASSERT_EQ(static_cast<std::size_t>(field.id), &field - fieldTable().data());
        ASSERT_LE(field.bit + field.bits, 8 * field.width) << field.cliName;
        for (int b = field.bit; b < field.bit + field.bits; ++b) {
            // Bits are counted through the whole record, lowest bit of a byte first. Bit 12 of the
            // word at byte 10 is 8 * 10 + 12 = 92, which is bit 4 of byte 11.
            const auto at = static_cast<std::size_t>(8 * field.offset + b);
            ASSERT_LT(at, owner.size()) << field.cliName;
            EXPECT_EQ(owner[at], -1) << field.cliName << " shares bit " << at;
            owner[at] = static_cast<int>(field.id);
        }
    }
    // Left to no field: the bytes 26-27 and 41-43, bits 12-15 of the effort-value word and
    // bits 4-7 of byte 40.
    std::vector<int> unowned;
    for (std::size_t at = 0; at < owner.size(); ++at) {
        if (owner[at] == -1) {
            unowned.push_back(static_cast<int>(at));
        }
    }
    std::vector<int> expected;
    // As bit numbers these are 92-95, 208-223 and 324-351. The last range joins the upper half of
    // byte 40 to bytes 41-43. They must stay ascending, since the vectors are compared in order.
    for (const auto& [first, last] : std::initializer_list<std::pair<int, int>>{
             {8 * 11 + 4, 8 * 11 + 7}, {8 * 26, 8 * 28 - 1}, {8 * 40 + 4, 8 * 44 - 1}}) {
        for (int at = first; at <= last; ++at) {
            expected.push_back(at);
        }
    }
    EXPECT_EQ(unowned, expected);
}

TEST(FieldTable, NamesTheFieldsAsTheCommandLineAndTheExportDo)
{
    struct Case
    {
        FieldId id;
        const char* cliName;
        const char* jsonPath;
        int largest;
        const char* header;
    };
    const Case cases[] = {
        {FieldId::hp, "hp", "baseStats.hp", 255, "HP"},
        {FieldId::spDefense, "spDefense", "baseStats.spDefense", 255, "SpD"},
        {FieldId::type2, "type2", "types.1", 17, "Type 2"},
        {FieldId::evSpAttack, "ev.spAttack", "effortValues.spAttack", 3, "EV SpA"},
        {FieldId::item1, "item1", "heldItems.0", 464, "Item 1"},
        {FieldId::gender, "gender", "gender.value", 254, "Gender"},
        {FieldId::hatchSteps, "hatchSteps", "hatchSteps", 65280, "Hatch steps"},
        {FieldId::eggGroup1, "eggGroup1", "eggGroups.0", 14, "Egg group 1"},
        {FieldId::color, "color", "color", 10, "Colour"},
        {machineField(0), "tm01", "tms", 1, "TM01"},
        {machineField(91), "tm92", "tms", 1, "TM92"},
        {machineField(92), "hm01", "hms", 1, "HM01"},
        {machineField(99), "hm08", "hms", 1, "HM08"},
    };
    for (const Case& c : cases) {
        const FieldSpec& f = fieldSpec(c.id);
        EXPECT_EQ(f.cliName, c.cliName);
        EXPECT_EQ(f.jsonPath, c.jsonPath) << c.cliName;
        EXPECT_EQ(f.largest, c.largest) << c.cliName;
        EXPECT_EQ(f.header, c.header) << c.cliName;
        // Compares addresses: the search must give the table's own entry, not a copy.
        EXPECT_EQ(findFieldByName(c.cliName), &f);
    }
    // The search ignores case. It knows neither a machine past tm92, since machine 92 is hm01, nor
    // the JSON paths.
    EXPECT_EQ(findFieldByName("EV.SPATTACK"), &fieldSpec(FieldId::evSpAttack));
    EXPECT_EQ(findFieldByName("HM08"), &fieldSpec(machineField(99)));
    EXPECT_EQ(findFieldByName("tm93"), nullptr);
    EXPECT_EQ(findFieldByName("baseStats.hp"), nullptr);
}

TEST(FieldTable, EveryFieldHasALineOfShowWithFieldsOfItsKind)
{
    // A line joins its fields with one separator of their kind ("  ", " / ", " "), so a field
    // of another kind, or one before any label, would print wrongly or not at all.
    ASSERT_FALSE(fieldTable().front().showLabel.empty());
    // The field that opened the current line. It is set on the first pass because the first entry
    // has a label, so the kind check below never meets a null pointer.
    const FieldSpec* line = nullptr;
    std::vector<std::string> labels;
    for (const FieldSpec& field : fieldTable()) {
        if (!field.showLabel.empty()) {
            line = &field;
            labels.push_back(field.showLabel);
        }
        EXPECT_EQ(field.kind, line->kind) << field.cliName << " on the line " << line->showLabel;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Base stats", "Types", "Catch rate", "Base exp", "Growth rate",
                          "Effort values", "Held items", "Gender", "Hatch steps", "Happiness",
                          "Egg groups", "Abilities", "Run chance", "Colour", "TMs", "HMs"}));
    EXPECT_EQ(fieldSpec(FieldId::spAttack).showName, "SP. ATK");
    EXPECT_EQ(fieldSpec(FieldId::evSpAttack).showName, "SP.ATK");
}

TEST(FieldTable, ListEntriesAndStoredValues)
{
    // Egg groups are stored from 1, so stored 1 is entry 0 and stored 0 is no entry (-1). The way
    // back adds the one again: entry 14 is stored as 15.
    EXPECT_EQ(listIndexForStored(ValueList::EggGroups, 1, dp()), 0);
    EXPECT_EQ(listIndexForStored(ValueList::EggGroups, 0, dp()), -1);
    EXPECT_EQ(listIndexForStored(ValueList::Colors, 11, dp()), -1);
    // 128 has just the top bit set and still reads as entry 0, so that bit does not count towards
    // the colour.
    EXPECT_EQ(listIndexForStored(ValueList::Colors, 128, dp()), 0);
    EXPECT_EQ(listIndexForStored(ValueList::Items, 464, dp()), 464);
    EXPECT_EQ(listIndexForStored(ValueList::Items, 465, dp()), -1);
    EXPECT_EQ(storedForListIndex(ValueList::EggGroups, 14), 15);
    EXPECT_EQ(storedForListIndex(ValueList::Abilities, 14), 14);
    EXPECT_TRUE(valueListTexts(ValueList::None, dp()).empty());
}

} // namespace
} // namespace morvane
