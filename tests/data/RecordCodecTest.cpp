/*
 * Checks the conversion between the 44 raw bytes of a species record and the SpeciesRecord that
 * the editor works with. decode turns bytes into shown values, with -1 where a list has no entry
 * for the byte; encode takes the edited record together with the bytes it came from, so that
 * whatever the record cannot express is carried over. The tests cover the round trip, each
 * direction by itself, the bits that must survive an edit, and values that are clamped or refused.
 */
#include "RecordCodec.h"

#include "DiamondGame.h"
#include "Games.h"
#include "NarcFixture.h"

#include <gtest/gtest.h>
#include <random>

namespace morvane {
namespace {

using test::dp;

// Takes the generator by reference, so successive calls give different records. The distribution
// is over int because the standard does not allow it over a byte type.
RecordBytes randomRecord(std::mt19937& random)
{
    std::uniform_int_distribution<int> anyByte(0, 255);
    RecordBytes r{};
    for (auto& b : r) {
        b = static_cast<std::uint8_t>(anyByte(random));
    }
    return r;
}

// Lays single bytes over a base, which is all zero unless given. The base is a copy, so the
// caller's record stays as it was, and at() throws on an offset outside the record.
RecordBytes bytesWith(std::initializer_list<std::pair<int, int>> bytes, RecordBytes base = {})
{
    for (const auto& [offset, value] : bytes) {
        base.at(static_cast<std::size_t>(offset)) = static_cast<std::uint8_t>(value);
    }
    return base;
}

std::vector<int> checkedFlags(const SpeciesRecord& r)
{
    std::vector<int> flags;
    for (int flag = 0; flag < kMachineCount; ++flag) {
        // Counts a machine as checked only at exactly 1, and lists the flags in ascending order,
        // which the comparisons with literal vectors rely on.
        if (r[machineField(flag)] == 1) {
            flags.push_back(flag);
        }
    }
    return flags;
}

TEST(RecordCodec, EncodingTheDecodedRecordGivesTheSameBytes)
{
    // Every value of every byte on a random background, then whole random records.
    std::mt19937 random(2024);
    // Trying 256 values at each of the 44 offsets reaches bytes that decode to "no entry". A type
    // of 18 is shown as -1, for instance, and must still come back as 18, which encode can take
    // only from the old bytes.
    for (int offset = 0; offset < RecordLayout::kRecordSize; ++offset) {
        const RecordBytes background = randomRecord(random);
        for (int value = 0; value < 256; ++value) {
            const RecordBytes b = bytesWith({{offset, value}}, background);
            ASSERT_EQ(encode(decode(b, dp()), b, dp()), b) << "byte " << offset << " = " << value;
        }
    }
    for (int n = 0; n < 20000; ++n) {
        const RecordBytes b = randomRecord(random);
        ASSERT_EQ(encode(decode(b, dp()), b, dp()), b) << "random record " << n;
    }
}

TEST(RecordCodec, DecodesWhatTheEditorShows)
{
    struct Case
    {
        const char* what;
        std::initializer_list<std::pair<int, int>> bytes;
        FieldId field;
        int shown;
    };
    // Words are stored low byte first: D0 01 is 0x01D0 = 464, the last item with an entry. Hatch
    // steps are the byte times 256, so 255 gives 65280. Colour ignores bit 7: 129 is 0x81 and
    // gives 1. Effort yields take two bits each, so 0x0F holds 3 for HP and 3 for Attack. Machine
    // flags start at byte 28: flag 91 is 11 bytes and 3 bits further, at byte 39, bit 3.
    const Case cases[] = {
        {"base Speed", {{3, 200}}, FieldId::speed, 200},
        {"an egg group of 0 has no entry", {{20, 0}}, FieldId::eggGroup1, -1},
        {"egg group 15 is No eggs", {{21, 15}}, FieldId::eggGroup2, 14},
        {"an egg group above 15", {{20, 16}}, FieldId::eggGroup1, -1},
        {"a type above 17", {{7, 18}}, FieldId::type2, -1},
        {"growth rate 6", {{19, 6}}, FieldId::growthRate, -1},
        {"item 464", {{12, 0xD0}, {13, 0x01}}, FieldId::item1, 464},
        {"item 465", {{14, 0xD1}, {15, 0x01}}, FieldId::item2, -1},
        {"ability 124", {{23, 124}}, FieldId::ability2, -1},
        {"colour 129 is Blue", {{25, 129}}, FieldId::color, 1},
        {"colour 138 is Egg", {{25, 138}}, FieldId::color, 10},
        {"colour 11", {{25, 11}}, FieldId::color, -1},
        {"colour 127", {{25, 127}}, FieldId::color, -1},
        {"colour 139", {{25, 139}}, FieldId::color, -1},
        {"hatch 255 steps", {{17, 255}}, FieldId::hatchSteps, 65280},
        {"Sp. Atk yield of 00 01", {{10, 0x00}, {11, 0x01}}, FieldId::evSpAttack, 1},
        {"HP yield of 0F 00", {{10, 0x0F}}, FieldId::evHp, 3},
        {"Attack yield of 0F 00", {{10, 0x0F}}, FieldId::evAttack, 3},
        {"Sp. Def yield of 00 0C", {{11, 0x0C}}, FieldId::evSpDefense, 3},
        {"bits 12-15 are no yield", {{11, 0xF0}}, FieldId::evSpDefense, 0},
        {"gender 31", {{16, 31}}, FieldId::gender, 31},
        {"TM92 is bit 3 of byte 39", {{39, 0x08}}, machineField(91), 1},
        {"HM08 is bit 3 of byte 40", {{40, 0x08}}, machineField(99), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(bytesWith(c.bytes), dp())[c.field], c.shown) << c.what;
    }
    // 255 is the one special value; its neighbour 254 is still an ordinary ratio.
    EXPECT_TRUE(decode(bytesWith({{16, 255}}), dp()).genderless);
    EXPECT_FALSE(decode(bytesWith({{16, 254}}), dp()).genderless);
    // Byte 39 is the twelfth flag byte, so its bits begin at flag 11 * 8 = 88, and 0x1F sets the
    // five from 88 to 92.
    EXPECT_EQ(checkedFlags(decode(bytesWith({{39, 0x1F}}), dp())),
              (std::vector<int>{88, 89, 90, 91, 92}));
    EXPECT_EQ(checkedFlags(decode(bytesWith({{40, 0xF0}}), dp())), std::vector<int>{})
        << "bits 4-7 of byte 40 are no machines";
}

// Edits applied to a decoded record, and the bytes the encoding must give.
TEST(RecordCodec, EncodesEditsAsTheEditorSavesThem)
{
    struct Case
    {
        const char* what;
        std::initializer_list<std::pair<int, int>> before;
        std::initializer_list<std::pair<FieldId, int>> edits;
        std::initializer_list<std::pair<int, int>> after; // bytes that change
    };
    // Steps are divided by 256 and a half goes to the even number: 5248 is 20.5 and gives 20, 5504
    // is 21.5 and gives 22. Yields of 1 for HP and 2 for Speed make 1 + (2 << 6) = 0x81. Sp. Def
    // sits at bits 2-3 of byte 11, so 3 adds 0x0C to the kept 0xA0. An egg group's byte is its
    // list index plus one, with 0 for no selection.
    const Case cases[] = {
        {"hatch 5248 rounds to 20", {}, {{FieldId::hatchSteps, 5248}}, {{17, 20}}},
        {"hatch 5504 rounds to 22", {}, {{FieldId::hatchSteps, 5504}}, {{17, 22}}},
        {"hatch past 65280 is clamped", {}, {{FieldId::hatchSteps, 70000}}, {{17, 255}}},
        {"a number past 255 is clamped", {}, {{FieldId::hp, 999}}, {{0, 255}}},
        {"yields 1 for HP and 2 for Speed",
         {},
         {{FieldId::evHp, 1}, {FieldId::evSpeed, 2}},
         {{10, 0x81}}},
        {"bits 12-15 of the effort word stay",
         {{11, 0xA0}},
         {{FieldId::evSpDefense, 3}},
         {{11, 0xAC}}},
        {"bits 4-7 of byte 40 stay", {{40, 0x50}}, {{machineField(96), 1}}, {{40, 0x51}}},
        {"a changed colour keeps bit 7", {{25, 129}}, {{FieldId::color, 3}}, {{25, 131}}},
        {"an unknown colour changed", {{25, 11}}, {{FieldId::color, 2}}, {{25, 2}}},
        {"egg group entry 14 is 15", {{20, 1}}, {{FieldId::eggGroup1, 14}}, {{20, 15}}},
        {"no egg group selected is 0", {{20, 3}}, {{FieldId::eggGroup1, -1}}, {{20, 0}}},
        {"item 300 as a word", {}, {{FieldId::item2, 300}}, {{14, 0x2C}, {15, 0x01}}},
        {"gender 254", {}, {{FieldId::gender, 254}}, {{16, 254}}},
        {"a machine set to 2 counts as unchecked", {{28, 0x01}}, {{machineField(0), 2}}, {{28, 0}}},
    };
    for (const Case& c : cases) {
        const RecordBytes before = bytesWith(c.before);
        // Starts from the decoded old bytes, so the fields that a case does not edit hold their
        // loaded values and should leave their bytes alone.
        SpeciesRecord record = decode(before, dp());
        for (const auto& [field, value] : c.edits) {
            record[field] = value;
        }
        // The expected record is the old one with just the listed bytes replaced, so a stray
        // change anywhere else fails too.
        EXPECT_EQ(encode(record, before, dp()), bytesWith(c.after, before)) << c.what;
    }
}

TEST(RecordCodec, KeepsWhatTheEditorDoesNotOwn)
{
    std::mt19937 random(99);
    for (int n = 0; n < 2000; ++n) {
        RecordBytes before = randomRecord(random);
        // Set before decoding, so the record is loaded as genderless and the gender value put in
        // below has nowhere to go.
        before[16] = 255; // no gender
        SpeciesRecord record = decode(before, dp());
        record[FieldId::gender] = 100; // hidden slider: never written
        record[FieldId::hp] = 7;
        const RecordBytes after = encode(record, before, dp());
        EXPECT_EQ(after[16], 255);
        EXPECT_EQ(after[0], 7);
        // Bytes that no field of the record covers; they can reach the result only by being copied
        // from the old bytes.
        for (const int unused : {26, 27, 41, 42, 43}) {
            EXPECT_EQ(after[static_cast<std::size_t>(unused)],
                      before[static_cast<std::size_t>(unused)]);
        }
        // The high halves of bytes 11 and 40 and the top bit of the colour share a byte with
        // edited fields, so writing those fields must mask and not replace the whole byte.
        EXPECT_EQ(after[11] & 0xF0, before[11] & 0xF0);
        EXPECT_EQ(after[40] & 0xF0, before[40] & 0xF0);
        EXPECT_EQ(after[25] & 0x80, before[25] & 0x80);
    }
}

TEST(RecordCodec, GenderlessIsTheGenderByte255BothWays)
{
    RecordBytes gendered{};
    gendered[16] = 31;
    SpeciesRecord record = decode(gendered, dp());
    // The gender field still holds 31 here; the flag wins over it when encoding.
    record.genderless = true;
    EXPECT_EQ(encode(record, gendered, dp()), bytesWith({{16, 255}}, gendered));

    const RecordBytes genderless = bytesWith({{16, 255}});
    record = decode(genderless, dp());
    record.genderless = false;
    // Clearing the flag is not enough, since the old byte is 255; the ratio to store has to come
    // from this field.
    record[FieldId::gender] = 127;
    EXPECT_EQ(encode(record, genderless, dp()), bytesWith({{16, 127}}, genderless));
    // Other numbers are clamped at 255, but here that would turn the species genderless again.
    record[FieldId::gender] = 300; // clamped to the slider's end, never 255
    EXPECT_EQ(encode(record, genderless, dp()), bytesWith({{16, 254}}, genderless));
}

TEST(RecordCodec, RefusesAListIndexPastItsList)
{
    SpeciesRecord record = decode({}, dp());
    // The type list ends at index 17, so 18 is the first index past it. On the other side -1
    // stands for no entry, which makes -2 the first negative number that means nothing.
    record[FieldId::type1] = 18;
    EXPECT_THROW(encode(record, {}, dp()), std::out_of_range);
    record[FieldId::type1] = -2;
    EXPECT_THROW(encode(record, {}, dp()), std::out_of_range);
}

} // namespace
} // namespace morvane
