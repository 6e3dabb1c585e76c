/*
 * Turns the backup options into a request; --backup-dir alone also asks for the backup.
 */
#include "CommandBackup.h"

namespace morvane::cli {

BackupRequest backupRequest(const CommandLine& line, std::ostream& notes)
{
    return {line.backup || line.backupDir.has_value(), line.backupDir, line.backupNew, &notes};
}

} // namespace morvane::cli
