// The one history of an open file's document, as both windows use it: edits from the table and
// from the main window's controls in any order, undo and redo, merging, Save All, undoing past
// a save, Discard, a reload after another program changed the file, and another file.
#include "EditorTestSupport.h"
#include "FieldBinding.h"
#include "PendingRecords.h"
#include "RecordLayout.h"
#include "SpeciesTable.h"
#include "TableEdits.h"

#include <fstream>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::readAll;

constexpr int kBulbasaur = 0;
constexpr int kIvysaur = 1;
constexpr int kVenusaur = 2;

const TextBoxId kHpBox{TextKind::txtBASE, 0};
const TextBoxId kHatchBox{TextKind::txtHatch};
const ListBoxId kType1{ListKind::cboTYPE, 0};
const ListBoxId kColor{ListKind::cboColor};

class DocumentHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::map<int, RecordBytes> records;
        for (int r = 0; r < kDiamondPearlMembers; ++r) {
            records[r] = test::bulbasaurRecord();
        }
        test::writeNarc(file, records);
        original = readAll(file);
        doc.setSource(standardArchiveSource(file.string(), {GameId::Diamond}));
        doc.readAll();
        window.setSource(doc.source());
    }

    // The main window: shows the entry's record as the document holds it, lets `change` work
    // on its controls, and records what they then describe as an edit.
    std::uint64_t windowEdit(int entry, const std::function<void(SpeciesEditor&)>& change)
    {
        window.showRecord(entry, doc.bytes(entry));
        change(window);
        return doc.setBytes(entry, encodeShown(window, doc.bytes(entry)), "Edit");
    }
    // The table: one cell typed.
    void tableEdit(int entry, FieldId field, const std::string& text)
    {
        ASSERT_FALSE(applyCells(doc, {{entry, field, text}}, "cell").refused());
    }
    int hp(int entry) const { return doc.record(entry)[FieldId::hp]; }
    int tm(int entry, int flag) const { return doc.record(entry)[machineField(flag)]; }

    test::TempDir dir;
    std::filesystem::path file = dir.path() / "personal.narc";
    std::vector<std::uint8_t> original;
    PendingRecords doc;
    SpeciesEditor window;
};

TEST_F(DocumentHistory, TableAndWindowEditsOfOneSpeciesAreUndoneInTheOrderTheyWereMade)
{
    tableEdit(kBulbasaur, FieldId::hp, "99");
    windowEdit(kBulbasaur, [](SpeciesEditor& e) { e.chk_Click(CheckArray::chkTM18, 0, 1); });
    ASSERT_EQ(hp(kBulbasaur), 99) << "the window's edit keeps the table's";
    ASSERT_EQ(tm(kBulbasaur, 0), 1);

    // An undo (from either window: there is one history) takes back the later edit only.
    ASSERT_NE(doc.undo(), nullptr);
    EXPECT_EQ(hp(kBulbasaur), 99);
    EXPECT_EQ(tm(kBulbasaur, 0), 0);
    EXPECT_TRUE(doc.isPending(kBulbasaur));
    ASSERT_NE(doc.undo(), nullptr);
    EXPECT_EQ(hp(kBulbasaur), 45);
    EXPECT_FALSE(doc.isPending(kBulbasaur)) << "back to the reference: not modified";
    EXPECT_EQ(doc.undo(), nullptr);

    ASSERT_NE(doc.redo(), nullptr);
    ASSERT_NE(doc.redo(), nullptr);
    EXPECT_EQ(hp(kBulbasaur), 99);
    EXPECT_EQ(tm(kBulbasaur, 0), 1);
    EXPECT_EQ(doc.redo(), nullptr);
    EXPECT_EQ(readAll(file), original) << "nothing written before a save";
}

TEST_F(DocumentHistory, AStepTellsWhichSpeciesItChanged)
{
    tableEdit(kIvysaur, FieldId::hp, "10");
    windowEdit(kBulbasaur, [](SpeciesEditor& e) { e.enterText(kHpBox, "11"); });
    const HistoryStep* step = doc.undo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->change.entries, std::vector<int>{kBulbasaur});
    EXPECT_EQ(step->text, "Edit");
    step = doc.undo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->change.entries, std::vector<int>{kIvysaur});
    EXPECT_EQ(step->text, "cell");
}

