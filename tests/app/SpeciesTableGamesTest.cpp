// The species table on the cartridge image of each game: the game's entries and forms, its
// items and HM05, rebuilt when a file of another game is opened, and Save All into an image,
// which asks about the image's copy first.
#include "WindowFixture.h"
#include "app/FormStyle.h"
#include "app/SpeciesTableModel.h"
#include "app/SpeciesTableProxy.h"
#include "app/frmSpeciesTable.h"
#include "data/SpeciesSource.h"

#include <QAction>
#include <filesystem>

namespace morvane::test {
namespace {

namespace fs = std::filesystem;

constexpr int kHm05 = 96; // machine flag

class SpeciesTableGamesTest : public WindowTest
{
protected:
    frmSpeciesTable* openTable()
    {
        window->mnuSpeciesTable->trigger();
        return window->speciesTableWindow();
    }

    // The column with this header in a model.
    static int columnNamed(const SpeciesTableModel* model, const QString& header)
    {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->column(c).header == header)
                return c;
        }
        ADD_FAILURE() << "no column " << header.toStdString();
        return 0;
    }

    // Enters a value into a cell of an entry, as the cell's editor commits it.
    static bool enter(SpeciesTableModel* model, int entry, int column, const QString& value)
    {
        return model->setData(model->index(model->rowOf(entry), column), value, Qt::EditRole);
    }

    static int entryOf(const Game& game, const char* name)
    {
        const std::optional<int> entry = findSpeciesEntry(game, name);
        EXPECT_TRUE(entry) << name;
        return entry.value_or(0);
    }
};

