// Keys as desktop users expect them: undo and redo of committed edits, access keys that never
// reach a control, and the editing keys of the number boxes.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "tabstrip/xpBrennTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace morvane::test {
namespace {

// Each test starts with species 0, Bulbasaur, loaded from an archive in which records 1 and 2 hold
// the same sample values. The expected numbers in the tests, such as 45, 64 and 190, are those of
// that sample.
class EditKeysTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openNarc(writeArchive({{1, sampleRecord()}, {2, sampleRecord()}}));
        clickSpecies(0);
    }

    // A key typed where the focus is, as the user types it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWidget* target = QApplication::focusWidget();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    MainStatsPage& m() const { return *window->picMain; }
    EditValues shown() const { return window->editor().values(); }
};

TEST_F(EditKeysTest, UndoAndRedoStepThroughEveryKindOfCommittedChange)
{
    // Snapshots are whole copies of the editor's values, so comparing them also catches a change
    // to a field that the step was not meant to touch.
    const EditValues loaded = shown();
    std::vector<EditValues> steps;
    // A box left.
    clearByKeyboard(m().txtBASE[0]);
    QTest::keyClicks(m().txtBASE[0], QStringLiteral("99"));
    // Tab takes the focus away, which commits the typed number as one step.
    QTest::keyClick(m().txtBASE[0], Qt::Key_Tab);
    steps.push_back(shown());
    // A list choice by keyboard.
    m().cboTYPE[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m().cboTYPE[0], Qt::Key_Down);
    steps.push_back(shown());
    // A slider step.
    m().hsGenRat->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m().hsGenRat, Qt::Key_Right);
    steps.push_back(shown());
    // A TM box and "(Un)Check All", the latter as one step.
    window->showPage(2);
    QTest::mouseClick(window->picTMHM->machines[1], Qt::LeftButton);
    steps.push_back(shown());
    QTest::mouseClick(window->picTMHM->chkAll, Qt::LeftButton);
    steps.push_back(shown());
    // Machine 99 is the last of the 100, so "(Un)Check All" has reached the end of the list.
    ASSERT_EQ(window->editor().machine(99).Value, 1);
    // Neighbouring snapshots have to differ, or an undo that did nothing would pass the checks
    // below.
    for (std::size_t i = 1; i < steps.size(); ++i)
        ASSERT_NE(steps[i], steps[i - 1]) << "step " << i;

    EXPECT_TRUE(window->mnuUndo->isEnabled());
    EXPECT_FALSE(window->mnuRedo->isEnabled());
    // Five steps were recorded. This loop undoes four, from steps[3] down to steps[0], and the
    // undo after it takes back the first edit.
    for (std::size_t i = steps.size() - 1; i > 0; --i) {
        press(Qt::Key_Z);
        EXPECT_EQ(shown(), steps[i - 1]) << "undo to step " << i - 1;
    }
    press(Qt::Key_Z);
    EXPECT_EQ(shown(), loaded);
    EXPECT_FALSE(window->hasUnsavedEdits()); // back to what the file holds
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur"));
    // Nothing is left after exactly five undos, which shows that checking all machines was stored
    // as a single step.
    EXPECT_FALSE(window->mnuUndo->isEnabled());
    // What the widgets show follows.
    EXPECT_EQ(m().txtBASE[0]->text(), QStringLiteral("45"));
    EXPECT_FALSE(window->picTMHM->chkAll->isChecked());
    EXPECT_EQ(m().hsGenRat->value(), 31);

    press(Qt::Key_Y);
    EXPECT_EQ(shown(), steps[0]);
    // Redo answers to Ctrl+Y and to Ctrl+Shift+Z; each is used once here.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), steps[1]);
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur*"));
}