TEST_F(DocumentHistory, ConsecutiveEditsOfOneFieldOfOneSpeciesMerge)
{
    tableEdit(kBulbasaur, FieldId::hp, "10");
    windowEdit(kBulbasaur, [](SpeciesEditor& e) { e.enterText(kHpBox, "20"); });
    tableEdit(kBulbasaur, FieldId::hp, "30");
    EXPECT_EQ(doc.history().size(), 1U);
    tableEdit(kBulbasaur, FieldId::attack, "1"); // another field
    tableEdit(kIvysaur, FieldId::attack, "1");   // another species
    tableEdit(kIvysaur, FieldId::attack, "2");
    EXPECT_EQ(doc.history().size(), 3U);

    doc.undo();
    EXPECT_EQ(doc.record(kIvysaur)[FieldId::attack], 49);
    // After an undo the next edit is a step of its own, even of the same field.
    tableEdit(kIvysaur, FieldId::attack, "3");
    tableEdit(kIvysaur, FieldId::hp, "3");
    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_EQ(hp(kBulbasaur), 30);
    doc.undo();
    EXPECT_EQ(hp(kBulbasaur), 45) << "the three HP edits were one step";
    EXPECT_FALSE(doc.history().canUndo());

    // A merged step that ends where it began leaves the history.
    tableEdit(kVenusaur, FieldId::speed, "1");
    tableEdit(kVenusaur, FieldId::speed, "45");
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_FALSE(doc.isPending(kVenusaur));
}

TEST_F(DocumentHistory, ControlChangesThatWriteNothingNewAreNoStep)
{
    struct Case
    {
        const char* what;
        std::function<void(SpeciesEditor&)> change;
        bool step;
    };
    const Case cases[] = {
        {"zeros in front", [](SpeciesEditor& e) { e.Change(kHpBox, "045"); }, false},
        {"hatch within its unit of 256", [](SpeciesEditor& e) { e.Change(kHatchBox, "5200"); },
         false},
        {"the same list entry again", [](SpeciesEditor& e) { e.cbo_Click(kType1, 12); }, false},
        {"another base stat", [](SpeciesEditor& e) { e.Change(kHpBox, "46"); }, true},
        {"another hatch unit", [](SpeciesEditor& e) { e.Change(kHatchBox, "5376"); }, true},
        {"another colour", [](SpeciesEditor& e) { e.cbo_Click(kColor, 0); }, true},
        {"a TM box", [](SpeciesEditor& e) { e.chk_Click(CheckArray::chkTM18, 0, 1); }, true},
        {"the gender slider", [](SpeciesEditor& e) { e.hsGenRat_Change(127); }, true},
        {"(Un)Check All", [](SpeciesEditor& e) { e.chkAll_Click(1); }, true},
    };
    for (const Case& c : cases) {
        const bool step = windowEdit(kBulbasaur, c.change) != 0;
        EXPECT_EQ(step, c.step) << c.what;
        EXPECT_EQ(doc.isPending(kBulbasaur), c.step) << c.what;
        doc.discardAll();
    }
}

TEST_F(DocumentHistory, ASaveKeepsTheHistoryAndUndoingPastItModifiesTheRecordAgain)
{
    tableEdit(kBulbasaur, FieldId::hp, "50");
    tableEdit(kIvysaur, FieldId::hp, "60");
    const SaveAllResult saved = doc.saveAll();
    ASSERT_EQ(saved.saved, (std::vector<int>{kBulbasaur, kIvysaur}));
    EXPECT_TRUE(doc.pendingEntries().empty());
    EXPECT_EQ(test::readRecord(file, 1)[0], 50);
    ASSERT_TRUE(doc.history().canUndo());

    // The edit after the save does not merge into the step before it: undo stops at the save.
    tableEdit(kIvysaur, FieldId::hp, "61");
    doc.undo();
    EXPECT_EQ(hp(kIvysaur), 60);
    EXPECT_FALSE(doc.isPending(kIvysaur));
    doc.undo(); // past the save
    EXPECT_EQ(hp(kIvysaur), 45);
    EXPECT_TRUE(doc.isPending(kIvysaur)) << "differs from what the file holds now";
    EXPECT_FALSE(doc.isPending(kBulbasaur));
    doc.undo();
    EXPECT_EQ(doc.pendingEntries(), (std::vector<int>{kBulbasaur, kIvysaur}));

    // Saving the undone state writes the old values back.
    ASSERT_TRUE(doc.saveAll().failed.empty());
    EXPECT_EQ(readAll(file), original);
    doc.redo();
    EXPECT_EQ(doc.pendingEntries(), std::vector<int>{kBulbasaur});
}

