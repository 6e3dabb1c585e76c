// The page "LEVEL-UP MOVES" on its own, over the level-up lists of the test support: what it
// shows, the list each user command makes, what it refuses, and its layout at the scale factor
// this run was started with (the build runs it at 1, 1.5 and 2).
#include "app/LevelUpPage.h"

#include "DiamondGame.h"
#include "LevelUpFixture.h"
#include "PageLayoutCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace morvane::test {
namespace {

class LevelUpPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(473, 441);
        page = new LevelUpPage(host.get());
        page->setMoves(g.moves);
        // The owner takes each edit and shows the list again, as the window does.
        page->onEdited = [this](const std::vector<LevelUpEntry>& entries) {
            edited.push_back(entries);
            if (echo) {
                LevelUpList list;
                list.entries = entries;
                page->showList(list, page->shownRecord());
            }
        };
        page->onRefused = [this](const QString& reason) { refused.push_back(reason); };
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    void show(int record) { page->showList(decodeLevelUp(members[std::size_t(record)]), record); }
    QString cell(int row, int column) const
    {
        const QTreeWidgetItem* item = page->lstMoves->topLevelItem(row);
        return item == nullptr ? QString() : item->text(column);
    }
    // A move typed into the move box and added with the keyboard.
    void typeAndAdd(int level, const QString& move)
    {
        page->spnLevel->setValue(level);
        page->cboMove->setFocus();
        page->cboMove->lineEdit()->selectAll();
        QTest::keyClicks(page->cboMove->lineEdit(), move);
        page->cboMove->completer()->popup()->hide();
        QTest::keyClick(page->cboMove->lineEdit(), Qt::Key_Return);
    }

    const Game& g = dp();
    std::vector<std::vector<std::uint8_t>> members = levelUpMembers(g);
    std::unique_ptr<QWidget> host;
    LevelUpPage* page = nullptr;
    std::vector<std::vector<LevelUpEntry>> edited;
    std::vector<QString> refused;
    bool echo = true;
};

TEST_F(LevelUpPageTest, ShowsTheListWithItsCountAndNoEdit)
{
    show(1); // Bulbasaur
    ASSERT_EQ(page->lstMoves->topLevelItemCount(), 14);
    EXPECT_EQ(cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Tackle"));
    EXPECT_EQ(cell(13, 1), QStringLiteral("37"));
    EXPECT_EQ(cell(13, 2), QStringLiteral("Seed Bomb"));
    EXPECT_EQ(cell(0, 3), QString());
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("14 of 20"));
    EXPECT_EQ(page->lblWarnings->text(), QString());
    EXPECT_TRUE(page->cmdAdd->isEnabled());
    EXPECT_FALSE(page->cmdRemove->isEnabled()) << "nothing selected";
    EXPECT_TRUE(edited.empty()) << "showing a list is no edit";

    page->selectEntry(2);
    EXPECT_EQ(page->spnLevel->value(), 7) << "the level box offers the selected level";
    EXPECT_TRUE(page->cmdRemove->isEnabled());
    EXPECT_TRUE(page->cmdSetLevel->isEnabled());
}

// A new move goes in after the last entry whose level is not above its own; every entry that
// was there keeps its order, in a list out of level order too.
TEST_F(LevelUpPageTest, ANewMoveGoesInAtItsPlaceAndNothingIsReordered)
{
    const std::vector<LevelUpEntry> before = levelUpEntries(g, kOutOfOrderRecord); // 1 5 9 7 13
    struct Case
    {
        int level;
        std::size_t place;
    };
    for (const Case c :
         {Case{1, 1}, Case{6, 2}, Case{7, 4}, Case{9, 4}, Case{8, 4}, Case{13, 5}, Case{50, 5}}) {
        show(kOutOfOrderRecord);
        EXPECT_NE(page->lblWarnings->text().indexOf(QStringLiteral("out of level order")), -1)
            << page->lblWarnings->text().toStdString();
        edited.clear();
        typeAndAdd(c.level, QStringLiteral("Vine Whip"));
        ASSERT_EQ(edited.size(), 1u) << c.level;
        std::vector<LevelUpEntry> want = before;
        want.insert(want.begin() + std::ptrdiff_t(c.place), LevelUpEntry{c.level, 22});
        EXPECT_EQ(edited[0], want) << "level " << c.level;
        EXPECT_EQ(page->selectedEntry(), int(c.place)) << "the new entry is selected";
    }

    // In a list in order, the new move follows the moves of its own level.
    show(1);
    edited.clear();
    typeAndAdd(13, QStringLiteral("Earthquake"));
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0][6], (LevelUpEntry{13, 89}));
    EXPECT_EQ(edited[0][5], (LevelUpEntry{13, 79}));
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("15 of 20"));
}

