/*
 * Checks how typed text becomes a field value of a record, and how a value becomes text again.
 * enterField accepts the text, adjusts it to a value the field can hold and notes the result, or
 * refuses it with a reason and leaves the record alone. The large table runs each text on a fresh
 * Bulbasaur record, mostly with Diamond's lists and sometimes with another game's, as names and
 * limits depend on the game. The later tests cover the switch to and from genderless, the texts
 * fieldText gives, and the rule that one ability must be set.
 */
#include "RecordEntry.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// One text entered into one field. An empty became expects the value to be taken without a note.
// An empty reasonHas is found in any string, so such a row checks nothing about the reason. The
// game comes last because it has a default, which lets most rows leave it out.
struct EntryCase
{
    FieldId field;
    const char* text;
    bool accepted;
    int value;             // the field's value afterwards (unchanged when refused)
    const char* became;    // the note of a clamp or rounding
    const char* reasonHas; // a part of the refusal's reason
    GameId game = GameId::Diamond;
};

// Returns a new record on each call, so an entry made by one case cannot reach the next.
SpeciesRecord bulbasaur()
{
    return decode(test::bulbasaurRecord(), game(GameId::Diamond));
}

const Game& diamond()
{
    return game(GameId::Diamond);
}

TEST(RecordEntry, EntersValuesAsTheCommandLineSets)
{
    // Hatch steps are stored in units of 256 and rounded to the nearest: 5300 / 256 is about 20.7,
    // giving 21 * 256 = 5376. A half goes to the even unit, so 128 (0.5) becomes 0 and 384 (1.5)
    // becomes 512. The top is 255 * 256 = 65280. A gender ratio stops at 254 because 255 marks a
    // genderless record. Refused rows expect Bulbasaur's own value, such as 45 for hp. An empty
    // text means 0 for hp but is refused for gender.
    const EntryCase cases[] = {
        {FieldId::hp, "120", true, 120, "", ""},
        {FieldId::hp, "0045", true, 45, "", ""}, // zeros in front do not count
        {FieldId::hp, "000", true, 0, "", ""},
        {FieldId::hp, "300", true, 255, "255", ""},
        {FieldId::hp, "99999999999", true, 255, "255", ""},
        {FieldId::hp, "", true, 0, "0", ""},
        {FieldId::hp, "12a", false, 45, "", "digits only"},
        {FieldId::hp, "-1", false, 45, "", "digits only"},
        {FieldId::hp, " 5", false, 45, "", "digits only"},
        {FieldId::evSpAttack, "3", true, 3, "", ""},
        {FieldId::evSpAttack, "7", true, 3, "3", ""},
        {FieldId::hatchSteps, "5120", true, 5120, "", ""},
        {FieldId::hatchSteps, "5300", true, 5376, "5376", ""},
        {FieldId::hatchSteps, "128", true, 0, "0", ""},
        {FieldId::hatchSteps, "384", true, 512, "512", ""},
        {FieldId::hatchSteps, "99999", true, 65280, "65280", ""},
        {FieldId::type2, "Flying", true, 2, "", ""},
        {FieldId::type2, "fLyInG", true, 2, "", ""},
        {FieldId::type2, "2", true, 2, "", ""},
        {FieldId::type2, "0002", true, 2, "", ""},
        {FieldId::type2, "18", false, 3, "", "0 to 17"},
        {FieldId::type2, "Sound", false, 3, "", "no such entry"},
        {FieldId::item1, "King's Rock", true, 221, "", ""},
        {FieldId::item1, "king\xE2\x80\x99s rock", true, 221, "", ""},
        {FieldId::eggGroup2, "No eggs", true, 14, "", ""},
        // The held items are the game's: one it does not have is refused as any other value
        // outside the list.
        {FieldId::item1, "Gracidea", false, 0, "", "no such entry in Diamond"},
        {FieldId::item1, "466", false, 0, "", "0 to 464"},
        {FieldId::item1, "Gracidea", true, 466, "", "", GameId::Platinum},
        {FieldId::item1, "Griseous Orb", true, 112, "", "", GameId::Platinum},
        {FieldId::item1, "537", false, 0, "", "0 to 536", GameId::SoulSilver},
        {FieldId::item1, "Enigma Stone", true, 536, "", "", GameId::HeartGold},
        {FieldId::item1, "Explorer Kit", false, 0, "", "no such entry", GameId::HeartGold},
        {FieldId::item1, "Explorer Kit", true, 428, "", "", GameId::Platinum},
        {FieldId::ability2, "Chlorophyll", true, 34, "", ""},
        {machineField(0), "1", true, 1, "", ""},
        {machineField(5), "0", true, 0, "", ""},
        {machineField(5), "2", false, 1, "", "1 to check"},
        {machineField(99), "yes", false, 0, "", "1 to check"},
        {FieldId::gender, "127", true, 127, "", ""},
        {FieldId::gender, "254", true, 254, "", ""},
        {FieldId::gender, "300", true, 254, "254", ""},
        {FieldId::gender, "half", false, 31, "", "0 to 254"},
        {FieldId::gender, "", false, 31, "", "0 to 254"},
    };
    for (const EntryCase& c : cases) {
        // The trace names field, text and game, as a failure inside the loop would not tell which
        // row it came from.
        SCOPED_TRACE(fieldSpec(c.field).cliName + "=" + c.text + " in " +
                     std::string(game(c.game).name));
        SpeciesRecord record = bulbasaur();
        const SpeciesRecord before = record;
        const EntryResult result = enterField(record, c.field, c.text, game(c.game));
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(record[c.field], c.value);
        EXPECT_EQ(result.became, c.became);
        EXPECT_NE(result.reason.find(c.reasonHas), std::string::npos) << result.reason;
        // Puts the old value back into the entered field of a copy. If the copy then equals the
        // record from before, no other field was changed.
        SpeciesRecord others = record;
        others[c.field] = before[c.field];
        EXPECT_EQ(others, before) << "only the field entered changes";
    }
}

