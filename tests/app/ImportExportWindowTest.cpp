// File → Import…, File → Export…, View → Compare with… and Edit → Revert to Compared in the
// window: the tool's formats and its diff; an import previewed before anything is entered, an
// import and a revert entered as pending edits of one undo step in the table.
#include "WindowFixture.h"
#include "app/SpeciesTableModel.h"
#include "app/SpeciesTableProxy.h"
#include "app/frmSpeciesTable.h"
#include "data/SpeciesTable.h"

#include <QApplication>
#include <QStatusBar>
#include <fstream>

namespace morvane::test {
namespace {

// Runs the window's import, export, compare and revert commands against a small archive on disk. A
// test queues the file names in answers, sets previewAnswer or messages.choiceAnswer where a
// question comes up, triggers the menu action and then reads what was recorded in previews and
// messages. What the commands enter is checked in the window's pending records and undo history,
// and the archive's bytes are compared with original to tell a pending edit from a written one.
// Answers have to be queued before the trigger, since the results are read straight after it.
class ImportExportWindowTest : public WindowTest
{
protected:
    // Records 1 to 3 are the list's entries 0 to 2 (Bulbasaur, Ivysaur, Venusaur), so a record
    // number here is one above the entry number the tests use.
    void SetUp() override
    {
        WindowTest::SetUp();
        std::map<int, RecordBytes> records;
        for (int r = 1; r <= 3; ++r) {
            records[r] = sampleRecord(); // HP 45, happiness as sampleRecord gives it
        }
        openNarc(writeArchive(records));
        // Read after the archive is opened, so a later comparison covers what the commands did and
        // not the opening.
        original = readAll(file("personal.narc"));
    }

    // Writes an input file into the scratch folder and returns its path, ready to be queued as an
    // answer. An existing file of that name is replaced.
    QString writeText(const char* name, const std::string& text)
    {
        // Binary mode keeps each \n a single byte and passes bytes that are not UTF-8 through as
        // they are. The stream is a temporary, so the file is flushed and closed before the path
        // is returned.
        std::ofstream(file(name), std::ios::binary) << text;
        return QString::fromStdString(file(name).string());
    }