TEST_F(LevelUpPageTest, MovesAreFoundByAnyPartOfTheirNameAndUnknownOnesRefused)
{
    show(1);
    page->cboMove->setFocus();
    QTest::keyClicks(page->cboMove->lineEdit(), QStringLiteral("quake"));
    QAbstractItemModel* found = page->cboMove->completer()->completionModel();
    QStringList names;
    for (int row = 0; row < found->rowCount(); ++row)
        names << found->index(row, 0).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Earthquake")))
        << names.join(QLatin1Char(',')).toStdString();
    for (const QString& name : names)
        EXPECT_NE(name.indexOf(QStringLiteral("quake"), 0, Qt::CaseInsensitive), -1)
            << name.toStdString();

    // Case does not matter; a name the game does not have is refused with the reason.
    typeAndAdd(40, QStringLiteral("leech seed"));
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].back(), (LevelUpEntry{40, 73}));
    typeAndAdd(40, QStringLiteral("Leech Sword"));
    EXPECT_EQ(edited.size(), 1u);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].indexOf(QStringLiteral("Leech Sword")), -1) << refused[0].toStdString();
}

TEST_F(LevelUpPageTest, RemoveAndSetLevelChangeOnlyTheSelectedEntryInItsPlace)
{
    const std::vector<LevelUpEntry> before = levelUpEntries(g, 1);
    show(1);
    page->selectEntry(3);
    page->lstMoves->setFocus();
    QTest::keyClick(page->lstMoves, Qt::Key_Delete);
    ASSERT_EQ(edited.size(), 1u);
    std::vector<LevelUpEntry> want = before;
    want.erase(want.begin() + 3);
    EXPECT_EQ(edited[0], want);
    EXPECT_EQ(page->selectedEntry(), 3) << "the next entry is selected";
    EXPECT_EQ(page->spnLevel->value(), 13) << "and its level offered";

    // A level above the next ones: the entry stays where it is, and the list says it is out
    // of order now.
    page->spnLevel->setValue(40);
    QTest::mouseClick(page->cmdSetLevel, Qt::LeftButton);
    ASSERT_EQ(edited.size(), 2u);
    want[3].level = 40;
    EXPECT_EQ(edited[1], want);
    EXPECT_NE(page->lblWarnings->text().indexOf(QStringLiteral("out of level order")), -1);

    QTest::mouseClick(page->cmdRemove, Qt::LeftButton);
    ASSERT_EQ(edited.size(), 3u);
    want.erase(want.begin() + 3);
    EXPECT_EQ(edited[2], want);

    // The same level again changes nothing.
    page->selectEntry(0);
    page->spnLevel->setValue(1);
    QTest::mouseClick(page->cmdSetLevel, Qt::LeftButton);
    EXPECT_EQ(edited.size(), 3u);
}

TEST_F(LevelUpPageTest, The21stMoveIsRefusedWithTheReason)
{
    show(kFullRecord);
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("20 of 20"));
    EXPECT_FALSE(page->cmdAdd->isEnabled());
    EXPECT_EQ(page->cmdAdd->toolTip(), levelUpLimitReason());
    EXPECT_NE(levelUpLimitReason().indexOf(QStringLiteral("20")), -1);

    // Asked anyway, from the keyboard: the reason, and no edit.
    typeAndAdd(70, QStringLiteral("Tackle"));
    EXPECT_TRUE(edited.empty());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], levelUpLimitReason());

    // One removed, one may be added again.
    page->selectEntry(0);
    QTest::mouseClick(page->cmdRemove, Qt::LeftButton);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(page->lblCount->text(), QStringLiteral("19 of 20"));
    EXPECT_TRUE(page->cmdAdd->isEnabled());
}

// A member that was read flawed shows as it is, every fault flagged; nothing repairs it until
// the user changes the list, and then only what the user changed differs.
TEST_F(LevelUpPageTest, AFlawedListShowsAsReadAndEditsKeepTheRest)
{
    LevelUpList flawed;
    flawed.entries = {{0, 33}, {5, 500}, {101, 45}, {7, 22}};
    flawed.ended = false;
    flawed.tail = {0x12};
    page->showList(flawed, 3);
    ASSERT_EQ(page->lstMoves->topLevelItemCount(), 4);
    EXPECT_EQ(cell(0, 1), QStringLiteral("0"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("move 500"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("101"));
    struct Flag
    {
        int row;
        const char* note;
    };
    for (const Flag f : {Flag{0, "level outside 1-100"}, Flag{1, "no such move"},
                         Flag{2, "level outside 1-100"}, Flag{3, "below the level before"}})
        EXPECT_NE(cell(f.row, 3).indexOf(QLatin1String(f.note)), -1)
            << f.row << ": " << cell(f.row, 3).toStdString();
    EXPECT_FALSE(page->lstMoves->topLevelItem(0)->toolTip(1).isEmpty());
    const QString all = page->lblWarnings->toolTip();
    EXPECT_NE(all.indexOf(QStringLiteral("end marker")), -1) << all.toStdString();
    EXPECT_FALSE(page->lblWarnings->text().isEmpty());
    EXPECT_EQ(page->shownList(), flawed) << "kept as read, padding and all";
    EXPECT_TRUE(edited.empty());

    page->selectEntry(3);
    QTest::mouseClick(page->cmdRemove, Qt::LeftButton);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], (std::vector<LevelUpEntry>{{0, 33}, {5, 500}, {101, 45}}));
}

