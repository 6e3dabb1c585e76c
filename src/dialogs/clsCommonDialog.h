// An open/save file dialog object that remembers, for its lifetime, the last file it opened
// and the filter entry of its last successful dialog.
#pragma once

#include "FileDialog.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace morvane {

class clsCommonDialog
{
public:
    explicit clsCommonDialog(DialogRunner run = runDialogModal);

    // Lets the user choose an existing file (with kFileMustExist) or any name. An empty
    // initialDir starts in the folder of the last file this object opened. Returns the full
    // path, or empty when the user cancelled.
    QString ShowOpen(QWidget* owner, const QString& title, const QString& initialDir,
                     const QString& filter, std::uint32_t flags);

    // Lets the user choose a file name to save to, starting from initialFile. Appends ".gpl"
    // when the typed name has no extension. Returns the full path, or empty when cancelled.
    QString ShowSave(QWidget* owner, const QString& title, const QString& initialFile,
                     const QString& initialDir, const QString& filter, std::uint32_t flags);

    // The 1-based filter entry of the last successful dialog; 0 before any.
    std::int32_t FilterIndex() const { return m_filterIndex; }

private:
    DialogRunner m_run;
    QString m_lastFile;
    std::int32_t m_filterIndex = 0;
};

} // namespace morvane