    // The archive's bytes at the end of the set-up; equality with them means that nothing has been
    // saved.
    std::vector<std::uint8_t> original;
};

TEST_F(ImportExportWindowTest, ImportShowsTheChangesFirstAndEntersThemAsOneUndoStep)
{
    // Four values are given but three are changes: Bulbasaur's speed of 46 is what the sample
    // holds already, so it is neither counted nor listed. This file is separated by semicolons,
    // those of the other tests by commas.
    const QString csv = writeText("in.csv", "name;baseStats.hp;baseStats.speed\n"
                                            "Bulbasaur;99;46\nIvysaur;88;7\n");
    // Cancelled: nothing is entered.
    previewAnswer = false;
    answers.push_back(csv);
    window->mnuImport->trigger();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Import in.csv"));
    EXPECT_EQ(previews[0].summary,
              QStringLiteral("3 values changed in 2 species; 496 species unchanged."));
    EXPECT_EQ(previews[0].lines, (QStringList{QStringLiteral("Bulbasaur: hp: 45 \u2192 99"),
                                              QStringLiteral("Ivysaur: hp: 45 \u2192 88"),
                                              QStringLiteral("Ivysaur: speed: 46 \u2192 7")}));
    // Held by reference through the import, undo and redo below, so each check sees the current
    // state.
    PendingRecords& pending = window->pendingRecords();
    EXPECT_TRUE(pending.pendingEntries().empty());
    frmSpeciesTable* table = window->speciesTableWindow();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(window->pendingRecords().history().size(), 0);

    // OK: pending in the table, one step, shown in both windows, the file as it was until
    // Save All.
    clickSpecies(0);
    previewAnswer = true;
    answers.push_back(csv);
    window->mnuImport->trigger();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(pending.pendingEntries(), (std::vector<int>{0, 1}));
    EXPECT_EQ(pending.record(0)[FieldId::hp], 99);
    EXPECT_EQ(pending.record(1)[FieldId::speed], 7);
    EXPECT_EQ(window->pendingRecords().history().size(), 1);
    SpeciesTableModel* model = table->statsModel;
    // rowOf turns the entry into a model row; column 2 holds the HP.
    EXPECT_EQ(model->index(model->rowOf(1), 2).data().toString(), QStringLiteral("88"));
    EXPECT_EQ(window->editor().state().txtBASE[0].Text, "99");
    EXPECT_EQ(readAll(file("personal.narc")), original);

    // One undo has to take back all three values in both species, or an entry would still be
    // pending.
    table->mnuUndo->trigger();
    EXPECT_TRUE(pending.pendingEntries().empty());
    EXPECT_EQ(pending.record(0)[FieldId::hp], 45);
    EXPECT_EQ(window->editor().state().txtBASE[0].Text, "45");
    table->mnuRedo->trigger();
    EXPECT_EQ(pending.record(1)[FieldId::hp], 88);

    ASSERT_TRUE(window->saveAll());
    // HP is the first byte of a record, so the record's offset needs nothing added. Record 2 is
    // entry 1, Ivysaur, whose 88 came back with the redo.
    EXPECT_EQ(readAll(file("personal.narc"))[std::size_t(diamondPearlRecordOffset(2))], 88);
}

TEST_F(ImportExportWindowTest, ARefusedImportSaysWhyAndEntersNothing)
{
    struct Case
    {
        // The whole content of the file to import.
        std::string text;
        // A part of the message that has to appear; the full text may hold more.
        QString says;
    };
    // The first case has two faults in one row and both are reported, not just the first one met;
    // row 2 is Bulbasaur's because the header counts as row 1. In the second, \xE9 opens a
    // three-byte UTF-8 sequence but a space follows it. The third is well formed, but 70 is the
    // happiness the record has already.
    const std::vector<Case> cases = {
        {"name,baseStats.hp,tms\nBulbasaur,abc,93\n",
         QStringLiteral("2 values refused; nothing was written:\n"
                        "  Bulbasaur (row 2, tms): tms: 93 is not a number from 1 to 92\n"
                        "  Bulbasaur (row 2, baseStats.hp): hp=abc: the field takes digits only")},
        {"name,heldItems.0.text\nBulbasaur,Pok\xE9 Ball\n", QStringLiteral("is not UTF-8 text")},
        {"name,happiness\nBulbasaur,70\n", QStringLiteral("Nothing to import: 0 values changed")},
    };
    for (const Case& c : cases) {
        answers.push_back(writeText("in.csv", c.text));
        // Messages pile up over the cases, so each case is measured by the one message it adds.
        const std::size_t before = messages.entries.size();
        window->mnuImport->trigger();
        ASSERT_EQ(messages.entries.size(), before + 1) << c.text;
        EXPECT_TRUE(messages.entries.back().text.contains(c.says))
            << messages.entries.back().text.toStdString();
        // The refusal comes before the preview: the user is not asked to accept a file that cannot
        // be entered.
        EXPECT_TRUE(previews.empty());
        EXPECT_TRUE(window->pendingRecords().pendingEntries().empty());
        EXPECT_EQ(window->pendingRecords().history().size(), 0);
    }
    EXPECT_EQ(readAll(file("personal.narc")), original);
}

TEST_F(ImportExportWindowTest, ExportWritesTheToolsFormatsWithThePendingEdits)
{
    // The 99 is only pending and never saved, so finding it in the exports shows that they take
    // the edited records and not the file's bytes.
    answers.push_back(writeText("in.csv", "name,baseStats.hp\nBulbasaur,99\n"));
    window->mnuImport->trigger();
    ASSERT_EQ(window->pendingRecords().pendingEntries(), (std::vector<int>{0}));
    answers.push_back(QString::fromStdString(file("all.csv").string()));
    window->mnuExport->trigger();
    const auto csv = readAll(file("all.csv"));
    const std::string csvText(csv.begin(), csv.end());
    // rfind with position 0 can match only at the start, so this tests the prefix without
    // searching the whole text.
    EXPECT_EQ(csvText.rfind("position,dex,name,record,offset,baseStats.hp,", 0), 0u);
    // The leading line break ties the match to the start of a row. Under the header above it reads
    // position 0, dex 1, record 1, offset 4104 and HP 99.
    EXPECT_NE(csvText.find("\n0,1,Bulbasaur,1,4104,99,"), std::string::npos);
    // One header line and 498 species, the same total as the 2 changed and 496 unchanged of the
    // import; the last row ends in a line break too.
    EXPECT_EQ(std::count(csvText.begin(), csvText.end(), '\n'), 499);
    // Without an extension: JSON, named so.
    answers.push_back(QString::fromStdString(file("all").string()));
    window->mnuExport->trigger();
    const auto json = readAll(file("all.json"));
    const std::string jsonText(json.begin(), json.end());
    EXPECT_EQ(jsonText.rfind("[\n{\"position\":0,\"dex\":1,\"name\":\"Bulbasaur\"", 0), 0u);
    EXPECT_NE(jsonText.find("\"baseStats\":{\"hp\":99,"), std::string::npos);
    // The data file is never the export's target, and stays as it was.
    answers.push_back(QString::fromStdString(file("personal.narc").string()));
    window->mnuExport->trigger();
    EXPECT_TRUE(messages.entries.back().text.contains(QStringLiteral("data file itself")));
    EXPECT_EQ(readAll(file("personal.narc")), original);
    // A file that cannot be written is told, with the reason.
    const QString nowhere = QString::fromStdString((file("no such folder") / "all.json").string());
    answers.push_back(nowhere);
    window->mnuExport->trigger();
    EXPECT_TRUE(
        messages.entries.back().text.startsWith(nowhere + QStringLiteral(" was not written: ")))
        << messages.entries.back().text.toStdString();
    // A failed export must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(file("no such folder")));
}

TEST_F(ImportExportWindowTest, CompareMarksTheCellsThatDifferAndRevertEntersTheOtherValues)
{
    std::map<int, RecordBytes> others;
    for (int r = 1; r <= 3; ++r) {
        others[r] = sampleRecord();
    }
    // The index is the record number and then the byte within the record: record 2 is entry 1.
    others[2][0] = 77;   // Ivysaur's HP
    others[3][16] = 255; // Venusaur without gender
    const QString other = writeArchive(others, "other.narc");
    answers.push_back(other);
    window->mnuCompare->trigger();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Compared with other.narc"));
    EXPECT_EQ(previews[0].acceptText, QString()) << "a list only";
    EXPECT_EQ(previews[0].summary, QStringLiteral("2 values differ in 2 species from other.narc "
                                                  "to the species as they are now."));
    // The arrow runs from the other file's value to the present one, 77 to 45, whereas an import's
    // runs from the present value to the new one.
    EXPECT_EQ(previews[0].lines,
              (QStringList{QStringLiteral("Ivysaur: hp: 77 \u2192 45"),
                           QStringLiteral("Venusaur: gender: genderless \u2192 31")}));
    frmSpeciesTable* table = window->speciesTableWindow();
    ASSERT_NE(table, nullptr);
    SpeciesTableModel* model = table->statsModel;
    constexpr int kHp = 2;
    // The mark belongs to a single cell: the same column of another species and the next column of
    // the same species stay unmarked.
    EXPECT_TRUE(model->differsFromCompared(model->rowOf(1), kHp));
    EXPECT_FALSE(model->differsFromCompared(model->rowOf(0), kHp));
    EXPECT_FALSE(model->differsFromCompared(model->rowOf(1), kHp + 1));
    EXPECT_TRUE(model->index(model->rowOf(1), kHp)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("other.narc holds 77")));
    EXPECT_TRUE(model->index(model->rowOf(1), kHp).data(Qt::BackgroundRole).isValid());