TEST_F(LevelUpPageTest, ReadOnlyAndNothingToShowOfferNoCommand)
{
    show(1);
    page->setReadOnly(true);
    page->selectEntry(0);
    for (QWidget* control : std::initializer_list<QWidget*>{
             page->cmdAdd, page->cmdRemove, page->cmdSetLevel, page->cboMove, page->spnLevel})
        EXPECT_FALSE(control->isEnabled()) << control->accessibleName().toStdString();
    EXPECT_TRUE(page->lstMoves->isEnabled()) << "the list is still shown";
    page->lstMoves->setFocus();
    QTest::keyClick(page->lstMoves, Qt::Key_Delete);
    page->addEntry();
    EXPECT_TRUE(edited.empty());

    page->setReadOnly(false);
    page->showNothing(QStringLiteral("No level-up moves to show. The file is damaged."));
    EXPECT_EQ(page->lblWarnings->text(),
              QStringLiteral("No level-up moves to show. The file is damaged."));
    EXPECT_FALSE(page->shownList().has_value());
    EXPECT_EQ(page->lstMoves->topLevelItemCount(), 0);
    EXPECT_FALSE(page->lstMoves->isEnabled());
    EXPECT_FALSE(page->cmdAdd->isEnabled());
    EXPECT_EQ(page->lblCount->text(), QString());
}

// Tab walks every command in reading order; the captions name them with their access keys.
TEST_F(LevelUpPageTest, EveryControlIsReachedWithTheKeyboard)
{
    show(1);
    page->selectEntry(0);
    QApplication::setActiveWindow(host.get());
    page->lstMoves->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached;
    for (int i = 0; i < 6; ++i) {
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        // The move box's own line edit stands for the box.
        reached.push_back(now == page->cboMove->lineEdit() ? page->cboMove : now);
        QTest::keyClick(now, Qt::Key_Tab);
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{page->lstMoves, page->spnLevel, page->cboMove,
                                              page->cmdAdd, page->cmdRemove, page->cmdSetLevel}));
    EXPECT_EQ(page->lblLevel->buddy(), page->spnLevel);
    EXPECT_EQ(page->lblMove->buddy(), page->cboMove);
    for (QWidget* control :
         std::initializer_list<QWidget*>{page->lstMoves, page->spnLevel, page->cboMove,
                                         page->cmdAdd, page->cmdRemove, page->cmdSetLevel})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
}

// Every control of the page inside the page and clear of the others, its text within it, with
// the longest texts it shows (a list over the limit with flaws, many warnings).
TEST_F(LevelUpPageTest, EveryControlFitsInsideThePageWithoutOverlaps)
{
    LevelUpList list;
    for (int i = 0; i < 24; ++i)
        list.entries.push_back({i == 3 ? 0 : 100 - i, i == 5 ? 480 : 100 + i});
    list.entries.push_back(list.entries[1]);
    list.ended = false;
    page->showList(list, 1);
    EXPECT_NE(page->lblWarnings->text().indexOf(QStringLiteral("more")), -1)
        << "the warnings that do not fit are counted";

    EXPECT_EQ(page->size(), QSize(441, 409));
    EXPECT_EQ(expectControlsFitThePage(*page).size(), std::size_t(11));
    // The count of a long list and a three-digit level show whole.
    page->lblCount->setText(QStringLiteral("127 of 20"));
    EXPECT_LE(page->lblCount->fontMetrics().horizontalAdvance(page->lblCount->text()),
              page->lblCount->width());
    QSpinBox* level = page->spnLevel;
    EXPECT_GE(level->width(), level->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 16);
    // The list's columns show a level and the longest move name whole.
    QTreeWidget* moves = page->lstMoves;
    EXPECT_GE(moves->columnWidth(1), moves->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    int longest = 0;
    for (const std::string_view name : g.moves)
        longest = std::max(longest, moves->fontMetrics().horizontalAdvance(
                                        QString::fromUtf8(name.data(), qsizetype(name.size()))));
    EXPECT_GE(moves->columnWidth(2), longest + 8);
}

} // namespace
} // namespace morvane::test
