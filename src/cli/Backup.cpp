#include "Backup.h"

#include "BackupCopy.h"
#include "CliErrors.h"
#include "CommandLine.h"
#include "HexFunctions.h"

#include <ctime>
#include <ostream>

namespace morvane::cli {

bool wantsBackup(const CommandLine& line)
{
    return line.backup || line.backupDir.has_value() || line.backupNew;
}

void backUp(const std::string& file, const CommandLine& line, std::ostream& err)
{
    const std::string folder = line.backupDir.value_or(std::string());
    try {
        if (line.backup || line.backupDir) {
            const BackupCopy kept = keepBackup(file, folder);
            if (!kept.note.empty()) {
                err << file << ": " << kept.note << "\n";
            }
        }
        if (line.backupNew) {
            const BackupCopy made = makeStageBackup(file, folder, std::time(nullptr));
            err << file << ": copied to " << made.path << "\n";
        }
    } catch (const BackupRefused& refused) {
        const std::string wayOut =
            refused.kind() == BackupRefused::Kind::InTheWay
                ? "Move it away, give another folder with --backup-dir DIR, or leave out "
                  "--backup."
                : "Give another folder with --backup-dir DIR, or leave out --backup.";
        throw Refusal(std::string(refused.what()) + "; nothing was written. " + wayOut);
    } catch (const FileAccessError& error) {
        throw Refusal("cannot make the backup of " + file + ": " + error.reason() +
                      "; nothing was written");
    }
}

} // namespace morvane::cli
