// An exclusive flock(2) on the data file, held by a descriptor of its own for as long as the
// object lives, so that two programs saving into one file take turns. flock belongs to the
// open file description: the short-lived accesses that open and close the file meanwhile do not
// release it, as they would a POSIX record lock. Within one process a second lock of the same
// file shares the first one instead of waiting for itself.
#pragma once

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
    // saying so. Opening the file throws as every read does (missing, not a regular file).
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = kDefaultWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

} // namespace morvane
