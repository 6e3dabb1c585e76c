// The copy of a data file kept before a program first writes into it, one rule for the window
// and morvane-cli alike: an existing backup is kept, never replaced, and never multiplied.
//
// The backup of FILE is FILE.bak beside it (or in a folder the user names). A FILE.bak that
// holds FILE's bytes, or that holds the same game as it was at some earlier time (an image of
// the same game code; a species archive of the same games), is taken as the backup already
// made. Anything else of that name (another game, not an image, not a regular file, a link to
// FILE itself) is left alone and refused. Copies are written to a temporary file in the target
// folder, put on the disk and only then given their name, which must still be free, so that a
// failure leaves neither a half copy nor a replaced file. The copy takes FILE's mode.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>

namespace morvane {

struct BackupCopy
{
    enum class Status
    {
        Made, // the copy was written now
        Kept  // an existing backup stands for it; nothing was written
    };
    Status status = Status::Made;
    std::string path; // the backup
    // Set when an existing backup with other bytes was kept:
    // "keeping the existing backup NAME.nds.bak (from 2026-12-24 18:03)".
    std::string note;
};

class BackupRefused : public std::runtime_error
{
public:
    enum class Kind
    {
        CannotCopy, // no copy can be made there (folder not writable, disk full, …)
        InTheWay    // a file of the backup's name is no backup of FILE; it was left alone
    };
    BackupRefused(Kind kind, const std::string& reason, int error = 0)
        : std::runtime_error(reason), m_kind(kind), m_error(error)
    {}
    Kind kind() const noexcept { return m_kind; }
    // The errno of the failed call, 0 when there was none.
    int error() const noexcept { return m_error; }

private:
    Kind m_kind;
    int m_error;
};

// FOLDER/NAME.bak of FILE; FOLDER empty: FILE's own folder.
std::string backupPathFor(const std::string& file, const std::string& folder = {});

// Makes FILE's backup unless one stands already (see above). Throws BackupRefused, and
// FileAccessError when FILE itself cannot be read.
BackupCopy keepBackup(const std::string& file, const std::string& folder = {});

// A further copy asked for by the user, under a name of its own:
// FOLDER/NAME.YYYYMMDD-HHMMSS.bak at `when` (local time), NAME.YYYYMMDD-HHMMSS-2.bak … when
// that is taken. Never replaces a file. Throws as keepBackup does.
BackupCopy makeStageBackup(const std::string& file, const std::string& folder, std::time_t when);

} // namespace morvane
