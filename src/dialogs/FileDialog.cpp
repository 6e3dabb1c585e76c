/*
 * Runs one file dialog: the settings are applied to a fresh QFileDialog, the runner shows or
 * answers it, and the choice is read back from the dialog object. Nothing is kept between runs, so
 * callers store the path or filter entry themselves.
 */
#include "FileDialog.h"

#include <QFileInfo>

namespace morvane {

bool runDialogModal(QFileDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

namespace {

void configure(QFileDialog& dialog, const DialogSetup& setup)
{
    dialog.setAcceptMode(setup.mode);
    dialog.setWindowTitle(setup.title);
    // Only an open dialog insists on an existing file.
    const bool mustExist =
        setup.mode == QFileDialog::AcceptOpen && (setup.flags & DialogFlags::kFileMustExist);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Without the overwrite flag the system dialog replaces a file without asking.
    if (setup.mode == QFileDialog::AcceptSave && !(setup.flags & DialogFlags::kOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);

    if (!setup.directory.isEmpty()) {
        const QFileInfo where(setup.directory);
        // A path that is not an existing folder is taken as a file and cut to its parent, so
        // callers may pass the last file: "/d/x.gpl" starts in "/d".
        dialog.setDirectory(where.isDir() ? where.absoluteFilePath() : where.absolutePath());
    }
    if (!setup.nameFilters.isEmpty()) {
        dialog.setNameFilters(setup.nameFilters);
        // Entry 2 selects nameFilters[1]; 0 or an entry past the end keeps the first filter.
        if (setup.filterIndex >= 1 && setup.filterIndex <= setup.nameFilters.size())
            dialog.selectNameFilter(setup.nameFilters[setup.filterIndex - 1]);
    }
    dialog.setDefaultSuffix(setup.defaultSuffix);
    if (!setup.initialFile.isEmpty())
        dialog.selectFile(setup.initialFile);
}

} // namespace

DialogOutcome runFileDialog(QWidget* owner, const DialogSetup& setup, const DialogRunner& run)
{
    QFileDialog dialog(owner);
    configure(dialog, setup);
    DialogOutcome outcome;
    if (!run(dialog))
        return outcome;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        outcome.path = files.front().trimmed();
    // indexOf counts from 0 and gives -1 for no match, so adding 1 yields a 1-based entry, or 0
    // for none.
    outcome.filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    return outcome;
}

} // namespace morvane
