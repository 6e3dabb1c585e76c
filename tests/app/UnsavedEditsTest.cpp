// Edits are never lost without a word: the title's modified marker, the question before
// another species, another file or closing, and what the file holds after each answer.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "dialogs/DialogAskUser.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace morvane::test {
namespace {

using Answer = AskUser::SaveAnswer;

// Starts each test with Bulbasaur shown from an archive of two species. Their HP differ, 45 in
// member 1 and 60 in member 2, so one number tells which record is on the form and whether an edit
// reached the file.
class UnsavedEditsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        RecordBytes ivysaur = sampleRecord();
        ivysaur[0] = 60;
        path = writeArchive({{1, sampleRecord()}, {2, ivysaur}});
        openNarc(path);
        clickSpecies(0); // Bulbasaur, HP 45
    }

    // Types a new HP and leaves the box: one committed edit.
    void editHp(const char* digits)
    {
        QLineEdit* box = window->picMain->txtBASE[0];
        clearByKeyboard(box);
        QTest::keyClicks(box, QString::fromLatin1(digits));
        // Tab moves the focus away, which runs the box's focus-loss rules; without it the text
        // would still be in the middle of being typed.
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // Read from the archive on disk, not from the window, so it changes only when something was
    // really saved. Byte 0 of member 1 is Bulbasaur's HP.
    std::uint8_t storedHp() const { return readRecord(file("personal.narc"), 1)[0]; }
    QString shownHp() const { return window->picMain->txtBASE[0]->text(); }

    QString path;
};

TEST_F(UnsavedEditsTest, TheTitleIsMarkedWhileTheSpeciesDiffersFromTheFile)
{
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur"));
    editHp("99");
    EXPECT_TRUE(window->hasUnsavedEdits());
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur*"));
    editHp("045"); // other text, the same byte as in the file
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Bulbasaur"));
}

TEST_F(UnsavedEditsTest, ChoosingAnotherSpeciesAsksAndEachAnswerDoesItsPart)
{
    const struct
    {
        Answer answer;
        std::uint8_t storedAfter;
        QString titleAfter;
        QString hpAfter;
        int rowAfter;
    } cases[] = {
        {Answer::Save, 99, QStringLiteral("Morvane - Ivysaur"), QStringLiteral("60"), 1},
        {Answer::Discard, 45, QStringLiteral("Morvane - Ivysaur"), QStringLiteral("60"), 1},
        {Answer::Cancel, 45, QStringLiteral("Morvane - Bulbasaur*"), QStringLiteral("99"), 0},
    };
    // The archive is written anew for each case, because the Save case leaves 99 in it and the
    // next case expects to start from 45.
    for (const auto& c : cases) {
        RecordBytes ivysaur = sampleRecord();
        ivysaur[0] = 60;
        writeNarc(file("personal.narc"), {{1, sampleRecord()}, {2, ivysaur}});
        // Should this click raise a question, Discard neither blocks it nor writes old edits over
        // the fresh archive.
        messages.saveAnswer = Answer::Discard;
        clickSpecies(0);
        editHp("99");
        // Cleared after the preparation, so that the single entry expected below can only come
        // from the click on Ivysaur.
        messages.saveQuestions = 0;
        messages.entries.clear();
        messages.saveAnswer = c.answer;
        clickSpecies(1);
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].text, QStringLiteral("Save changes to Bulbasaur?"));
        EXPECT_EQ(storedHp(), c.storedAfter);
        EXPECT_EQ(shownTitle(*window), c.titleAfter);
        EXPECT_EQ(shownHp(), c.hpAfter);
        EXPECT_EQ(window->editor().CurrentIndex(), c.rowAfter);
        // The list shows the species that is shown, Cancel included.
        EXPECT_EQ(window->lstPKMN->currentRow(), c.rowAfter);
        // A list widget keeps its current row and its selection separately. After Cancel both must
        // be back on Bulbasaur, or the list would highlight a species the form does not show.
        ASSERT_EQ(window->lstPKMN->selectedItems().size(), 1);
        EXPECT_EQ(window->lstPKMN->row(window->lstPKMN->selectedItems()[0]), c.rowAfter);
    }
}

// Clicking the shown species loads its record again, which would wipe the typed 99 just as a
// change of species would, so it has to ask as well.
TEST_F(UnsavedEditsTest, ClickingTheSameSpeciesAgainAsksToo)
{
    editHp("99");
    messages.saveAnswer = Answer::Discard;
    clickSpecies(0);
    EXPECT_EQ(messages.saveQuestions, 1);
    EXPECT_EQ(shownHp(), QStringLiteral("45")); // read again from the file
    EXPECT_FALSE(window->hasUnsavedEdits());
}

