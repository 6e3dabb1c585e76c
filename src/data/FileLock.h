// An exclusive flock(2) on the data file, held by a descriptor of its own for as long as the
// object lives, so that two programs saving into one file take turns. flock belongs to the
// open file description: the short-lived accesses that open and close the file meanwhile do not
// release it, as they would a POSIX record lock. Within one process a second lock of the same
// file shares the first one instead of waiting for itself. A file replaced by a rename while a
// program waited for its lock is refused, never locked: the writes it waited to make would go
// into the old file, which no path names any more.
#pragma once

#include "FileIdentity.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace morvane {

namespace detail {
class DataFile;
}

class FileLock
{
public:
    static constexpr std::chrono::milliseconds kDefaultWait{1500};

    // Waits up to `wait` while another program holds the lock, then throws FileAccessError
    // saying so; so it does when the path names another file once the lock is had (the file was
    // replaced meanwhile). Opening the file throws as every read does (missing, not a regular
    // file).
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = kDefaultWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Whether this is the lock of that file (device and inode): a descriptor opened before the
    // lock was had may belong to a file replaced meanwhile.
    bool holds(const FileIdentity& file) const
    {
        return file.device == m_device && file.inode == m_inode;
    }

private:
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

} // namespace morvane
