/*
 * Checks bulk edits on a table of species records, the parsing and placing of pasted text, and the
 * filter that picks rows. The fixture writes an archive to a temporary directory and reads it into
 * a PendingRecords; applyCells and copyRecordOnto change the records held there and report the
 * outcome, with a refusal, notes and the entries changed. Pasted text goes through parseTabText
 * into rows and through pasteCells into CellEdits, the form applyCells takes. The filter tests
 * need no archive: they decode one record and vary the entry, the game and the filter text.
 */
#include "TableEdits.h"

#include "EditorTestSupport.h"
#include "RecordLayout.h"
#include "SpeciesFilter.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Zero-based table entries, not member numbers: entry 24 is member 25, which is why SetUp stores
// Pikachu under 25.
constexpr int kBulbasaur = 0;
constexpr int kIvysaur = 1;
constexpr int kPikachu = 24;

class TableEditsTest : public ::testing::Test
{
protected:
    // The archive has to be on disk before setSource and readAll look for it. Every member gets
    // the same bytes, so the entries differ by name and number but, except for Pikachu, not by
    // content.
    void SetUp() override
    {
        std::map<int, RecordBytes> records;
        for (int r = 0; r < kDiamondPearlMembers; ++r) {
            records[r] = test::bulbasaurRecord();
        }
        // Pikachu: Electric, no gender, an item no list entry shows, colour with bit 7 set.
        records[25] = test::withBytes(
            {{6, 13}, {7, 13}, {12, 0xF0}, {13, 0x03}, {16, 255}, {25, 0x85}, {26, 0x5A}},
            test::bulbasaurRecord());
        test::writeNarc(file, records);
        pending.setSource(standardArchiveSource(file.string(), {GameId::Diamond}));
        pending.readAll();
    }

    // The order matters: file is built from dir, so dir has to be declared first. Members are
    // destroyed in reverse, so pending goes before the directory does.
    test::TempDir dir;
    std::filesystem::path file = dir.path() / "personal.narc";
    PendingRecords pending;
};

TEST_F(TableEditsTest, OneValueIntoManyRecords)
{
    std::vector<CellEdit> cells;
    for (int e = 0; e < pending.entryCount(); ++e) {
        // machineField counts from 0. Machine 25 is 3 * 8 + 1, so it is bit 1 (0x02) of byte 28 +
        // 3, as checked below.
        cells.push_back({e, machineField(25), "1"}); // TM26
    }
    const EditOutcome outcome = applyCells(pending, cells);
    ASSERT_FALSE(outcome.refused()) << outcome.refusal;
    // All 498 entries belong to one change, which is why the single undo below empties the pending
    // list.
    EXPECT_EQ(outcome.change.entries.size(), 498U);
    for (int e = 0; e < pending.entryCount(); ++e) {
        ASSERT_EQ(pending.record(e)[machineField(25)], 1);
        ASSERT_EQ(pending.bytes(e)[28 + 3] & 0x02, 0x02);
    }

    // Undo puts every record back.
    pending.undo();
    EXPECT_TRUE(pending.pendingEntries().empty());
}

// The second value is a nine and a letter O. The cells are applied all or none, so Bulbasaur's
// valid 90 is dropped too, and the refusal names the species, the field and the text as entered.
TEST_F(TableEditsTest, ARefusedValueAnywhereChangesNothing)
{
    const EditOutcome outcome =
        applyCells(pending, {{kBulbasaur, FieldId::hp, "90"}, {kIvysaur, FieldId::hp, "9O"}});
    EXPECT_EQ(outcome.refusal, "Ivysaur: hp=9O: the field takes digits only");
    EXPECT_TRUE(outcome.change.empty());
    EXPECT_TRUE(pending.pendingEntries().empty());
}

// A number out of range or between two steps is adjusted with a note instead of refused. 5300 /
// 256 is about 20.7, so 21 is stored, and the note gives what that stands for: 21 * 256 = 5376.
TEST_F(TableEditsTest, ClampedValuesAreTakenAndNoted)
{
    const EditOutcome outcome = applyCells(
        pending, {{kBulbasaur, FieldId::hp, "300"}, {kIvysaur, FieldId::hatchSteps, "5300"}});
    ASSERT_FALSE(outcome.refused());
    EXPECT_EQ(outcome.notes, (std::vector<std::string>{"Bulbasaur: hp=300 became 255",
                                                       "Ivysaur: hatchSteps=5300 became 5376"}));
    EXPECT_EQ(pending.record(kBulbasaur)[FieldId::hp], 255);
    EXPECT_EQ(pending.bytes(kIvysaur)[RecordLayout::kHatchSteps], 21);
}

