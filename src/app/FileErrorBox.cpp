/*
 * Hands a file's path and the reason to the caller's AskUser, filled in by one arg call so that a
 * "%2" inside the path survives.
 */
#include "FileErrorBox.h"

namespace morvane {

void showFileError(AskUser& ask, QWidget* owner, const QString& path, const QString& reason)
{
    ask.inform(owner, QStringLiteral("Morvane"), QStringLiteral("%1\n\n%2").arg(path, reason),
               AskUser::Icon::Error);
}

} // namespace morvane
