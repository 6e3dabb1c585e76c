// The editor's save only ever writes into the file it loaded, as it was at the load.
#include "EditorTestSupport.h"
#include "RecordSaveError.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Kind = RecordSaveError::Kind;
using test::EditorFile;

// Record 1, which holds list position 0: 4060 + 44 = 4104, counted from zero.
constexpr std::int32_t kBulbasaur = 4104;

TEST(SafeSave, AFileChangedSinceTheLoadIsNotWritten)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> change;
        Kind kind;
    };
    // Each change trips a different check. The renamed file has the same contents, so only its
    // identity tells it apart. The truncated one keeps 10 bytes of the record. The rewritten one
    // has other bytes in the record.
    const std::vector<Case> cases = {
        {"renamed over",
         [](const fs::path& f) {
             test::writeNarc(f.string() + ".new", {{1, test::bulbasaurRecord()}});
             fs::rename(f.string() + ".new", f);
         },
         Kind::Replaced},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, kBulbasaur + 10); },
         Kind::Resized},
        {"the record rewritten",
         [](const fs::path& f) {
             test::writeNarc(f, {{1, test::withBytes({{0, 7}})}});
         },
         Kind::RecordChanged},
    };
    for (const Case& c : cases) {
        EditorFile file({{1, test::bulbasaurRecord()}});
        SpeciesEditor& editor = file.load(0);
        // The edit makes the shown record differ from the stored one, so a save that went through
        // would alter the file.
        editor.enterText({TextKind::txtBASE, 0}, "99");
        c.change(file.file());
        // Taken after the outside change and before the save, since the refused save must leave
        // the other program's version, not the loaded one.
        const auto changed = test::readAll(file.file());
        try {
            editor.mnuSave_Click();
            ADD_FAILURE() << c.name << ": saved";
        } catch (const RecordSaveError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            EXPECT_TRUE(e.recordUnchanged()) << c.name;
            // The reported position counts from 1, so the record at offset 4104 is given as 4105.
            EXPECT_EQ(e.position(), kBulbasaur + 1) << c.name;
        }
        EXPECT_EQ(test::readAll(file.file()), changed) << c.name;
    }
}

TEST(SafeSave, OverwritingAnotherProgramsChangeWritesWhatIsShown)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    SpeciesEditor& editor = file.load(0);
    editor.enterText({TextKind::txtBASE, 0}, "99");
    // Byte 1 is the attack, which the editor shows, and byte 26 belongs to no control. The pair
    // separates what an overwrite replaces from what it must keep.
    const RecordBytes theirs = test::withBytes({{1, 7}, {26, 5}}, test::bulbasaurRecord());
    test::writeNarc(file.file(), {{1, theirs}});
    EXPECT_THROW(editor.mnuSave_Click(), RecordSaveError);
    EXPECT_EQ(file.record(1), theirs);
    // The argument confirms the overwrite that the plain call has just refused.
    editor.mnuSave_Click(true);
    EXPECT_EQ(file.record(1), test::withBytes({{0, 99}, {26, 5}}, test::bulbasaurRecord()))
        << "the attack they wrote gave way to the one shown; byte 26, no field's, kept theirs";
    // The written bytes are the new reference: the next save needs no answer.
    editor.enterText({TextKind::txtBASE, 0}, "98");
    editor.mnuSave_Click();
    EXPECT_EQ(file.record(1)[0], 98);
}

TEST(SafeSave, ARecordPastTheEndIsShownAsZerosAndNeverWritten)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    // The file now ends at 4112, so bytes 0 to 7 of the record remain and the catch rate at byte 8
    // is the first one missing.
    fs::resize_file(file.file(), kBulbasaur + 8); // the base stats and types are left
    SpeciesEditor& editor = file.load(0);
    EXPECT_EQ(editor.state().txtBASE[0].Text, "45");
    EXPECT_EQ(editor.state().txtCR.Text, "0");
    const auto before = test::readAll(file.file());
    try {
        editor.mnuSave_Click();
        ADD_FAILURE() << "saved past the end";
    } catch (const RecordSaveError& e) {
        EXPECT_EQ(e.kind(), Kind::NotWhole);
    }
    EXPECT_EQ(test::readAll(file.file()), before) << "the file did not grow";
}

TEST(SafeSave, AReadOnlyFileIsOnlyShown)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    // Set before the load, whose caption and save menu are expected to reflect it.
    file.editor().setReadOnly(true);
    SpeciesEditor& editor = file.load(0);
    EXPECT_EQ(editor.state().Caption, "Morvane - Bulbasaur (read-only)");
    EXPECT_FALSE(editor.state().mnuSave.Enabled);
    EXPECT_TRUE(editor.state().txtBASE[0].Enabled) << "the values can still be looked at";
    // The call refuses by itself, so a save does not depend on the menu being disabled.
    EXPECT_THROW(editor.mnuSave_Click(), std::logic_error);
    editor.setReadOnly(false);
    file.load(0);
    EXPECT_EQ(editor.state().Caption, "Morvane - Bulbasaur");
    EXPECT_TRUE(editor.state().mnuSave.Enabled);
}

} // namespace
} // namespace morvane