TEST_F(EditKeysTest, TheHistoryOutlivesASaveAndAnotherSpeciesButNotADiscard)
{
    const QString loaded = m().txtBASE[0]->text();
    clearByKeyboard(m().txtBASE[0]);
    QTest::keyClicks(m().txtBASE[0], QStringLiteral("99"));
    QTest::keyClick(m().txtBASE[0], Qt::Key_Tab);
    window->mnuSave->trigger();
    // Species 0 is stored in record 1, whose first byte is the number of this box.
    ASSERT_EQ(readRecord(file("personal.narc"), 1)[0], 99);
    EXPECT_FALSE(window->hasUnsavedEdits());

    // Species 1 has the same sample values, so the checks after the undo look at the current index
    // too and not at the box alone.
    clickSpecies(1);
    EXPECT_EQ(messages.saveQuestions, 0) << "nothing unsaved";
    ASSERT_TRUE(window->mnuUndo->isEnabled());
    // Undoing past the save shows Bulbasaur again, unsaved now.
    press(Qt::Key_Z);
    EXPECT_EQ(window->editor().CurrentIndex(), 0);
    EXPECT_EQ(m().txtBASE[0]->text(), loaded);
    // The file holds 99 by now, so going back to the loaded number counts as an edit.
    EXPECT_TRUE(window->hasUnsavedEdits());
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur*"));
    EXPECT_TRUE(window->mnuRedo->isEnabled());

    // Discarding that takes Bulbasaur's steps out of the history; the file keeps the save.
    messages.saveAnswer = AskUser::SaveAnswer::Discard;
    clickSpecies(1);
    EXPECT_EQ(messages.saveQuestions, 1);
    // Undo and redo are both empty: the step that could have been redone goes with the discard
    // too.
    EXPECT_FALSE(window->mnuUndo->isEnabled());
    EXPECT_FALSE(window->mnuRedo->isEnabled());
    EXPECT_EQ(readRecord(file("personal.narc"), 1)[0], 99);
}

TEST_F(EditKeysTest, CtrlZInABoxUndoesTheTypingNotYetCommitted)
{
    QLineEdit* box = m().txtCR;
    clearByKeyboard(box);
    QTest::keyClicks(box, QStringLiteral("7"));
    ASSERT_TRUE(box->hasFocus());
    // The box still has the focus, so nothing is committed. One undo takes back both the clearing
    // and the typed 7, and the redo below brings back 7 without stopping at the empty box.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("190"));
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("7"));
}

TEST_F(EditKeysTest, AltFOpensTheMenuAndNeverChangesAControl)
{
    // An egg group on "Fairy": a list would take F as a search and move to "Flying".
    m().cboEGG[0]->setFocus(Qt::TabFocusReason);
    // Five steps down from the sample's egg group reach "Fairy"; the assertion below guards that
    // count.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(m().cboEGG[0], Qt::Key_Down);
    ASSERT_EQ(m().cboEGG[0]->currentText(), QStringLiteral("Fairy"));

    QWidget* controls[] = {m().txtBASE[0], m().cboEGG[0],   m().cboTYPE[1],
                           m().hsGenRat,   window->lstPKMN, window->xpTabs};
    for (QWidget* control : controls) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        // Taken after the focus has moved, so that only the effect of the keys is compared.
        const EditValues before = shown();
        const int row = window->lstPKMN->currentRow();
        QTest::keyClick(control, Qt::Key_F, Qt::AltModifier);
        // The menu may open only after keyClick has returned, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->mnuFile->isVisible(); }))
            << control->metaObject()->className();
        window->mnuFile->hide();
        // A letter that is no access key reaches no control either.
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(shown(), before) << control->metaObject()->className();
        EXPECT_EQ(window->lstPKMN->currentRow(), row);
        EXPECT_EQ(window->editor().CurrentIndex(), 0);
    }
    EXPECT_EQ(m().cboEGG[0]->currentText(), QStringLiteral("Fairy"));

    // The machine boxes are on another page, which has to be shown before one of them can take the
    // focus.
    window->showPage(2);
    QCheckBox* tm = window->picTMHM->machines[0];
    tm->setFocus(Qt::TabFocusReason);
    const EditValues before = shown();
    QTest::keyClick(tm, Qt::Key_F, Qt::AltModifier);
    window->mnuFile->hide();
    EXPECT_EQ(shown(), before);
}

