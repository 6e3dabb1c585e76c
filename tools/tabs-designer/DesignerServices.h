// The questions the designer puts to the user (messages, file and colour choosers), gathered in
// one place so that tests can answer them instead of a person.
#pragma once

#include "dialogs/mCommonDialog.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace morvane {

enum class UnsavedAnswer
{
    Save,
    Discard,
    Cancel
};

struct DesignerServices
{
    // Tells the user why something was not done.
    std::function<void(const QString& text)> showMessage;
    // The open dialog for a tab picture (title, filter, default extension): the chosen file's
    // full path, or empty when the user cancelled.
    std::function<QString(const QString& title, const QString& filter,
                          const QString& defaultExtension)>
        showOpenDialog;
    // A colour chooser starting at `initial`; none when the user cancelled.
    std::function<std::optional<QColor>(const QColor& initial, const QString& title)> chooseColor;
    // The layout file to open, or to save to (starting at `current`); empty when cancelled.
    std::function<QString()> chooseLayoutToOpen;
    std::function<QString(const QString& current)> chooseLayoutToSave;
    // What to do with unsaved changes when the layout is closed.
    std::function<UnsavedAnswer()> askSaveChanges;
};

// The services of the interactive designer: message boxes, the picture dialog through
// mCommonDialog on `pictureDialog` (which must outlive the services), Qt's colour and file
// dialogs; each over the window the user is working in.
DesignerServices interactiveServices(mCommonDialog::DialogRecord& pictureDialog);

} // namespace morvane