TEST(RecordEntry, GenderlessIsEditable)
{
    SpeciesRecord record = bulbasaur();
    // ASSERT is used because the checks below mean nothing if the entry was refused. The word is
    // typed with a capital and shown without one.
    ASSERT_TRUE(enterField(record, FieldId::gender, "Genderless", diamond()).accepted);
    EXPECT_TRUE(record.genderless);
    EXPECT_EQ(fieldText(record, FieldId::gender, diamond()), "genderless");

    // A species without gender takes a ratio and has one from then on.
    ASSERT_TRUE(enterField(record, FieldId::gender, "127", diamond()).accepted);
    EXPECT_FALSE(record.genderless);
    EXPECT_EQ(fieldText(record, FieldId::gender, diamond()), "127");
}

TEST(RecordEntry, CellTextsAreWhatTheControlsShow)
{
    SpeciesRecord record = bulbasaur();
    EXPECT_EQ(fieldText(record, FieldId::hp, diamond()), "45");
    EXPECT_EQ(fieldText(record, FieldId::type1, diamond()), "Grass");
    EXPECT_EQ(fieldText(record, FieldId::hatchSteps, diamond()), "5120");
    // The growth rate is shown as the text of its list entry, an experience total with separators,
    // and not as the stored index.
    EXPECT_EQ(fieldText(record, FieldId::growthRate, diamond()), "1,059,860");
    EXPECT_EQ(fieldText(record, machineField(5), diamond()), "1");
    record[FieldId::type2] = -1; // a stored type no entry shows
    EXPECT_EQ(fieldText(record, FieldId::type2, diamond()), "");
    record[FieldId::item1] = 112; // a "???" until Platinum
    // The same stored number is named by the game passed in, so 112 gives two different texts here
    // and in the next check.
    EXPECT_EQ(fieldText(record, FieldId::item1, diamond()), "???");
    EXPECT_EQ(fieldText(record, FieldId::item1, game(GameId::Platinum)), "Griseous Orb");
}

TEST(RecordEntry, BothAbilitiesNoneIsAProblem)
{
    SpeciesRecord record = bulbasaur();
    EXPECT_EQ(abilityProblem(record), ""); // Overgrow and None
    // Bulbasaur's second ability is already None, so clearing the first leaves both unset. An
    // empty result means there is no problem.
    record[FieldId::ability1] = 0;
    EXPECT_EQ(abilityProblem(record), "You need to set at least one ability!");
}

} // namespace
} // namespace morvane
