// Open and save dialogs that share one set of settings across calls: the filter entry chosen
// in one dialog is where the next one starts. The caller owns that DialogRecord.
#pragma once

#include "FileDialog.h"

#include <QString>
#include <QStringList>

namespace morvane::mCommonDialog {

struct DialogRecord
{
    QString title;
    QString defaultExtension;
    QStringList nameFilters;
    int filterIndex = 0; // 1-based entry of the last dialog; 0 before any
};

// Sets the filter of the record from a "description|pattern|…" text.
void SetDialogFilter(DialogRecord& record, const QString& filter);

// An open dialog without owner, in the system's default directory, with an empty name box.
// Returns the chosen full path, or empty when cancelled.
QString ShowOpenDialog(DialogRecord& record, const QString& title, const QString& filter,
                       const QString& defaultExtension, const DialogRunner& run = runDialogModal);

// The save counterpart; no overwrite question. Returns the chosen path, or empty when cancelled.
QString ShowSaveDialog(DialogRecord& record, const QString& filter, const QString& defaultExtension,
                       const QString& title, const DialogRunner& run = runDialogModal);

} // namespace morvane::mCommonDialog
