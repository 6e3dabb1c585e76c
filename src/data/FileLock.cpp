/*
 * Keeps one process-wide list of locked files, keyed by device and inode, and counts the FileLock
 * objects sharing each entry. The constructor joins an existing entry, or polls flock until the
 * deadline and then adds one; the destructor drops its share, and the last one out closes the
 * descriptor. One mutex guards the list and its counts.
 */
#include "FileLock.h"

#include "DataFile.h"
#include "HexFunctions.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace morvane {
namespace {

struct HeldLock
{
    std::uint64_t device;
    std::uint64_t inode;
    std::unique_ptr<detail::DataFile> file; // its descriptor holds the flock
    int users;
};

struct Registry
{
    std::mutex mutex;
    std::vector<HeldLock> held;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait)
{
    auto file = std::make_unique<detail::DataFile>(path, detail::DataFile::Mode::Read, 0);
    // Identity comes from the open descriptor, not the path, so a rename after the opening cannot
    // mix two files.
    const FileIdentity id = file->identity();
    m_device = id.device;
    m_inode = id.inode;
    Registry& r = registry();
    // Covers search, wait and insertion together: otherwise two threads could both find no entry,
    // and the second would wait on the first one's flock.
    const std::lock_guard guard(r.mutex);
    for (HeldLock& h : r.held) {
        if (h.device == m_device && h.inode == m_inode) {
            ++h.users;
            return; // already ours; the new descriptor closes again
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(file->descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        // Checked only after a failed try, so a wait of 0 still makes one attempt.
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            // Copied first, since building the message may change errno.
            const int error = errno;
            throw FileAccessError(path, 0, "cannot lock the file",
                                  error == EWOULDBLOCK
                                      ? "another program is saving into it (it held the lock for " +
                                            std::to_string(wait.count()) +
                                            " ms); nothing was written, try again"
                                      : std::string(std::generic_category().message(error)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The file may have been replaced while this waited: its new file is not what is locked.
    struct stat now
    {};
    if (::stat(path.c_str(), &now) != 0 || static_cast<std::uint64_t>(now.st_dev) != m_device ||
        static_cast<std::uint64_t>(now.st_ino) != m_inode) {
        // Throwing here destroys `file`, which gives the fresh lock back.
        throw FileAccessError(path, 0, "cannot lock the file",
                              "it was replaced by a new file while this waited for its lock "
                              "(another program saved it so); nothing was written, open it again");
    }
    r.held.push_back({m_device, m_inode, std::move(file), 1});
}

FileLock::~FileLock()
{
    Registry& r = registry();
    const std::lock_guard guard(r.mutex);
    const auto it = std::find_if(r.held.begin(), r.held.end(), [&](const HeldLock& h) {
        return h.device == m_device && h.inode == m_inode;
    });
    // With two holders the first destructor only counts down to 1 and the lock stays.
    if (it != r.held.end() && --it->users == 0) {
        r.held.erase(it); // closing the descriptor releases the lock
    }
}

} // namespace morvane
