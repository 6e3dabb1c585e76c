// The window's load against the record codec, and every field entered through the window's
// controls against the same value entered through the field's entry function: the same values
// from the same bytes, and the same bytes from the same input.
#include "DiamondGame.h"
#include "EditorTestSupport.h"
#include "FieldBinding.h"
#include "FieldInputs.h"
#include "Games.h"
#include "RecordCodec.h"
#include "RecordEntry.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::dp;

std::map<int, RecordBytes> variedRecords(unsigned seed)
{
    std::map<int, RecordBytes> records;
    for (int r = 0; r < kDiamondPearlMembers; ++r) {
        RecordBytes bytes = test::variedRecord(r, seed);
        // Values without a list entry, and the bits no control shows, on many records.
        if (r % 3 == 0) {
            bytes[11] |= 0xF0;
            bytes[40] |= 0xF0;
            bytes[20] = 0;
            bytes[7] = static_cast<std::uint8_t>(18 + r % 200);
        }
        records[r] = bytes;
    }
    return records;
}

class CodecMatchesEditor : public ::testing::TestWithParam<unsigned>
{};

TEST_P(CodecMatchesEditor, DecodesEveryEntryAsTheEditorLoadsIt)
{
    const auto records = variedRecords(GetParam());
    test::EditorFile file(records);
    int genderless = 0;
    for (int p = 0; p < kSpeciesCount; ++p) {
        const RecordBytes& bytes =
            records.at(speciesTable()[static_cast<std::size_t>(p)].recordNumber);
        const SpeciesRecord decoded = decode(bytes, dp());
        ASSERT_EQ(shownRecord(file.load(p)), decoded)
            << speciesTable()[static_cast<std::size_t>(p)].name;
        genderless += decoded.genderless ? 1 : 0;
    }
    EXPECT_GT(genderless, 0) << "the fixture should hold species without gender";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CodecMatchesEditor, ::testing::Values(1u, 2u, 3u));

// The input given to the window's control, as the user gives it.
void giveControl(SpeciesEditor& editor, const FieldSpec& field, const std::string& input)
{
    const FieldControl control = controlOf(field);
    if (const auto* box = std::get_if<TextBoxId>(&control)) {
        editor.enterText(*box, input); // typed key by key, then the box is left
    } else if (const auto* list = std::get_if<ListBoxId>(&control)) {
        editor.cbo_Click(*list, std::stoi(input));
    } else if (std::holds_alternative<GenderSlider>(control)) {
        editor.hsGenRat_Change(std::stoi(input));
    } else {
        const auto& where = std::get<MachineBox>(control);
        editor.chk_Click(where.array, where.index, std::stoi(input));
    }
}

TEST(OneWayIn, EveryFieldSavesTheSameBytesFromTheWindowAndFromTheEntryFunction)
{
    // Bulbasaur, and a species whose bytes hold what no list shows, a colour with bit 7 set and
    // the bits no field owns.
    const RecordBytes odd = test::withBytes(
        {{7, 30}, {11, 0xF1}, {12, 0xFF}, {13, 0x7F}, {20, 0}, {25, 0x85}, {26, 0x5A}, {40, 0xF3}},
        test::bulbasaurRecord());
    test::EditorFile file({{1, test::bulbasaurRecord()}, {2, odd}});
    int compared = 0;
    for (const int position : {0, 1}) {
        const int recordNumber = speciesTable()[static_cast<std::size_t>(position)].recordNumber;
        for (const FieldSpec& field : fieldTable()) {
            for (const std::string& input : test::fieldInputs(field, dp())) {
                const RecordBytes reference = file.record(recordNumber);
                SCOPED_TRACE(field.cliName + "=" + input + " on record " +
                             std::to_string(recordNumber));

                SpeciesRecord entered = decode(reference, dp());
                const EntryResult result =
                    enterField(entered, field.id, test::enteredText(field, input, dp()), dp());
                ASSERT_TRUE(result.accepted) << result.reason;
                const RecordBytes expected = encode(entered, reference, dp());

                SpeciesEditor& editor = file.load(position);
                giveControl(editor, field, input);
                editor.mnuSave_Click();
                ASSERT_EQ(file.record(recordNumber), expected);

                // Back as it was for the next input.
                test::writeNarc(file.file(), {{1, test::bulbasaurRecord()}, {2, odd}});
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 2 * 128);
}

TEST(OneWayIn, BothAbilitiesNoneIsTheWarningInTheWindowAndARefusalOtherwise)
{
    test::EditorFile file({{1, test::bulbasaurRecord()}});
    SpeciesEditor& editor = file.load(0);
    editor.cbo_Click({ListKind::cboAB, 0}, 0);
    ASSERT_TRUE(editor.cboAB_LostFocus(0)) << "the window warns";
    editor.AbilityWarningClosed();
    EXPECT_EQ(editor.comboBox({ListKind::cboAB, 0}).ListIndex, 1) << "and gives Stench";

    SpeciesRecord record = decode(test::bulbasaurRecord(), dp());
    ASSERT_TRUE(enterField(record, FieldId::ability1, "None", dp()).accepted);
    EXPECT_EQ(abilityProblem(record), SpeciesEditor::kAbilityWarningText);
}

} // namespace
} // namespace morvane