TEST_F(EditKeysTest, NumberBoxesSelectCopyCutAndPaste)
{
    QLineEdit* box = m().txtBaseExp; // 64
    box->setFocus(Qt::TabFocusReason);
    // Focus by Tab selects the text of a line edit; it is deselected so that the selection below
    // can only come from Ctrl+A.
    box->deselect();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("64"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("64"));
    QTest::keyClicks(box, QStringLiteral("7")); // typing over the selection replaces it
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString());
    // The editor's own state has to follow the box, even when it is empty.
    EXPECT_EQ(window->editor().state().txtBaseExp.Text, "");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("7"));

    // Only digits are kept, then at most three of them, and a number above 255 becomes 255:
    // "ab1c2" gives 12, "1234" gives 123, "999" gives 255. Without digits the box stays empty.
    const struct
    {
        const char* clipboard;
        const char* after;
    } pastes[] = {{"ab1c2", "12"}, {"1234", "123"}, {"999", "255"}, {"x", ""}};
    for (const auto& p : pastes) {
        clearByKeyboard(box);
        QApplication::clipboard()->setText(QString::fromLatin1(p.clipboard));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QString::fromLatin1(p.after)) << p.clipboard;
        EXPECT_EQ(window->editor().state().txtBaseExp.Text, p.after) << p.clipboard;
    }
    // Dropped text would skip that cleaning: the boxes take no drops.
    for (const TextBinding& number : m().textBoxes)
        EXPECT_FALSE(number.widget->acceptDrops());
}

TEST_F(EditKeysTest, TheBoxMenuPastesCleanedDigitsAndUndoesTheEditorsWay)
{
    QLineEdit* box = m().txtBaseExp;
    clearByKeyboard(box);
    QApplication::clipboard()->setText(QStringLiteral("ab1c2"));
    // Chooses the entry `text` of the menu that the next right click opens.
    const auto choose = [&](const QString& text) {
        // The timer is set before the click because the menu runs while the event is being sent:
        // the entry is chosen and the menu closed before sendEvent returns. The checks right after
        // each choose() rely on that.
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* entry : menu->actions()) {
                if (entry->text() == text) {
                    EXPECT_TRUE(entry->isEnabled()) << text.toStdString();
                    entry->trigger();
                }
            }
            // Triggering an action from code does not close its menu, so it is closed here.
            menu->close();
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &click);
    };
    choose(QStringLiteral("&Paste"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    // Undo goes back to the loaded 64 in one step and does not stop at the box as it was when
    // cleared before the paste.
    choose(QStringLiteral("&Undo"));
    EXPECT_EQ(box->text(), QStringLiteral("64"));
}

TEST_F(EditKeysTest, TheShortcutsRunTheirCommands)
{
    m().txtBASE[0]->setFocus(Qt::TabFocusReason);
    clearByKeyboard(m().txtBASE[0]);
    QTest::keyClicks(m().txtBASE[0], QStringLiteral("77"));
    press(Qt::Key_S); // the box keeps the focus, the save takes what it shows
    EXPECT_EQ(readRecord(file("personal.narc"), 1)[0], 77);
    EXPECT_FALSE(window->hasUnsavedEdits());

    // An empty answer is queued for the file question that Ctrl+O brings up; the count of
    // questions shows that it was asked.
    answers.push_back(QString());
    press(Qt::Key_O);
    EXPECT_EQ(asks.size(), 2u); // the first Open NARC and this one

    // The save above left nothing unsaved, so the window can close without a question.
    press(Qt::Key_Q);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace morvane::test
