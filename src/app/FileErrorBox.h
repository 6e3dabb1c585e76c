// The box that tells what went wrong with a file: its path, then the reason.
#pragma once

#include "dialogs/AskUser.h"

#include <QString>

class QWidget;

namespace morvane {

void showFileError(AskUser& ask, QWidget* owner, const QString& path, const QString& reason);

} // namespace morvane