    // The selected species get the other file's values: pending, one step, undone as one.
    ASSERT_TRUE(window->mnuRevertToCompared->isEnabled());
    // Revert works on the table's selection, so this has to come first. Venusaur differs as well
    // but is not selected, and so it does not become pending.
    ASSERT_TRUE(table->selectEntry(1));
    window->mnuRevertToCompared->trigger();
    PendingRecords& pending = window->pendingRecords();
    EXPECT_EQ(pending.pendingEntries(), (std::vector<int>{1}));
    EXPECT_EQ(pending.record(1)[FieldId::hp], 77);
    EXPECT_EQ(window->pendingRecords().history().size(), 1);
    // The comparison is with the pending value, not the saved one: the mark goes once the edit
    // makes the HP 77 and returns when undo brings back 45, though the file stays the same
    // throughout.
    EXPECT_FALSE(model->differsFromCompared(model->rowOf(1), kHp));
    EXPECT_EQ(readAll(file("personal.narc")), original);
    table->mnuUndo->trigger();
    EXPECT_EQ(pending.record(1)[FieldId::hp], 45);
    EXPECT_TRUE(model->differsFromCompared(model->rowOf(1), kHp));

    // Species that hold the other file's values already: nothing is entered, the status bar
    // says so.
    ASSERT_TRUE(table->selectEntry(0));
    // Counted after the undo, so the check holds whether or not an undone step still counts.
    const auto steps = pending.history().size();
    window->mnuRevertToCompared->trigger();
    EXPECT_TRUE(pending.pendingEntries().empty());
    EXPECT_EQ(pending.history().size(), steps);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("The selected species hold what other.narc holds already"));

