// The designer's own wording of what it asks the user. Every question goes through the
// program's one AskUser, so that tests answer them instead of a person.
#pragma once

#include "dialogs/AskUser.h"

#include <QString>

class QWidget;

namespace morvane::designer {

// Tells the user why something was not done: a warning over the window of `over`.
void tell(AskUser& ask, QWidget* over, const QString& text);

// A tab picture to load: the open dialog starts on the filter entry it was left on last time.
// The chosen full path, or empty when the user cancelled.
QString choosePicture(AskUser& ask, QWidget* over);

// The layout file to open, or to save to (starting at `current`); empty when cancelled.
QString chooseLayoutToOpen(AskUser& ask, QWidget* over);
QString chooseLayoutToSave(AskUser& ask, QWidget* over, const QString& current);

// What to do with the changed layout before it is closed.
AskUser::SaveAnswer askSaveLayout(AskUser& ask, QWidget* over);

} // namespace morvane::designer
