// The copy of a cartridge image kept beside it (NAME.nds.bak) before the window first writes
// into the image. The copy is written to a temporary file in the same folder and renamed
// into place, so that a full disk never leaves half a copy, and it never replaces a file of
// that name that holds something else.
#pragma once

#include <QString>

namespace morvane {

struct BackupResult
{
    enum class Status
    {
        Made,           // the copy is now beside the image
        AlreadyThere,   // a file of that name holds the image's bytes already
        OtherFileThere, // a file of that name holds something else: it is left alone
        Failed          // the copy could not be made (reason); nothing was left behind
    };
    Status status = Status::Failed;
    QString reason;
};

// "game.nds" -> "game.nds.bak", in the same folder.
QString backupPath(const QString& image);

// Copies `image` to backupPath(image) unless a file stands there already.
BackupResult makeBackup(const QString& image);

} // namespace morvane
