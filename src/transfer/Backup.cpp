/*
 * Makes the kept copy first and the stage copy second for one file, and turns a failure of either
 * into a Refusal worded for the command line.
 */
#include "Backup.h"

#include "BackupCopy.h"
#include "CliErrors.h"
#include "HexFunctions.h"

#include <ctime>
#include <ostream>

namespace morvane::cli {

std::vector<std::string> backUp(const std::string& file, const BackupRequest& request)
{
    const std::string folder = request.folder.value_or(std::string());
    std::vector<std::string> made;
    try {
        if (request.keep) {
            const BackupCopy kept = keepBackup(file, folder);
            // Only a copy made now is returned: savePlanned deletes the returned paths when its
            // save writes nothing, and an older backup must survive that.
            if (kept.status == BackupCopy::Status::Made) {
                made.push_back(kept.path);
            } else if (!kept.note.empty() && request.notes != nullptr) {
                *request.notes << file << ": " << kept.note << "\n";
            }
        }
        if (request.stage) {
            const BackupCopy copy = makeStageBackup(file, folder, std::time(nullptr));
            made.push_back(copy.path);
            if (request.notes != nullptr) {
                *request.notes << file << ": copied to " << copy.path << "\n";
            }
        }
    } catch (const BackupRefused& refused) {
        const std::string wayOut =
            refused.kind() == BackupRefused::Kind::InTheWay
                ? "Move it away, give another folder with --backup-dir DIR, or leave out "
                  "--backup."
                : "Give another folder with --backup-dir DIR, or leave out --backup.";
        // "Nothing was written" holds because savePlanned and backUpEach call this before their
        // save starts.
        throw Refusal(std::string(refused.what()) + "; nothing was written. " + wayOut);
    } catch (const FileAccessError& error) {
        throw Refusal("cannot make the backup of " + file + ": " + error.reason() +
                      "; nothing was written");
    }
    // With keep and stage both set and a backup already there, this holds one path, the stage
    // copy's.
    return made;
}

} // namespace morvane::cli
