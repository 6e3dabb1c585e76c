// The copies a writing command keeps of FILE before it changes it: --backup (FILE.bak, made
// once and then kept), --backup-dir DIR (the same copy in another folder), --backup-new (one
// more copy under a name of its own, NAME.YYYYMMDD-HHMMSS.bak).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace morvane::cli {

// What the command line asks to keep, and where a backup kept in place of a new one is told.
struct BackupRequest
{
    bool keep = false;                 // --backup (or --backup-dir)
    std::optional<std::string> folder; // --backup-dir DIR
    bool stage = false;                // --backup-new
    std::ostream* notes = nullptr;     // "keeping the existing backup …", "copied to …"

    bool wanted() const { return keep || stage; }
};

// Makes the copies asked for, before the first write. An existing backup is kept, never
// replaced and never multiplied (data/BackupCopy); a copy that cannot be made, or a file in the
// way of one, is refused with Refusal, naming the way out, and nothing is written. Returns the
// copies this call made (for a save that then writes nothing to remove).
std::vector<std::string> backUp(const std::string& file, const BackupRequest& request);

} // namespace morvane::cli
