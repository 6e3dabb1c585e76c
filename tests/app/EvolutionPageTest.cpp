// The page "EVOLUTIONS" on its own, over the evolution files of the test support: what it
// shows, the record each user change makes, and its layout at the scale factor this run was
// started with (the build runs it at 1, 1.5 and 2).
#include "app/EvolutionPage.h"

#include "DiamondGame.h"
#include "EvolutionFixture.h"
#include "PageLayoutCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace morvane::test {
namespace {

class EvolutionPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(473, 441);
        page = new EvolutionPage(host.get());
        page->setNames(names);
        page->onEdited = [this](const EvolutionRecord& r) { edited.push_back(r); };
        page->onSpeciesChosen = [this](int r) { chosen.push_back(r); };
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    void show(int record) { page->showRecord(records, record); }
    // Chooses the entry of `value` in a list as the user does, with the keyboard's activation.
    static void pick(QComboBox* list, int value)
    {
        const int index = list->findData(value);
        ASSERT_GE(index, 0) << value;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    const Game& g = dp();
    const EvolutionNames names{g, g.moves};
    std::vector<EvolutionRecord> records = decodeEvolutions(evolutionMembers(g));
    std::unique_ptr<QWidget> host;
    EvolutionPage* page = nullptr;
    std::vector<EvolutionRecord> edited;
    std::vector<int> chosen;
};

TEST_F(EvolutionPageTest, ShowsEachEntryWithTheControlItsParameterNeeds)
{
    show(133); // Eevee: every row used
    const auto& rows = page->rows;
    EXPECT_EQ(rows[0].method->currentText(), QStringLiteral("Level up near the Moss Rock"));
    EXPECT_EQ(rows[0].parameter->currentWidget(), rows[0].noParameter);
    EXPECT_FALSE(rows[0].parameter->isEnabled());
    EXPECT_EQ(rows[0].target->currentText(), QStringLiteral("Leafeon"));
    EXPECT_EQ(rows[2].parameter->currentWidget(), rows[2].item);
    EXPECT_EQ(rows[2].item->currentText(), QStringLiteral("Thunderstone"));
    EXPECT_EQ(rows[2].target->currentText(), QStringLiteral("Jolteon"));
    EXPECT_FALSE(page->cmdAdd->isEnabled()) << "no unused row left";

    show(1); // Bulbasaur: a level, then six unused rows
    EXPECT_EQ(rows[0].parameter->currentWidget(), rows[0].level);
    EXPECT_EQ(rows[0].level->value(), 16);
    EXPECT_EQ(rows[1].method->currentText(), QStringLiteral("None"));
    EXPECT_FALSE(rows[1].target->isEnabled());
    EXPECT_FALSE(rows[1].remove->isEnabled());
    EXPECT_FALSE(rows[0].up->isEnabled());
    EXPECT_TRUE(page->cmdAdd->isEnabled());

    show(349); // Feebas: a beauty value
    EXPECT_EQ(rows[0].parameter->currentWidget(), rows[0].beauty);
    EXPECT_EQ(rows[0].beauty->value(), 170);
    EXPECT_TRUE(edited.empty()) << "showing a record is no edit";
}

TEST_F(EvolutionPageTest, ValuesNoControlOffersShowAsTheirNumbersAndStay)
{
    records[1].entries[0] = {31, 7, 2};  // a method the games do not know
    records[1].entries[1] = {4, 0, 600}; // level 0, a target past the species
    records[1].entries[2] = {7, 600, 3}; // an item the game does not have
    show(1);
    const auto& rows = page->rows;
    EXPECT_EQ(rows[0].method->currentText(), QStringLiteral("method 31"));
    EXPECT_EQ(rows[0].parameter->currentWidget(), rows[0].rawNumber);
    EXPECT_EQ(rows[0].rawNumber->value(), 7);
    EXPECT_EQ(rows[1].parameter->currentWidget(), rows[1].rawNumber);
    EXPECT_EQ(rows[1].target->currentText(), QStringLiteral("species 600"));
    EXPECT_EQ(rows[2].parameter->currentWidget(), rows[2].rawNumber);
    EXPECT_EQ(rows[2].rawNumber->value(), 600);
    EXPECT_EQ(page->shownRecord(), records[1]);

    // The next record shows no trace of the added entries.
    show(4);
    EXPECT_EQ(rows[1].target->findText(QStringLiteral("species 600")), -1);
}

TEST_F(EvolutionPageTest, EachChangeMakesTheRecordWithOnlyThatChange)
{
    show(1);
    auto& rows = page->rows;
    const EvolutionRecord before = records[1];
    const auto expectOne = [&](const EvolutionRecord& wanted, const char* what) {
        ASSERT_EQ(edited.size(), 1u) << what;
        EXPECT_EQ(edited[0], wanted) << what;
        edited.clear();
    };

    rows[0].level->setValue(18);
    EvolutionRecord want = before;
    want.entries[0].parameter = 18;
    expectOne(want, "level");

    pick(rows[0].target, 3);
    want = before;
    want.entries[0].target = 3;
    expectOne(want, "target");

    // Another kind of parameter starts from that kind's first value; the target stays.
    pick(rows[0].method, 7);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].entries[0].method, 7);
    EXPECT_FALSE(names.item(edited[0].entries[0].parameter).empty());
    EXPECT_EQ(edited[0].entries[0].target, 2);
    edited.clear();

    // The same kind keeps the parameter.
    pick(rows[0].method, 22);
    want = before;
    want.entries[0].method = 22;
    expectOne(want, "level-male");

    // None clears the whole entry, as the games' files hold an unused one.
    pick(rows[0].method, 0);
    want = before;
    want.entries[0] = {};
    expectOne(want, "none");

    QTest::mouseClick(rows[0].down, Qt::LeftButton);
    want = before;
    std::swap(want.entries[0], want.entries[1]);
    expectOne(want, "down");

    QTest::mouseClick(rows[0].remove, Qt::LeftButton);
    want = before;
    want.entries[0] = {};
    expectOne(want, "remove");

    QTest::mouseClick(page->cmdAdd, Qt::LeftButton);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].entries[0], before.entries[0]);
    EXPECT_EQ(edited[0].entries[1].method, 4);
    EXPECT_FALSE(edited[0].entries[1].empty());
    EXPECT_EQ(edited[0].trailer, before.trailer);
}

