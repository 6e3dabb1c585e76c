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
    m_history.commit(m_editor);
    shareShown();
    showState();
}

void frmMain::showEditCommands()
{
    mnuUndo->setEnabled(m_history.canUndo(m_editor));
    mnuRedo->setEnabled(m_history.canRedo(m_editor));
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
    mnuRevertToCompared->setEnabled(m_comparedRecords.has_value());
}

void frmMain::mnuUndo_Click()
{
    // Typing not committed yet is committed first and then undone, as one step.
    if (m_history.undo(m_editor)) {
        shareShown();
        showState();
    }
}

void frmMain::mnuRedo_Click()
{
    if (m_history.redo(m_editor)) {
        shareShown();
        showState();
    }
}

void frmMain::leaveFocusedControl()
{
    // The control that gave the focus to a menu has not lost it yet; the one that holds it
    // keeps it. Either way its focus-loss rules run now, so that what is asked about and saved
    // is what leaving it would give.
    QWidget* control = m_focusParked ? m_focusParked.data() : QApplication::focusWidget();
    if (control && control->window() == this)
        lostFocus(control);
    m_history.commit(m_editor);
}

bool frmMain::confirmDiscard()
{
    leaveFocusedControl();
    if (!m_history.isModified(m_editor)) {
        showState();
        return true;
    }
    const QString text =
        QStringLiteral("Save changes to %1?").arg(speciesName(m_editor, m_editor.CurrentIndex()));
    switch (m_services.messenger->askSaveChanges(this, QStringLiteral("Morvane"), text)) {
    case Messenger::SaveAnswer::Save:
        return saveShown();
    case Messenger::SaveAnswer::Discard:
        discardShownPending();
        return true;
    case Messenger::SaveAnswer::Cancel:
        break;
    }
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
    m_history.commit(m_editor);
    saveShown();
}

bool frmMain::saveShown()
{
    const QString name = speciesName(m_editor, m_editor.CurrentIndex());
    QString failure;
    m_copyMadeForSave.clear();
    m_saveWroteAny = false;
    // The file checks, then the copy of a cartridge image, then the save, which confirms the
    // source under the lock before it writes.
    if (confirmSourceBeforeSave(failure) && keepImageCopy(failure))
        failure = writeShown();
    if (!failure.isEmpty() && !m_saveWroteAny)
        dropCopyOfRefusedSave(failure);
    if (failure.isEmpty()) {
        m_history.markSaved(m_editor);
        if (m_shownShared) {
            const QScopedValueRollback sharing(m_sharing, true);
            m_pending.recordSaved(m_editor.CurrentIndex(), m_editor.reference());
        }
        statusBar()->showMessage(
            withBackupNote(
                QStringLiteral("Saved %1 to %2").arg(name, QFileInfo(NarcPath()).fileName())),
            kStatusMessageMs);
    } else {
        // Stays until the next message: the edits are still unsaved.
        statusBar()->showMessage(QStringLiteral("%1 was not saved: %2").arg(name, failure));
    }
    showState();
    return failure.isEmpty();
}

QString frmMain::writeShown()
{
    QString failure;
    try {
        try {
            m_editor.mnuSave_Click();
        } catch (const RecordSaveError& error) {
            if (error.kind() != RecordSaveError::Kind::RecordChanged)
                throw;
            // Another program changed the record: the user decides, and No keeps its change.
            if (!m_services.messenger->confirm(
                    this, QStringLiteral("Warning!"),
                    QStringLiteral("%1\n\nAnother program changed this species' record since "
                                   "it was loaded. Saving replaces that change with what is "
                                   "shown here.\n\nOverwrite the other program's change?")
                        .arg(NarcPath())))
                throw;
            m_editor.mnuSave_Click(true);
        }
        m_saveWroteAny = true;
    } catch (const RecordSaveError& error) {
        m_saveWroteAny = !error.recordUnchanged();
        failure = fromUtf8(error.reason());
        // A refused overwrite was the user's answer; any other refusal is told.
        if (error.kind() != RecordSaveError::Kind::RecordChanged)
            showFileError(fromUtf8(error.path()), failure);
    } catch (const FileAccessError& error) {
        failure = fromUtf8(error.reason());
        showFileError(fromUtf8(error.path()), failure);
    } catch (const std::logic_error& error) {
        // Only reachable if the command were offered without a loaded species.
        failure = fromUtf8(error.what());
        showFileError(NarcPath(), failure);
    }
    return failure;
}

} // namespace morvane
