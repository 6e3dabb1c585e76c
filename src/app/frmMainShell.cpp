// The main window's shell commands: opening the data file, enabling the controls, Exit, About.
#include "FileErrorBox.h"
#include "FormStyle.h"
#include "FormTree.h"
#include "MainStatsPage.h"
#include "data/HexFunctions.h"
#include "data/RecordFile.h"
#include "data/SpeciesSource.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <QGroupBox>
#include <QListWidget>
#include <QStatusBar>
#include <optional>
#include <stdexcept>

namespace morvane {

void frmMain::EnableAllControls(bool enabled)
{
    m_editor.EnableAllControls(enabled);
    enableWindowControls(enabled);
    showState();
}

void frmMain::enableWindowControls(bool enabled)
{
    // The window's controls are fixed once it is built: walk them once, keep the list.
    if (m_controlCollection.empty()) {
        forEachControl(clientArea(), [this](QWidget* control) {
            if (hasEnabledState(control))
                m_controlCollection.push_back({control, dynamic_cast<PageEnabledState*>(control)});
        });
    }
    for (const auto& [control, page] : m_controlCollection) {
        if (page)
            page->setPageEnabled(enabled);
        else
            control->setEnabled(enabled);
    }
    // The pages not made yet take it when they are made.
    m_controlsEnabled = enabled;
    m_pages->setAllPagesEnabled(enabled);
    // Of the menu entries only the save command and its separator follow the controls.
    mnuSave->setEnabled(enabled);
    mnuSep->setEnabled(enabled);

    if (!enabled) {
        for (QGroupBox* frame :
             {picMain->frBaseStats, picMain->frTypes, picMain->frItems, picMain->frBreeding})
            frame->setEnabled(true);
    }
}

void frmMain::mnuOpen_Click()
{
    const QString chosen = m_opening.chooseFile();
    if (!chosen.isEmpty()) {
        openChosenPath(chosen);
        return;
    }
    // A cancel keeps the file in force; with no file at all, everything is disabled.
    if (NarcPath().isEmpty())
        EnableAllControls(false);
}

bool frmMain::useFile(const OpenedSource& chosen)
{
    const QString path = fromUtf8(chosen.source.path);
    try {
        m_editor.setSource(withGameNames(chosen.source));
    } catch (const std::invalid_argument& error) {
        showFileError(path, fromUtf8(error.what()));
        return false;
    }
    m_openedAnyway = chosen.openedAnyway;
    m_saving.fileOpened();
    showSource();
    m_opening.watch(path);

    // A file that cannot be written is opened for viewing only.
    std::optional<std::string> why;
    try {
        why = whyNotWritable(path.toStdString());
    } catch (const FileAccessError& error) {
        why = error.reason();
    }
    m_editor.setReadOnly(why.has_value());
    if (why)
        statusBar()->showMessage(
            QStringLiteral("Read-only: %1. The species can be viewed, not saved.")
                .arg(QString::fromStdString(*why)));
    else
        statusBar()->clearMessage();
    showState();
    return true;
}

void frmMain::fileChangedOnDisk(const QString& path)
{
    if (path != NarcPath())
        return;
    // Our own save changed it to exactly what the reference says: nothing to tell.
    const std::optional<FileIdentity> now = identityIfReadable(path.toStdString());
    const FileIdentity& known = m_editor.reference().file;
    if (now && m_editor.CurrentIndex() >= 0 && *now == known)
        return;
    if (now && m_pending.lastKnownFile() == *now) // Save All, or the table's read
        return;
    // Another program wrote to it: the next save resolves it again before anything else.
    m_saving.fileChangedByOthers();
    QString what = QStringLiteral("changed on disk");
    if (!now)
        what = QStringLiteral("is gone or cannot be read any more");
    else if (m_editor.CurrentIndex() >= 0 &&
             (now->device != known.device || now->inode != known.inode))
        what = QStringLiteral("was replaced by another file");
    statusBar()->showMessage(
        QStringLiteral("%1 %2 since the species was loaded (another program wrote to it).")
            .arg(path, what));
}

void frmMain::showFileError(const QString& path, const QString& reason)
{
    morvane::showFileError(*m_services.ask, this, path, reason);
}

void frmMain::mnuExit_Click()
{
    // Closing asks about unsaved edits (closeEvent), as the window's close box does.
    close();
}

void frmMain::mnuAbout_Click()
{
    frmAbout::showOver(this);
}

} // namespace morvane