TEST_F(TableEditsTest, BothAbilitiesNoneIsRefusedOnlyWhenAnAbilityIsEntered)
{
    // Bulbasaur's second ability is "None" already.
    EXPECT_EQ(applyCells(pending, {{kBulbasaur, FieldId::ability2, "none"}}).refusal, "");
    // Ability 1 is the only one set, so clearing it would leave none, and the edit is refused. The
    // edit before passed because it left ability 1 alone.
    EXPECT_EQ(applyCells(pending, {{kBulbasaur, FieldId::ability1, "none"}}).refusal,
              "Bulbasaur: You need to set at least one ability!");
    EXPECT_EQ(pending.record(kBulbasaur)[FieldId::ability1], 65) << "Overgrow stays";
    // Both given in one paste: judged on the record they make together.
    EXPECT_EQ(applyCells(pending, {{kIvysaur, FieldId::ability1, "None"},
                                   {kIvysaur, FieldId::ability2, "Stench"}})
                  .refusal,
              "");
}

TEST(TableText, ParsesTabSeparatedRows)
{
    using Rows = std::vector<std::vector<std::string>>;
    // The line end after the last row does not start another row.
    EXPECT_EQ(parseTabText("1\t2\n3\t4\n"), (Rows{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(parseTabText("1\r\n2\r\n"), (Rows{{"1"}, {"2"}}));
    // Nothing between two tabs is still a cell; dropping it would move "b" one column to the left.
    EXPECT_EQ(parseTabText("a\t\tb"), (Rows{{"a", "", "b"}}));
    // A blank line inside the text stays a row with one empty cell, so the rows after it keep
    // their places. Empty text gives no rows at all.
    EXPECT_EQ(parseTabText("x\n\ny"), (Rows{{"x"}, {""}, {"y"}}));
    EXPECT_EQ(parseTabText(""), Rows{});
}

// The first argument lists the entries of the selected rows in table order, which need not be
// sorted. The cells come out row by row: entry 5 gets "1" and "2", entry 9 gets "3" and "4". A
// column without a field uses up its text ("x", "y") without making an edit, so the next column
// still gets the right one.
TEST(TableText, ABlockGoesToTheCellsFromItsCorner)
{
    const std::vector<std::optional<FieldId>> columns = {FieldId::hp, std::nullopt,
                                                         FieldId::attack};
    const auto cells = pasteCells({5, 9, 2}, columns, {{"1", "x", "2"}, {"3", "y", "4"}});
    ASSERT_EQ(cells.size(), 4U); // the third row has no line; the middle column takes none
    EXPECT_EQ(cells[0].entry, 5);
    EXPECT_EQ(cells[1].field, FieldId::attack);
    EXPECT_EQ(cells[1].text, "2");
    EXPECT_EQ(cells[3].entry, 9);
    EXPECT_EQ(cells[3].text, "4");

    const auto filled = pasteCells({1, 2, 3}, {FieldId::speed}, {{"77"}});
    ASSERT_EQ(filled.size(), 3U); // one cell fills the selection
    EXPECT_EQ(filled[2].entry, 3);
    EXPECT_EQ(filled[2].text, "77");
}

// Pikachu's stored colour is 0x85 and the target's 0x03. The copy takes the low seven bits from
// the first and bit 7 from the second, giving 0x05. Byte 26 belongs to no field, so the target's
// 0x11 stays and Pikachu's 0x5A is not taken.
TEST_F(TableEditsTest, CopyingARecordCopiesEveryFieldAndKeepsTheTargetsOtherBits)
{
    const RecordBytes pikachu = pending.bytes(kPikachu);
    RecordBytes target = test::bulbasaurRecord();
    target[26] = 0x11;
    target[RecordLayout::kColor] = 0x03; // bit 7 clear
    const RecordBytes copied = withFieldsOf(pikachu, target, pending.game());
    EXPECT_EQ(decode(copied, pending.game()), decode(pikachu, pending.game()));
    EXPECT_EQ(copied[16], 255) << "the missing gender is copied";
    EXPECT_EQ(copied[12], 0xF0) << "an item no entry shows is copied as stored";
    EXPECT_EQ(copied[13], 0x03);
    EXPECT_EQ(copied[26], 0x11) << "a byte no field owns stays the target's";
    EXPECT_EQ(copied[RecordLayout::kColor], 0x05) << "the colour's bit 7 stays the target's";

    // Ivysaur is named twice and out of order; the change lists each entry once, in ascending
    // order.
    const EditOutcome outcome = copyRecordOnto(pending, pikachu, {kIvysaur, kBulbasaur, kIvysaur});
    EXPECT_EQ(outcome.change.entries, (std::vector<int>{kBulbasaur, kIvysaur}));
    EXPECT_EQ(pending.record(kIvysaur), decode(pikachu, pending.game()));
}

TEST(SpeciesFilterRules, KeepsRowsByDexRangeNameTypeOrAbility)
{
    // The record is Bulbasaur's in every case, so types and abilities stay the same. The dex
    // number and the name come from the entry and the game.
    const Game& platinum = game(GameId::Platinum);
    const SpeciesRecord bulbasaur = decode(test::bulbasaurRecord(), platinum);
    const int origin = *findSpeciesEntry(platinum, "Giratina (Origin)");
    const int heat = *findSpeciesEntry(platinum, "Rotom (Heat)");
    struct Case
    {
        int entry;
        const char* filter;
        bool kept;
        // Cases that leave this out run with Diamond.
        GameId game = GameId::Diamond;
    };
    // A plain text is tried as a number or range, where either end may come first and spaces are
    // allowed, and as part of a name, type or ability in any case. Entry 387 is a form of Deoxys
    // and answers to 386, not to its place in the table. "1-" has no second number and matches
    // nothing.
    const Case cases[] = {
        {0, "", true},
        {0, "1-151", true},
        {0, "151-1", true},
        {0, "2-151", false},
        {0, "1", true},
        {387, "386", true}, // Deoxys (Defense)
        {387, "387-493", false},
        {0, "bulba", true},
        {0, "SAUR", true},
        {0, "grass", true},
        {0, "overgrow", true},
        {0, "Fire", false},
        {0, " 1 - 2 ", true},
        {0, "1-", false},
        // The forms of the later games: their species' numbers, their own names.
        {origin, "487", true, GameId::Platinum},
        {origin, "origin", true, GameId::Platinum},
        {heat, "479", true, GameId::HeartGold},
        {heat, "480-493", false, GameId::HeartGold},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesFilter(game(c.game), c.entry, bulbasaur, c.filter), c.kept)
            << c.entry << " \"" << c.filter << "\"";
    }
    // 45 + 49 + 49 + 45 + 65 + 65 = 318.
    EXPECT_EQ(statTotal(bulbasaur), 318);
}

TEST(SpeciesFilterRules, ColumnTermsMatchTheirColumnOnlyAndAllMustHold)
{
    const Game& diamond = game(GameId::Diamond);
    // Bulbasaur: 45/49/49/45/65/65 (318), Grass/Poison, Overgrow, Monster/Grass, catch rate 45.
    const SpeciesRecord bulbasaur = decode(test::bulbasaurRecord(), diamond);
    // Terms are separated by spaces and all have to hold. "type" looks at both types, "type1" and
    // "type2" at one. "type!=grass" fails although the second type is Poison, because "!=" wants
    // neither type to match. On number columns ":" means the same as "=", and "dex" also takes a
    // range.
    const struct
    {
        const char* filter;
        bool kept;
        const char* problem = "";
    } cases[] = {
        {"type:grass", true},
        {"type:POISON", true},
        {"type:gra", false, "no type is called \"gra\""}, // a value is matched whole
        {"type1:grass", true},
        {"type2:grass", false},
        {"type!=fire", true},
        {"type!=grass", false},
        {"ability:overgrow", true},
        {"ability:levitate", false},
        {"ability:\"rock head\"", false},
        {"egg:monster", true},
        {"egg:dragon", false},
        {"hp>44", true},
        {"hp>45", false},
        {"hp>=45", true},
        {"hp=45", true},
        {"hp:45", true},
        {"hp!=45", false},
        {"speed<46", true},
        {"spattack<=64", false},
        {"catchrate=45", true},
        {"bst>=318", true},
        {"bst>318", false},
        {"total<400", true},
        {"dex:1-151", true},
        {"dex:2-151", false},
        {"dex<2", true},
        {"name:bulba", true},
        {"name:grass", false}, // the type is not the name
        {"grass dex:1", true},
        {"type:grass hp>100", false},
        {"type:grass   egg:monster bst>=300", true},
        {"rock", false},
        // Terms not understood keep nothing and say why.
        {"foo:1", false, "unknown column \"foo\""},
        {"type2:rok", false, "no type2 is called \"rok\""},
        {"hp>lots", false, "\"lots\" is not a number"},
        {"type>3", false, "a list column takes"},
        {"hp>", false, "no value after hp>"},
    };
    for (const auto& c : cases) {
        const SpeciesFilter filter(c.filter, diamond);
        EXPECT_EQ(filter.matches(0, bulbasaur), c.kept) << c.filter;
        // find also succeeds for an empty expected text, whatever the problem says. The next check
        // closes that gap: an understood filter must report no problem.
        EXPECT_NE(filter.problem().find(c.problem), std::string::npos)
            << c.filter << ": " << filter.problem();
        EXPECT_EQ(filter.problem().empty(), std::string(c.problem).empty()) << c.filter;
    }
    // An ability's words may be written together or in quotes; the plain text still finds it
    // anywhere in the name, the types and the abilities.
    const int bagon = *findSpeciesEntry(diamond, "Bagon");
    // Only the ability is replaced; the types stay Grass and Poison. So "rock" can match through
    // the ability alone, and "type:rock" below must not match.
    SpeciesRecord rockHead = bulbasaur;
    rockHead[FieldId::ability1] = 69; // Rock Head
    for (const char* filter :
         {"ability:rockhead", "ability:\"Rock Head\"", "ability:rock_head", "rock", "rock head"})
        EXPECT_TRUE(SpeciesFilter(filter, diamond).matches(bagon, rockHead)) << filter;
    EXPECT_FALSE(SpeciesFilter("type:rock", diamond).matches(bagon, rockHead));
    EXPECT_TRUE(SpeciesFilter("", diamond).keepsAll());
}

} // namespace
} // namespace morvane