TEST_F(DocumentHistory, DiscardPutsTheRecordsBackAndTakesTheirStepsOut)
{
    tableEdit(kBulbasaur, FieldId::hp, "1");
    ASSERT_FALSE(applyCells(doc,
                            {{kBulbasaur, FieldId::speed, "2"}, {kIvysaur, FieldId::speed, "2"}},
                            "both")
                     .refused());
    windowEdit(kIvysaur, [](SpeciesEditor& e) { e.enterText(kHpBox, "3"); });
    windowEdit(kBulbasaur, [](SpeciesEditor& e) { e.enterText(kHpBox, "4"); });

    // The main window's question about the species it shows, answered Discard.
    doc.discard({kBulbasaur});
    EXPECT_EQ(doc.bytes(kBulbasaur), doc.reference(kBulbasaur).bytes);
    EXPECT_FALSE(doc.isPending(kBulbasaur));
    EXPECT_TRUE(doc.isPending(kIvysaur));
    // Left: the step of both, now of Ivysaur alone, and Ivysaur's own.
    EXPECT_EQ(doc.history().size(), 2U);
    doc.undo();
    EXPECT_EQ(hp(kIvysaur), 45);
    const HistoryStep* both = doc.undo();
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->change.entries, std::vector<int>{kIvysaur});
    EXPECT_FALSE(doc.isPending(kIvysaur));
    EXPECT_EQ(doc.undo(), nullptr);
    EXPECT_EQ(doc.bytes(kBulbasaur), doc.reference(kBulbasaur).bytes) << "never touched again";

    // Discard All, as the question about every pending record answers it.
    doc.redo();
    doc.redo();
    tableEdit(kVenusaur, FieldId::hp, "5");
    doc.discardAll();
    EXPECT_TRUE(doc.pendingEntries().empty());
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_FALSE(doc.history().canRedo());
    EXPECT_EQ(readAll(file), original);
}

TEST_F(DocumentHistory, AReloadOfARecordAnotherProgramChangedClearsItsSteps)
{
    tableEdit(kBulbasaur, FieldId::hp, "1");
    tableEdit(kIvysaur, FieldId::hp, "2");
    doc.undo(); // Ivysaur no longer pending
    doc.undo();
    ASSERT_TRUE(doc.history().canRedo());

    // The same bytes read again (the main window showing it once more): the steps stay.
    doc.setReference(kBulbasaur, readRecord(file.string(), doc.recordOffset(kBulbasaur)));
    EXPECT_EQ(doc.history().size(), 2U);

    // Another program wrote Bulbasaur's record: what the steps hold of it is stale.
    RecordBytes changed = test::bulbasaurRecord();
    changed[1] = 77;
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(doc.recordOffset(kBulbasaur));
        out.write(reinterpret_cast<const char*>(changed.data()), std::streamsize(changed.size()));
    }
    doc.setReference(kBulbasaur, readRecord(file.string(), doc.recordOffset(kBulbasaur)));
    EXPECT_EQ(doc.record(kBulbasaur)[FieldId::attack], 77);
    ASSERT_EQ(doc.history().size(), 1U);
    const HistoryStep* left = doc.redo();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->change.entries, std::vector<int>{kIvysaur});
    EXPECT_EQ(hp(kBulbasaur), 45);
    EXPECT_EQ(doc.record(kBulbasaur)[FieldId::attack], 77);
}

TEST_F(DocumentHistory, AnotherFileIsANewDocument)
{
    tableEdit(kBulbasaur, FieldId::hp, "1");
    doc.setSource(standardArchiveSource(file.string(), {GameId::Diamond}));
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_EQ(doc.undo(), nullptr);
}

TEST_F(DocumentHistory, TheOldestStepsGoBeyondTheLimit)
{
    for (std::size_t n = 0; n < RecordsHistory::kMaxSteps + 10; ++n) {
        // Two fields in turn, so that no edit merges into the one before.
        tableEdit(kBulbasaur, n % 2 ? FieldId::hp : FieldId::attack, std::to_string(n % 200));
    }
    std::size_t undone = 0;
    while (doc.undo() != nullptr) {
        ++undone;
    }
    EXPECT_EQ(undone, RecordsHistory::kMaxSteps);
    EXPECT_TRUE(doc.isPending(kBulbasaur)) << "the first steps were dropped";

    // Edits of the whole list keep fewer steps: the bytes kept are bounded too.
    doc.discardAll();
    std::vector<CellEdit> all;
    for (int e = 0; e < doc.entryCount(); ++e) {
        all.push_back({e, FieldId::hp, ""});
    }
    for (int n = 0; n < 300; ++n) {
        for (CellEdit& cell : all) {
            cell.text = std::to_string(n % 2 ? 1 : 2);
        }
        ASSERT_FALSE(applyCells(doc, all, "all").refused());
    }
    const std::size_t kept = doc.history().size();
    EXPECT_EQ(kept, RecordsHistory::kMaxRecords / std::size_t(doc.entryCount()));
}

} // namespace
} // namespace morvane