TEST_F(UnsavedEditsTest, NothingIsAskedWithoutUnsavedEdits)
{
    clickSpecies(1);
    editHp("99");
    // The second edit restores the byte the file holds, so neither the click nor the exit below
    // has anything to ask about, although the box was edited twice.
    editHp("60"); // back to what the file holds
    clickSpecies(0);
    window->mnuExit->trigger();
    EXPECT_EQ(messages.saveQuestions, 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UnsavedEditsTest, TypingNotYetLeftIsAskedAboutAndSavedWithItsFocusLossRule)
{
    QLineEdit* hatch = window->picMain->txtHatch;
    clearByKeyboard(hatch);
    QTest::keyClicks(hatch, QStringLiteral("300")); // the focus stays in the box
    messages.saveAnswer = Answer::Save;
    openNarc(QString()); // no file chosen: nothing is discarded, nothing asked
    EXPECT_EQ(messages.saveQuestions, 0);

    // The second archive goes into its own folder, so the first personal.narc stays on disk and
    // can be checked for what was saved.
    const QString other = writeArchive({}, "other/personal.narc");
    openNarc(other);
    EXPECT_EQ(messages.saveQuestions, 1);
    // Rounded before the question (to 256 steps: 1 in the record), then the form is cleared.
    EXPECT_EQ(readRecord(file("personal.narc"), 1)[17], 1);
    EXPECT_EQ(hatch->text(), QString());
    EXPECT_EQ(window->NarcPath(), other);
}

TEST_F(UnsavedEditsTest, TheAbilityWarningOfTheListBeingLeftComesBeforeTheQuestion)
{
    // The second list goes first: while the first still has an ability, leaving the second warns
    // of nothing. The warning becomes due only when the first list, now "None" too, is left.
    QComboBox* second = window->picMain->cboAB[1];
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Home); // "None"
    QComboBox* first = window->picMain->cboAB[0];
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Home); // both "None"; the focus stays in the list
    ASSERT_TRUE(messages.entries.empty());

    messages.saveAnswer = Answer::Save;
    // Opening finishes the list in focus before it asks. In the other order the record would be
    // saved with both abilities at 0, and the warning would come too late to change it.
    openNarc(writeArchive({}, "other/personal.narc"));
    ASSERT_EQ(messages.entries.size(), 2u);
    EXPECT_EQ(messages.entries[0].text, QStringLiteral("You need to set at least one ability!"));
    EXPECT_EQ(messages.entries[1].text, QStringLiteral("Save changes to Bulbasaur?"));
    const RecordBytes saved = readRecord(file("personal.narc"), 1);
    EXPECT_EQ(saved[22], 1); // "Stench", as the warning left it
    EXPECT_EQ(saved[23], 0);
}

TEST_F(UnsavedEditsTest, CancellingOpenNarcKeepsTheFileAndTheEdits)
{
    editHp("99");
    messages.saveAnswer = Answer::Cancel;
    openNarc(writeArchive({}, "other/personal.narc"));
    EXPECT_EQ(messages.saveQuestions, 1);
    // Cancel must stop the opening before anything is touched: the path, the typed value and the
    // enabled boxes all stay.
    EXPECT_EQ(window->NarcPath(), path);
    EXPECT_EQ(shownHp(), QStringLiteral("99"));
    EXPECT_TRUE(window->picMain->txtBASE[0]->isEnabled());
    EXPECT_TRUE(window->hasUnsavedEdits());

    messages.saveAnswer = Answer::Discard;
    // The same second archive again; this time Discard lets it open, and Bulbasaur keeps the
    // stored 45.
    openNarc(QString::fromStdString(file("other/personal.narc").string()));
    EXPECT_NE(window->NarcPath(), path);
    EXPECT_FALSE(window->hasUnsavedEdits());
    EXPECT_EQ(storedHp(), 45);
}

TEST_F(UnsavedEditsTest, AFileGivenOrDroppedOrRecentAsksTheSameQuestion)
{
    // The command line, a drop and Open Recent all open through openPath.
    const QString other = writeArchive({}, "other/personal.narc");
    editHp("99");
    messages.saveAnswer = Answer::Cancel;
    window->openPath(other);
    EXPECT_EQ(messages.saveQuestions, 1);
    EXPECT_EQ(window->NarcPath(), path);
    EXPECT_TRUE(window->hasUnsavedEdits());

    messages.saveAnswer = Answer::Save;
    window->openPath(other);
    // The count runs on from the cancelled attempt: one question for each call. The save must go
    // to the old file before the path changes, which is why storedHp gives 99.
    EXPECT_EQ(messages.saveQuestions, 2);
    EXPECT_EQ(window->NarcPath(), other);
    EXPECT_EQ(storedHp(), 99);
}