TEST_F(SpeciesTableGamesTest, TheTableShowsTheOpenImagesGameAndFollowsAnotherGame)
{
    const struct
    {
        GameId game;
        const char* image;
        int rows;
        const char* form; // an extra form of the game and its record
        int formRecord;
        const char* item; // an item of the game, its value, and one the game lacks
        int itemValue;
        const char* lackedItem;
        const char* hm05;
    } cases[] = {
        // In this order the table goes from 498 rows to 505 and back, and from one list of
        // items and moves to another with the same rows.
        {GameId::Diamond, "diamond.nds", 498, "Deoxys (Attack)", 496, "Explorer Kit", 428,
         "Gracidea", "Defog"},
        {GameId::Platinum, "platinum.nds", 505, "Giratina (Origin)", 501, "Gracidea", 466,
         "Jade Orb", "Defog"},
        {GameId::HeartGold, "heartgold.nds", 505, "Rotom (Wash)", 504, "Jade Orb", 532,
         "Explorer Kit", "Whirlpool"},
        {GameId::Pearl, "pearl.nds", 498, "Wormadam (Trash)", 500, "Poke Radar", 431,
         "Griseous Orb", "Defog"},
        {GameId::SoulSilver, "soulsilver.nds", 505, "Shaymin (Sky)", 502, "Enigma Stone", 536,
         "537", "Whirlpool"},
    };
    messages.saveAnswer = AskUser::SaveAnswer::Discard; // the item entered before each open
    for (const auto& c : cases) {
        const Game& g = game(c.game);
        SCOPED_TRACE(std::string(g.name));
        const QString image = writeImage(g, c.image);
        openNarc(image);
        frmSpeciesTable* table = openTable();
        ASSERT_NE(table, nullptr);
        PendingRecords& records = window->pendingRecords();
        EXPECT_EQ(table->statsProxy->rowCount(), c.rows);
        EXPECT_EQ(table->machinesProxy->rowCount(), c.rows);
        EXPECT_TRUE(table->windowTitle().endsWith(QString::fromLatin1(c.image)));

        // The form's row shows the form's own record of the game's species file.
        SpeciesTableModel* values = table->statsModel;
        const int form = entryOf(g, c.form);
        const int row =
            table->statsProxy->mapFromSource(values->index(values->rowOf(form), 0)).row();
        EXPECT_EQ(table->statsProxy->index(row, 0).data().toString(), QString::fromUtf8(c.form));
        const SourceResolution found = resolveSource(image.toStdString());
        ASSERT_TRUE(found.source);
        EXPECT_EQ(records.recordOffset(form), found.source->recordPosition(c.formRecord));
        EXPECT_EQ(records.bytes(form)[0], std::uint8_t(c.formRecord & 0xFF));
        EXPECT_EQ(records.bytes(form)[1], kSpeciesMark) << "read from a copy the game ignores";
        const int dex = values->index(values->rowOf(form), 1).data().toInt();
        EXPECT_EQ(dex, nationalDex(g, form));

        // The items are the game's: one it lacks is refused like any value outside the list.
        const int item1 = columnNamed(values, QStringLiteral("Item 1"));
        EXPECT_FALSE(enter(values, 0, item1, QString::fromUtf8(c.lackedItem)));
        EXPECT_FALSE(records.isPending(0));
        ASSERT_TRUE(enter(values, 0, item1, QString::fromUtf8(c.item)));
        EXPECT_EQ(records.record(0)[FieldId::item1], c.itemValue);
        EXPECT_EQ(values->index(values->rowOf(0), item1).data().toString(),
                  QString::fromUtf8(c.item));

        // HM05's header names the game's move.
        const SpeciesTableModel* machines = table->machinesModel;
        const int hm05 = columnNamed(machines, QStringLiteral("HM05"));
        EXPECT_EQ(machines->column(hm05).field, machineField(kHm05));
        EXPECT_EQ(machines->headerData(hm05, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  QString::fromUtf8(c.hm05));
    }
}

TEST_F(SpeciesTableGamesTest, SaveAllIntoAnImageAsksAboutItsCopyFirstAndWritesOnlyTheRecord)
{
    const Game& platinum = game(GameId::Platinum);
    const QString image = writeImage(platinum, "platinum.nds");
    const std::vector<std::uint8_t> original = readAll(file("platinum.nds"));
    const SourceResolution found = resolveSource(image.toStdString());
    ASSERT_TRUE(found.source);
    const std::int64_t originAt = found.source->recordPosition(501); // Giratina (Origin)

    openNarc(image);
    frmSpeciesTable* table = openTable();
    ASSERT_NE(table, nullptr);
    PendingRecords& records = window->pendingRecords();
    const int origin = entryOf(platinum, "Giratina (Origin)");
    ASSERT_TRUE(enter(table->statsModel, origin, 2, QStringLiteral("77"))); // HP
    const auto backupQuestions = [&] {
        int count = 0;
        for (const AskLog::Entry& entry : messages.entries)
            count += entry.choices.contains(QStringLiteral("&Keep a Copy")) ? 1 : 0;
        return count;
    };

    // Cancel: nothing is written, the edit stays pending and the question comes again.
    messages.choiceAnswer = std::nullopt;
    table->mnuSaveAll->trigger();
    EXPECT_EQ(backupQuestions(), 1);
    EXPECT_EQ(readAll(file("platinum.nds")), original);
    EXPECT_FALSE(fs::exists(file("platinum.nds.bak")));
    EXPECT_TRUE(records.isPending(origin));

    messages.choiceAnswer = 0; // Keep a Copy
    table->mnuSaveAll->trigger();
    EXPECT_EQ(backupQuestions(), 2);
    ASSERT_TRUE(fs::exists(file("platinum.nds.bak")));
    EXPECT_EQ(readAll(file("platinum.nds.bak")), original);
    std::vector<std::uint8_t> expected = original;
    expected[std::size_t(originAt)] = 77;
    EXPECT_EQ(readAll(file("platinum.nds")), expected) << "only the form's HP byte changes";
    EXPECT_FALSE(records.isPending(origin));

    // The answer holds for the image: the next Save All does not ask again.
    ASSERT_TRUE(enter(table->statsModel, origin, 2, QStringLiteral("78")));
    table->mnuSaveAll->trigger();
    EXPECT_EQ(backupQuestions(), 2);
    expected[std::size_t(originAt)] = 78;
    EXPECT_EQ(readAll(file("platinum.nds")), expected);
    EXPECT_EQ(readAll(file("platinum.nds.bak")), original) << "the copy keeps the image as it was";
}

} // namespace
} // namespace morvane::test
