// Every field of the field table, walked from the table alone, through the species table's
// model: each field has a column, the text (or check state) its cell shows for a value entered
// into another row's cell gives that row the bytes the record codec writes for the value, and
// the cell then shows the same again.
#include "FieldInputs.h"
#include "NarcFixture.h"
#include "app/SpeciesTableModel.h"
#include "data/FieldTable.h"
#include "data/RecordCodec.h"
#include "editor/PendingRecords.h"

#include <gtest/gtest.h>
#include <memory>

namespace morvane::test {
namespace {

constexpr int kShowing = 0;  // holds the value, as the codec writes it
constexpr int kEntering = 1; // a record of zeros, whose cell the value is entered into

struct FieldCell
{
    SpeciesTableModel* model = nullptr;
    int column = -1;
};

class FieldTableModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeNarc(file);
        pending.setSource(standardArchiveSource(file.string(), {GameId::Diamond, GameId::Pearl}));
        pending.readAll();
        stats = std::make_unique<SpeciesTableModel>(pending, SpeciesTableModel::statsColumns());
        machines =
            std::make_unique<SpeciesTableModel>(pending, SpeciesTableModel::machineColumns());
    }

    // The column that edits the field, in either of the table's models.
    FieldCell cellOf(FieldId field)
    {
        for (SpeciesTableModel* model : {stats.get(), machines.get()}) {
            for (int c = 0; c < model->columnCount(); ++c) {
                if (model->fieldAt(c) == field)
                    return {model, c};
            }
        }
        return {};
    }

    TempDir dir;
    std::filesystem::path file = dir.path() / "personal.narc";
    PendingRecords pending;
    std::unique_ptr<SpeciesTableModel> stats;
    std::unique_ptr<SpeciesTableModel> machines;
};

TEST_F(FieldTableModelTest, EveryFieldComesBackThroughItsCell)
{
    const Game& game = pending.game();
    const RecordBytes zeros{};
    for (const FieldSpec& field : fieldTable()) {
        const FieldCell cell = cellOf(field.id);
        ASSERT_NE(cell.model, nullptr) << field.cliName << " has no column in the table";
        SpeciesTableModel& model = *cell.model;
        const bool machine = field.kind == FieldKind::MachineFlag;
        // A machine's cell is a check box; every other cell is edited as its text.
        const int role = machine ? Qt::CheckStateRole : Qt::EditRole;
        const QModelIndex showing = model.index(model.rowOf(kShowing), cell.column);
        const QModelIndex entering = model.index(model.rowOf(kEntering), cell.column);
        for (const int value : roundTripValues(field, game)) {
            const std::string what = field.cliName + "=" + std::to_string(value);
            SpeciesRecord record = decode(zeros, game);
            record[field.id] = value;
            const RecordBytes bytes = encode(record, zeros, game);
            ASSERT_NE(bytes, zeros) << what;
            pending.setBytes(kShowing, bytes);

            // What the cell shows: a machine's check state, any other field's text.
            const auto shownAt = [&](const QModelIndex& index) {
                const QVariant data = model.data(index, role);
                return machine ? std::to_string(data.toInt()) : data.toString().toStdString();
            };
            const QVariant shown = model.data(showing, role);
            ASSERT_TRUE(shown.isValid()) << what;
            ASSERT_NE(shownAt(showing), shownAt(entering)) << what << " shows as zero does";
            ASSERT_TRUE(model.setData(entering, shown, role)) << what << ": " << shownAt(showing);
            EXPECT_EQ(pending.bytes(kEntering), bytes)
                << what << " entered as " << shownAt(showing);
            EXPECT_EQ(shownAt(entering), shownAt(showing)) << what;
            EXPECT_EQ(model.data(entering, Qt::DisplayRole), model.data(showing, Qt::DisplayRole))
                << what;
            pending.discardAll();
        }
    }
}

} // namespace
} // namespace morvane::test