    // Another file opened: the marks of the one before go.
    openNarc(writeArchive(others, "second.narc"));
    ASSERT_TRUE(window->NarcPath().endsWith(QStringLiteral("second.narc")));
    EXPECT_FALSE(window->mnuRevertToCompared->isEnabled());
    EXPECT_FALSE(table->statsModel->differsFromCompared(model->rowOf(1), kHp));
}

TEST_F(ImportExportWindowTest, CompareOffersTheBackupAndRefusesOtherLists)
{
    std::map<int, RecordBytes> backup;
    backup[1] = sampleRecord();
    backup[1][0] = 12;
    // Only record 1 is filled in here while the open archive has three, so the test looks at just
    // the first line of the comparison.
    writeArchive(backup, "personal.narc.bak");
    // Cancel: nothing is compared.
    messages.choiceAnswer = std::nullopt;
    window->mnuCompare->trigger();
    ASSERT_FALSE(messages.entries.empty());
    // choiceAnswer is an index into this list: 0 takes the backup, 1 goes on to the file dialog,
    // and no value stands for Cancel.
    EXPECT_EQ(messages.entries.back().choices,
              (QStringList{QStringLiteral("&Backup"), QStringLiteral("&Another File\u2026")}));
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(window->mnuRevertToCompared->isEnabled());
    // The backup, without a file dialog.
    messages.choiceAnswer = 0;
    window->mnuCompare->trigger();
    EXPECT_TRUE(asks.size() == 1u) << "only the Open NARC of the set-up asked for a file";
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].lines.front(), QStringLiteral("Bulbasaur: hp: 12 \u2192 45"));
    // Another file whose lists differ is refused, and the comparison before stays.
    messages.choiceAnswer = 1;
    // A Platinum image against the open Diamond and Pearl archive gives lists that do not match.
    answers.push_back(writeImage(game(GameId::Platinum), "platinum.nds"));
    window->mnuCompare->trigger();
    EXPECT_TRUE(messages.entries.back().text.contains(QStringLiteral("cannot be compared")))
        << messages.entries.back().text.toStdString();
    // Still the backup's preview alone: the refusal shows no list of its own.
    EXPECT_EQ(previews.size(), 1u);
    EXPECT_TRUE(window->mnuRevertToCompared->isEnabled());
    EXPECT_EQ(readAll(file("personal.narc")), original);
}

} // namespace
} // namespace morvane::test
