// The main window's care for unsaved edits: the undo history, the question before edits are
// discarded, closing the window, and saving with its note in the status bar.
#include "FormStyle.h"
#include "data/HexFunctions.h"
#include "data/RecordSaveError.h"
#include "frmMain.h"
#include "frmSpeciesTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <algorithm>
#include <stdexcept>

namespace morvane {

namespace {

QString speciesName(const SpeciesEditor& editor, int listIndex)
{
    const auto list = editor.speciesList();
    if (listIndex < 0 || std::size_t(listIndex) >= list.size())
        return QString();
    return fromUtf8(list[std::size_t(listIndex)].name);
}

} // namespace

void frmMain::recordEdit()
{
    recordShown();
    showState();
}

void frmMain::recordShown()
{
    const int before = m_checkAllRecorded;
    const int now = m_editor.state().chkAll.Value;
    if (const std::uint64_t step = shareShown(); step != 0 && before != now) {
        // A merged step keeps the state it began with.
        m_checkAllSteps.try_emplace(step, before, now).first->second.second = now;
    }
    m_checkAllRecorded = now;
}

void frmMain::showEditCommands()
{
    showEditCommands(shownUnrecorded());
}

void frmMain::showEditCommands(bool unrecorded)
{
    showHistoryActions(m_historyActions, m_pending.history(), unrecorded);
    if (m_table)
        m_table->showEditCommands();
    mnuCopySpecies->setEnabled(m_shownShared);
    mnuPasteSpecies->setEnabled(m_shownShared && m_copiedSpecies.has_value());
    // A file opened for viewing only offers no save of any kind.
    const bool writable = !NarcPath().isEmpty() && !m_editor.readOnly();
    mnuSaveAll->setEnabled(writable);
    if (m_table)
        m_table->mnuSaveAll->setEnabled(writable);
    mnuBackUpNow->setEnabled(!NarcPath().isEmpty());
    mnuSpeciesTable->setEnabled(!NarcPath().isEmpty());
    mnuImport->setEnabled(!NarcPath().isEmpty());
    mnuExport->setEnabled(!NarcPath().isEmpty());
    mnuCompare->setEnabled(!NarcPath().isEmpty());
    mnuRevertToCompared->setEnabled(m_transfer.hasComparison());
}

bool frmMain::hasUnsavedEdits() const
{
    return hasUnsavedEdits(shownUnrecorded());
}

bool frmMain::hasUnsavedEdits(bool unrecorded) const
{
    const int shown = m_editor.CurrentIndex();
    return (m_shownShared && shown >= 0 && shown < m_pending.entryCount() &&
            (unrecorded || m_pending.isPending(shown))) ||
           shownMembersPending();
}

bool frmMain::shownMembersPending() const
{
    const int shown = m_editor.CurrentIndex();
    if (shown < 0 || shown >= m_pending.entryCount())
        return false;
    const int record = m_pending.game().species[std::size_t(shown)].record;
    for (const CompanionKind kind : {CompanionKind::Evolutions, CompanionKind::LevelUpMoves}) {
        if (record < m_pending.memberCount(kind) && m_pending.isMemberPending(kind, record))
            return true;
    }
    return false;
}

void frmMain::undoStep()
{
    // Typing not recorded yet is recorded first and then undone, as one step.
    recordShown();
    showStep(m_pending.undo(), false);
}

void frmMain::redoStep()
{
    if (shownUnrecorded())
        return; // a new change: there is nothing to redo
    showStep(m_pending.redo(), true);
}

void frmMain::showStep(const HistoryStep* step, bool redone)
{
    if (step == nullptr)
        return;
    // The shown species took the step's bytes already (through the document's listener).
    if (const auto clicked = m_checkAllSteps.find(step->id); clicked != m_checkAllSteps.end()) {
        const int state = redone ? clicked->second.second : clicked->second.first;
        if (m_shownShared && std::find(step->change.entries.begin(), step->change.entries.end(),
                                       m_editor.CurrentIndex()) != step->change.entries.end())
            showPending(state);
        m_checkAllRecorded = state;
    }
    const std::vector<int> entries = m_pending.entriesOf(step->change);
    if (!entries.empty() &&
        std::find(entries.begin(), entries.end(), m_editor.CurrentIndex()) == entries.end())
        showSpecies(entries.front());
    if (m_table)
        m_table->selectEntry(m_editor.CurrentIndex());
    showState();
}

void frmMain::leaveFocusedControl()
{
    // The control that gave the focus to a menu has not lost it yet; the one that holds it
    // keeps it. Either way its focus-loss rules run now, so that what is asked about and saved
    // is what leaving it would give.
    QWidget* control = m_focusParked ? m_focusParked.data() : QApplication::focusWidget();
    if (control && control->window() == this)
        lostFocus(control);
    recordShown();
}

bool frmMain::confirmDiscard()
{
    leaveFocusedControl();
    // Leaving it recorded what the controls hold.
    if (!hasUnsavedEdits(false)) {
        showState();
        return true;
    }
    return askSaveChanges(
        QStringLiteral("Save changes to %1?").arg(speciesName(m_editor, m_editor.CurrentIndex())),
        [this] { return saveShown(); }, [this] { discardShownPending(); });
}

bool frmMain::askSaveChanges(const QString& text, const std::function<bool()>& save,
                             const std::function<void()>& discard)
{
    if (m_saving.askSaveChanges(text, save, discard))
        return true;
    showState();
    return false;
}

void frmMain::restoreListSelection()
{
    // The click moved the list's selection before the question was asked; Cancel puts it back
    // on the species that is still shown.
    const QSignalBlocker blocker(lstPKMN);
    const int row = m_editor.CurrentIndex();
    if (row >= 0 && row < lstPKMN->count()) {
        lstPKMN->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        lstPKMN->clearSelection();
    }
    lstPKMN->viewport()->update();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (confirmDiscardAll())
        event->accept();
    else
        event->ignore();
}

void frmMain::mnuSave_Click()
{
    recordShown();
    saveShown();
}

bool frmMain::saveShown()
{
    if (shownMembersPending())
        return saveShownWithMembers();
    const QString name = speciesName(m_editor, m_editor.CurrentIndex());
    QString failure;
    bool wroteAny = false;
    // The file checks, then the copy of a cartridge image, then the save, which confirms the
    // source under the lock before it writes.
    if (m_saving.beforeWrite(failure))
        failure = m_saving.writeShown(wroteAny);
    if (!failure.isEmpty() && !wroteAny)
        m_saving.afterNothingWritten(failure);
    if (failure.isEmpty()) {
        if (m_shownShared) {
            const QScopedValueRollback sharing(m_sharing, true);
            m_pending.recordSaved(m_editor.CurrentIndex(), m_editor.reference());
        }
        statusBar()->showMessage(
            m_saving.withBackupNote(
                QStringLiteral("Saved %1 to %2").arg(name, QFileInfo(NarcPath()).fileName())),
            kStatusMessageMs);
    } else {
        // Stays until the next message: the edits are still unsaved.
        statusBar()->showMessage(QStringLiteral("%1 was not saved: %2").arg(name, failure));
    }
    showState();
    return failure.isEmpty();
}

bool frmMain::saveShownWithMembers()
{
    shareShown();
    // The species record and the records beside it, in one save of the document.
    const DocumentSave saved = saveDocument(m_editor.CurrentIndex());
    if (saved.ran) {
        showEvolutions();
        showLevelUp();
    }
    // A failure stays until the next message: the edits are still unsaved.
    statusBar()->showMessage(saved.status, saved.ok ? kStatusMessageMs : 0);
    showState();
    return saved.ok;
}

} // namespace morvane