TEST_F(EvolutionPageTest, EvolvesFromAndTheFamilyTreeWithClickableNames)
{
    show(134); // Vaporeon
    EXPECT_NE(page->lblFrom->text().indexOf(QStringLiteral("Eevee")), -1)
        << page->lblFrom->text().toStdString();
    QTreeWidget* tree = page->treeFamily;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* eevee = tree->topLevelItem(0);
    EXPECT_EQ(eevee->text(0), QStringLiteral("Eevee"));
    ASSERT_EQ(eevee->childCount(), 7);
    QTreeWidgetItem* vaporeon = nullptr;
    for (int i = 0; i < eevee->childCount(); ++i) {
        if (eevee->child(i)->text(0) == QStringLiteral("Vaporeon"))
            vaporeon = eevee->child(i);
    }
    ASSERT_NE(vaporeon, nullptr);
    EXPECT_TRUE(vaporeon->font(0).bold()) << "the species shown stands out";
    EXPECT_NE(vaporeon->text(1).indexOf(QStringLiteral("Water Stone")), -1);

    const QRect place = tree->visualItemRect(eevee);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(chosen, (std::vector<int>{133}));

    show(1);
    EXPECT_EQ(page->lblFrom->text(), QStringLiteral("nothing"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Ivysaur"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("Venusaur"));
}

TEST_F(EvolutionPageTest, WarningsAndNothingToShow)
{
    records[1].entries[3] = {4, 20, 1}; // into itself, after unused entries
    show(1);
    EXPECT_FALSE(page->lblWarnings->text().isEmpty());

    page->showNothing(QStringLiteral("This file has no evolution data."));
    EXPECT_EQ(page->lblWarnings->text(), QStringLiteral("This file has no evolution data."));
    EXPECT_FALSE(page->shownRecord().has_value());
    EXPECT_FALSE(page->rows[0].method->isEnabled());
    EXPECT_FALSE(page->cmdAdd->isEnabled());
    EXPECT_EQ(page->treeFamily->topLevelItemCount(), 0);
}

// Every control of the page inside the page and clear of the others, its text within it, with
// the longest texts the page shows (Eevee's seven rows, a warning, a long evolves-from line).
TEST_F(EvolutionPageTest, EveryControlFitsInsideThePageWithoutOverlaps)
{
    records[134].entries[4] = {4, 20, 134};
    show(134);
    EXPECT_EQ(page->size(), QSize(441, 409));
    ASSERT_GT(expectControlsFitThePage(*page).size(), std::size_t(7 * 8));
    // The level box shows a three-digit level whole.
    QSpinBox* level = page->rows[0].level;
    EXPECT_GE(level->width(), level->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 16);
}

} // namespace
} // namespace morvane::test
