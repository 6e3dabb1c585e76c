// The undo history of the shown species and its modified state, which compares what a save
// would write rather than what the boxes say.
#include "EditHistory.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::EditorFile;

// The loaded record gives these controls their starting values: HP 45, hatch 20 units of 256
// (5120), first type 12 and colour 3. The expectations below count on them.
const TextBoxId kHp{TextKind::txtBASE, 0};
const TextBoxId kHatch{TextKind::txtHatch};
const ListBoxId kType1{ListKind::cboTYPE, 0};
const ListBoxId kColor{ListKind::cboColor};

// GoogleTest builds a new fixture for each test, so every test starts with its own file, editor
// and empty history and leaves nothing to the next one.
class History : public testing::Test
{
protected:
    // List position 0 shows record 1, which is why the known record is stored under key 1 and then
    // loaded with 0.
    History() : file({{1, test::bulbasaurRecord()}})
    {
        // The load must come first, since reset() takes the values the editor holds at that moment
        // as the clean state and the first step.
        file.load(0);
        history.reset(editor());
    }
    SpeciesEditor& editor() { return file.editor(); }
    // One committed change.
    void edit(const std::function<void(SpeciesEditor&)>& change)
    {
        // The history does not watch the editor. A change becomes a step of its own only when
        // commit() compares the editor with the last step.
        change(editor());
        history.commit(editor());
    }

    EditorFile file;
    EditHistory history;
};

TEST_F(History, ALoadIsCleanWithNothingToUndo)
{
    EXPECT_FALSE(history.isModified(editor()));
    EXPECT_FALSE(history.canUndo(editor()));
    EXPECT_FALSE(history.canRedo(editor()));
    EXPECT_FALSE(history.undo(editor()));
}

