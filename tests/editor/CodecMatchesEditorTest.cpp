// The record codec against the editor's own per-field load and save: the same values from the
// same bytes, and the same bytes from the same edits.
#include "DiamondGame.h"
#include "EditorTestSupport.h"
#include "FieldBinding.h"
#include "Games.h"
#include "RecordCodec.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>
#include <random>

namespace morvane {
namespace {

using test::dp;

std::map<int, RecordBytes> variedRecords(unsigned seed)
{
    std::map<int, RecordBytes> records;
    for (int r = 0; r < RecordLayout::kRecordCount; ++r) {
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

// What the editor's save writes for edits made through its handlers is what encoding the
// shown values into the loaded bytes gives, apart from the bits the save may clear (bits 12-15
// of the effort-value word, bits 4-7 of byte 40).
TEST_P(CodecMatchesEditor, EncodesEditsAsTheEditorSavesThem)
{
    const auto records = variedRecords(GetParam());
    test::EditorFile file(records);
    std::mt19937 random(GetParam());
    const auto pick = [&](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    const auto comparable = [](RecordBytes r) {
        r[11] &= 0x0F;
        r[40] &= 0x0F;
        return r;
    };
    for (int p = 0; p < kSpeciesCount; p += 7) {
        const int recordNumber = speciesTable()[static_cast<std::size_t>(p)].recordNumber;
        SpeciesEditor& editor = file.load(p);
        for (int edit = 0; edit < 6; ++edit) {
            const FieldSpec& field =
                fieldTable()[static_cast<std::size_t>(pick(static_cast<int>(kFieldCount)))];
            const FieldControl control = controlOf(field);
            if (const auto* box = std::get_if<TextBoxId>(&control)) {
                editor.enterText(*box, std::to_string(pick(field.largest + 2)));
            } else if (const auto* list = std::get_if<ListBoxId>(&control)) {
                editor.cbo_Click(*list, pick(field.largest + 1));
            } else if (std::holds_alternative<GenderSlider>(control)) {
                if (editor.state().hsGenRat.Enabled) {
                    editor.hsGenRat_Change(pick(255));
                }
            } else {
                const auto& where = std::get<MachineBox>(control);
                editor.chk_Click(where.array, where.index, pick(2));
            }
        }
        const RecordBytes expected = encode(shownRecord(editor), file.record(recordNumber), dp());
        editor.mnuSave_Click();
        ASSERT_EQ(comparable(file.record(recordNumber)), comparable(expected)) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CodecMatchesEditor, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace morvane
