// One file dialog run, shared by clsCommonDialog and mCommonDialog: builds a QFileDialog from
// the settings the wrappers keep, runs it and reports the choice.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace morvane {

// The dialog flags our callers pass (values of the system's open-file-name flags).
namespace DialogFlags {
inline constexpr std::uint32_t kOverwritePrompt = 0x2;
inline constexpr std::uint32_t kHideReadOnly = 0x4;
inline constexpr std::uint32_t kFileMustExist = 0x1000;
inline constexpr std::uint32_t kExplorer = 0x80000;
} // namespace DialogFlags

// How a configured dialog is run: the program shows it and waits; tests answer it instead.
// Returns true when the user accepted the dialog; the choice is then its selectedFiles().
using DialogRunner = std::function<bool(QFileDialog&)>;

// Shows the dialog modally and waits for the user.
bool runDialogModal(QFileDialog& dialog);

struct DialogSetup
{
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString title;
    QString directory;   // empty: the system's default directory
    QString initialFile; // pre-filled file name (save dialogs)
    QStringList nameFilters;
    int filterIndex = 0; // 1-based entry to start with; 0 for the first
    QString defaultSuffix;
    std::uint32_t flags = 0;
};

struct DialogOutcome
{
    QString path;        // full path, blanks trimmed; empty when cancelled
    int filterIndex = 0; // 1-based entry the user left the dialog on
};

DialogOutcome runFileDialog(QWidget* owner, const DialogSetup& setup, const DialogRunner& run);

} // namespace morvane