TEST_F(History, ModifiedComparesWritesNotTexts)
{
    struct Case
    {
        const char* what;
        std::function<void(SpeciesEditor&)> change;
        bool modified;
    };
    // The first three changes alter a text or repeat a pick but would store the same bytes: "045"
    // is still 45, and 5200 / 256 is about 20.3, which rounds to the loaded 20. 5376 is 21 * 256,
    // so it would store another byte.
    const Case cases[] = {
        {"zeros in front", [](SpeciesEditor& e) { e.Change(kHp, "045"); }, false},
        {"hatch within its unit of 256", [](SpeciesEditor& e) { e.Change(kHatch, "5200"); }, false},
        {"the same list entry again", [](SpeciesEditor& e) { e.cbo_Click(kType1, 12); }, false},
        {"another base stat", [](SpeciesEditor& e) { e.Change(kHp, "46"); }, true},
        {"another hatch unit", [](SpeciesEditor& e) { e.Change(kHatch, "5376"); }, true},
        {"another colour", [](SpeciesEditor& e) { e.cbo_Click(kColor, 0); }, true},
        {"a TM box", [](SpeciesEditor& e) { e.chk_Click(CheckArray::chkTM18, 0, 1); }, true},
        {"the gender slider", [](SpeciesEditor& e) { e.hsGenRat_Change(127); }, true},
        {"(Un)Check All", [](SpeciesEditor& e) { e.chkAll_Click(1); }, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a new load and reset, as an edit left from the case before would
        // make the unmodified cases fail. Nothing is committed here: isModified() looks at the
        // editor's current values.
        file.load(0);
        history.reset(editor());
        c.change(editor());
        EXPECT_EQ(history.isModified(editor()), c.modified) << c.what;
    }
}

TEST_F(History, UndoAndRedoStepThroughSeveralKindsOfEdits)
{
    // Complete snapshots of both ends, so that the final comparisons also catch a control that the
    // single checks do not look at.
    const EditValues loaded = editor().values();
    edit([](SpeciesEditor& e) { e.enterText(kHp, "99"); });
    edit([](SpeciesEditor& e) { e.cbo_Click(kType1, 0); });
    edit([](SpeciesEditor& e) { e.chkAll_Click(1); });
    edit([](SpeciesEditor& e) { e.hsGenRat_Change(0); });
    const EditValues last = editor().values();

    ASSERT_TRUE(history.undo(editor())); // the slider
    // 31 is the gender byte of the loaded record, and 31 / 254 gives the 12.2% in the label. The
    // label must follow the slider when a step is restored.
    EXPECT_EQ(editor().state().hsGenRat.Value, 31);
    EXPECT_EQ(editor().state().lblGenRatio[1].Caption, "F\r\n12.2%"); // through the rules
    ASSERT_TRUE(history.undo(editor()));                              // all 100 boxes as one step
    EXPECT_EQ(editor().machine(0).Value, 0);
    EXPECT_EQ(editor().machine(5).Value, 1); // TM06 as loaded
    EXPECT_EQ(editor().state().chkAll.Value, 0);
    ASSERT_TRUE(history.undo(editor()));
    EXPECT_EQ(editor().comboBox(kType1).ListIndex, 12);
    ASSERT_TRUE(history.undo(editor()));
    EXPECT_EQ(editor().textBox(kHp).Text, "45");
    // Four edits give four undos. The fifth call returns false and must leave the loaded values as
    // they are.
    EXPECT_FALSE(history.undo(editor()));
    EXPECT_EQ(editor().values(), loaded);
    EXPECT_FALSE(history.isModified(editor())); // back to the clean state

    // redo() returns false once the last step is reached, which ends the loop after the four
    // edits.
    while (history.redo(editor())) {
    }
    EXPECT_EQ(editor().values(), last);
    EXPECT_TRUE(history.isModified(editor()));
}

TEST_F(History, ValuesNotCommittedAreCommittedThenUndoneAsOneStep)
{
    // Neither text is committed. undo() must first record the pending "12" as a step, or redo()
    // would have nothing to return to. The "1" in between never becomes a step.
    editor().Change(kHp, "1");
    editor().Change(kHp, "12"); // typing, the box not left yet
    EXPECT_TRUE(history.canUndo(editor()));
    EXPECT_FALSE(history.canRedo(editor()));
    ASSERT_TRUE(history.undo(editor()));
    EXPECT_EQ(editor().textBox(kHp).Text, "45");
    ASSERT_TRUE(history.redo(editor()));
    EXPECT_EQ(editor().textBox(kHp).Text, "12");
}

TEST_F(History, ANewChangeDropsWhatCouldBeRedone)
{
    edit([](SpeciesEditor& e) { e.Change(kHp, "10"); });
    edit([](SpeciesEditor& e) { e.Change(kHp, "20"); });
    // The steps are now 45, 10 and 20, with 10 current. Committing 30 replaces 20, so the next
    // undo goes from 30 to 10.
    history.undo(editor());
    edit([](SpeciesEditor& e) { e.Change(kHp, "30"); });
    EXPECT_FALSE(history.canRedo(editor()));
    history.undo(editor());
    EXPECT_EQ(editor().textBox(kHp).Text, "10");
}

TEST_F(History, ACommitWithoutAChangeIsNoStep)
{
    EXPECT_FALSE(history.commit(editor()));
    // Setting the loaded value again leaves nothing to record, so commit() returns false and adds
    // no step that an undo would appear to ignore.
    editor().Change(kHp, "45");
    EXPECT_FALSE(history.commit(editor()));
    EXPECT_FALSE(history.canUndo(editor()));
}

TEST_F(History, ASaveIsTheNewCleanState)
{
    edit([](SpeciesEditor& e) { e.Change(kHp, "50"); });
    editor().mnuSave_Click();
    // markSaved() moves the clean state to the values just saved but keeps the steps. Undo
    // therefore still reaches 45, which now counts as modified because the file holds 50.
    history.markSaved(editor());
    EXPECT_FALSE(history.isModified(editor()));
    ASSERT_TRUE(history.undo(editor())); // back before the save: differs from the file now
    EXPECT_TRUE(history.isModified(editor()));
    history.redo(editor());
    EXPECT_FALSE(history.isModified(editor()));
}

TEST_F(History, ClearedOrNotRecordingKeepsNothing)
{
    // After clear() there is no state to compare with, so a change is neither recorded nor
    // reported as modified until the next reset().
    history.clear();
    editor().Change(kHp, "50");
    EXPECT_FALSE(history.commit(editor()));
    EXPECT_FALSE(history.isModified(editor()));
    EXPECT_FALSE(history.canUndo(editor()));

    // Recording is switched off before the reset, so even the reset must not leave a state behind
    // that later changes could be compared with.
    history.setRecording(false);
    history.reset(editor());
    editor().Change(kHp, "60");
    EXPECT_FALSE(history.commit(editor()));
    EXPECT_FALSE(history.isModified(editor()));
    EXPECT_FALSE(history.undo(editor()));
}

TEST_F(History, TheOldestStepsGoBeyondTheLimit)
{
    for (std::size_t n = 0; n < EditHistory::kMaxSteps + 10; ++n) {
        // The values alternate between 2 and 1, because a commit that changes nothing would add no
        // step and the limit would not be reached.
        edit([n](SpeciesEditor& e) { e.Change(kHp, std::to_string(n % 2 ? 1 : 2)); });
    }
    std::size_t undone = 0;
    while (history.undo(editor()))
        ++undone;
    // The limit counts stored states, the current one included, so kMaxSteps states allow one undo
    // fewer.
    EXPECT_EQ(undone, EditHistory::kMaxSteps - 1);
    EXPECT_NE(editor().textBox(kHp).Text, "45"); // the load's step was dropped
}

} // namespace
} // namespace morvane
