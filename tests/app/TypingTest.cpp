// Keys typed into the real text boxes reach the key filter and the clamp; leaving a box runs
// the focus-loss rules, opening a menu does not; the ability warning.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace morvane::test {
namespace {

class TypingTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openNarc(writeArchive({{1, sampleRecord()}}));
        clickSpecies(0);
    }
};

TEST_F(TypingTest, KeyFilterClampAndFocusLoss)
{
    MainStatsPage& m = *window->picMain;
    struct Case
    {
        QLineEdit* box;
        const char* keys;
        const char* whileTyping;
        const char* afterLeaving;
    };
    const Case cases[] = {
        {m.txtBASE[0], "300", "255", "255"}, {m.txtBASE[3], "999", "255", "255"},
        {m.txtBASE[5], "255", "255", "255"}, {m.txtEVs[2], "7", "3", "3"},
        {m.txtEVs[0], "3", "3", "3"},        {m.txtCR, "a1b.2-", "12", "12"},
        {m.txtBaseExp, "", "", "0"},         {m.txtHatch, "99999", "65280", "65280"},
        {m.txtHatch, "384", "384", "512"},   {m.txtHatch, "128", "128", "0"},
        {m.txtHatch, "300", "300", "256"},   {m.txtHappy, "0x7", "07", "07"},
        {m.txtSGRC, "12345", "123", "123"},  {m.txtEVs[1], "12", "1", "1"},
    };
    for (const Case& c : cases) {
        const QString keys = QString::fromLatin1(c.keys);
        clearByKeyboard(c.box);
        QTest::keyClicks(c.box, keys);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.whileTyping)) << c.keys;
        QTest::keyClick(c.box, Qt::Key_Tab);
        EXPECT_FALSE(c.box->hasFocus()) << c.keys;
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.afterLeaving)) << c.keys;
    }
}

TEST_F(TypingTest, ControlCharactersAreDiscardedWhilePasteKeysPasteDigits)
{
    QLineEdit* box = window->picMain->txtBASE[1];
    QApplication::clipboard()->setText(QStringLiteral("4x2"));
    clearByKeyboard(box);
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier); // a control character
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QString());

    // Both paste keys paste; only the digits are kept.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("42"));
    clearByKeyboard(box);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("42"));

    // Backspace and Delete still edit.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("4"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QString());
}

TEST_F(TypingTest, OpeningAMenuIsNotAFocusLoss)
{
    QLineEdit* box = window->picMain->txtHappy;
    clearByKeyboard(box);
    ASSERT_TRUE(box->hasFocus());

    // The user opens the File menu with the mouse and closes it again.
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(window->mnuFile->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->mnuFile->isVisible(); }));
    QTest::keyClick(window->mnuFile, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->mnuFile->isVisible(); }));
    EXPECT_EQ(box->text(), QString());

    // Choosing "Save" in the menu finds the box still empty; it is stored as 0.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(window->mnuFile->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->mnuFile->isVisible(); }));
    QTest::mouseClick(window->mnuFile, Qt::LeftButton, {},
                      window->mnuFile->actionGeometry(window->mnuSave).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->mnuFile->isVisible(); }));
    EXPECT_EQ(readRecord(file("personal.narc"), 1)[18], 0);
    EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(box->hasFocus());

    // Moving to another control is a focus loss.
    window->picMain->txtCR->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(box->text(), QStringLiteral("0"));
}

TEST_F(TypingTest, BothAbilitiesNoneWarnsOnceOnLeavingAndPicksStench)
{
    MainStatsPage& m = *window->picMain;
    // Setting the first to "None" while the second still has an ability warns of nothing.
    m.cboAB[0]->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(m.cboAB[0], Qt::Key_Home);
    EXPECT_EQ(m.cboAB[0]->currentText(), QStringLiteral("None"));
    m.cboAB[1]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(messages.entries.empty());

    QTest::keyClick(m.cboAB[1], Qt::Key_Home);
    EXPECT_EQ(m.cboAB[1]->currentText(), QStringLiteral("None"));
    m.txtCR->setFocus(Qt::TabFocusReason);

    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_FALSE(messages.entries[0].question);
    EXPECT_EQ(messages.entries[0].title, QStringLiteral("Warning!"));
    EXPECT_EQ(messages.entries[0].text, QStringLiteral("You need to set at least one ability!"));
    EXPECT_EQ(messages.entries[0].icon, AskUser::Icon::None);
    EXPECT_EQ(m.cboAB[0]->currentText(), QStringLiteral("Stench"));
    EXPECT_EQ(m.cboAB[1]->currentText(), QStringLiteral("None"));

    // Opening an ability list's popup is not leaving it.
    m.cboAB[1]->setFocus(Qt::MouseFocusReason);
    m.cboAB[1]->showPopup();
    m.cboAB[1]->hidePopup();
    EXPECT_EQ(messages.entries.size(), 1u);
}

TEST_F(TypingTest, TabFollowsTheBaseStatsDownTheScreen)
{
    const auto& boxes = window->picMain->txtBASE;
    boxes[0]->setFocus(Qt::MouseFocusReason);
    for (int expected : {1, 2, 4, 5, 3}) { // SPD is shown last
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), boxes[std::size_t(expected)]) << expected;
    }
}

} // namespace
} // namespace morvane::test
