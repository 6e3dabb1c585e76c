// The copies the command line asks a writing command to keep (--backup, --backup-dir,
// --backup-new), as a request that backUp() carries out.
#pragma once

#include "Backup.h"
#include "CommandLine.h"

#include <iosfwd>

namespace morvane::cli {

// `notes` hears where a backup kept in place of a new one is, and where copies went.
BackupRequest backupRequest(const CommandLine& line, std::ostream& notes);

} // namespace morvane::cli