TEST_F(UnsavedEditsTest, ClosingWithUnsavedEdits)
{
    editHp("99");
    messages.saveAnswer = Answer::Cancel;
    QCloseEvent cancelled;
    // Sent straight to the window instead of through close(), so the event itself can be checked.
    // An accepted event then does not hide the window either, as that is done by close().
    QApplication::sendEvent(window.get(), &cancelled);
    EXPECT_FALSE(cancelled.isAccepted());
    window->mnuExit->trigger();
    EXPECT_TRUE(window->isVisible());
    // One question for the event and one for Exit; both were cancelled, so the file still holds
    // 45.
    EXPECT_EQ(messages.saveQuestions, 2);
    EXPECT_EQ(storedHp(), 45);

    messages.saveAnswer = Answer::Save;
    QCloseEvent saved;
    QApplication::sendEvent(window.get(), &saved);
    EXPECT_TRUE(saved.isAccepted());
    EXPECT_EQ(storedHp(), 99);
}

TEST_F(UnsavedEditsTest, DiscardCloses)
{
    editHp("99");
    messages.saveAnswer = Answer::Discard;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(storedHp(), 45);
}

TEST_F(UnsavedEditsTest, ASaveThatFailsStays)
{
    editHp("99");
    // A folder under the archive's name makes the save fail, since it cannot be opened and written
    // as a file.
    replaceByFolder(file("personal.narc"));
    messages.saveAnswer = Answer::Save;
    // A failed save counts as a refusal: had confirmDiscard returned true, its caller would go on
    // and the edit would be lost. Closing asks and fails in the same way.
    EXPECT_FALSE(window->confirmDiscard());
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->hasUnsavedEdits());
    EXPECT_EQ(shownHp(), QStringLiteral("99"));
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(
        QStringLiteral("Bulbasaur was not saved: ")));
    messages.saveAnswer = Answer::Discard; // let the fixture close it
}

TEST_F(UnsavedEditsTest, AfterASaveTheStatusBarSaysSoAndTheMarkerGoes)
{
    editHp("99");
    // The menu's Save stores directly, without a question.
    window->mnuSave->trigger();
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Saved Bulbasaur to personal.narc"));
    EXPECT_FALSE(window->hasUnsavedEdits());
    EXPECT_EQ(storedHp(), 99);
}

TEST_F(UnsavedEditsTest, TheStatusBarLiesBelowTheClientAreaWhichKeepsItsPlace)
{
    const QWidget* client = window->centralWidget();
    const QStatusBar* bar = window->statusBar();
    EXPECT_EQ(client->size(), QSize(607, 446));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the bar begins
    // one row further down.
    EXPECT_EQ(bar->geometry().top(), client->geometry().bottom() + 1);
    // The bar adds to the window's height and takes nothing from the 446 rows of the client area.
    EXPECT_EQ(window->height(), window->menuBar()->height() + 446 + bar->height());
    EXPECT_EQ(client->pos(), QPoint(0, window->menuBar()->height()));
    EXPECT_FALSE(bar->isSizeGripEnabled());
}

// Uses the real message box, not the recorder of the window tests, to check which button each key
// reaches.
TEST(SaveQuestionBox, ReturnSavesEscapeCancels)
{
    const struct
    {
        Qt::Key key;
        AskUser::SaveAnswer answer;
    } cases[] = {{Qt::Key_Return, Answer::Save}, {Qt::Key_Escape, Answer::Cancel}};
    for (const auto& c : cases) {
        QString title;
        // Queued before the box opens, because askSaveChanges blocks until it is answered; the
        // timer fires inside the box's own event loop. The captured references stay valid, as the
        // call returns only after the key has closed the box.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            QTest::keyClick(box, c.key);
        });
        DialogAskUser messenger;
        EXPECT_EQ(messenger.askSaveChanges(nullptr, QStringLiteral("Morvane"),
                                           QStringLiteral("Save changes to Bulbasaur?")),
                  c.answer);
        EXPECT_EQ(title, QStringLiteral("Morvane"));
    }
}

} // namespace
} // namespace morvane::test
