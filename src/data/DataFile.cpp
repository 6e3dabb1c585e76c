/*
 * Wraps one POSIX descriptor in positioned reads and writes, flushes and truncations, and turns
 * failures into FileAccessError with the path, the position label and the system's reason.
 * Transfers use pread and pwrite, so none depends on an offset left by an earlier one. Writes go
 * through tryWriteAt, which reports a failure in its result and passes the outcome to
 * recordAccess; sync and truncate record theirs before they throw. Process-wide fault plans,
 * counted under a mutex, can replace the outcome of an access, and a process-wide hook and log
 * show a caller what a save does.
 */
#include "DataFile.h"

#include "AccessLog.h"
#include "HexFunctions.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace morvane::detail {
namespace {

std::string systemReason(int error)
{
    // A refusal without errno (a short write, say) still needs a reason a user can read.
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

// What a file that is not a regular one is, for the message refusing it.
const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a FIFO (named pipe)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket";
    }
    return "it is not a regular file";
}

// The test seam's state: the plans and how many accesses of its kind each has seen.
struct Seam
{
    std::vector<FaultPlan> plans;
    // Runs parallel to `plans`: the same index names a plan and its counter, so both must be
    // replaced together.
    std::vector<int> seen;
    std::mutex mutex; // accesses are counted from more than one thread (a patch's CRCs)
};
Seam& seam()
{
    static Seam instance;
    return instance;
}

// The fault planned for this access, if any (each call counts one access of `access` for every
// plan of that kind).
const FaultPlan* plannedFault(FaultPlan::Access access)
{
    Seam& s = seam();
    const std::lock_guard guard(s.mutex);
    const FaultPlan* planned = nullptr;
    for (std::size_t i = 0; i < s.plans.size(); ++i) {
        const FaultPlan& plan = s.plans[i];
        if (plan.access != access) {
            continue;
        }
        // Counted before the test for an earlier match, so that a second plan of the same kind
        // keeps its count right even when the first one supplies the fault.
        const int n = ++s.seen[i];
        // The plan covers accesses nth to nth + repeat - 1. With nth 2 and repeat 3, access 1
        // passes, 2 to 4 get the fault and 5 passes again.
        if (planned != nullptr || n < plan.nth || n >= plan.nth + plan.repeat) {
            continue;
        }
        if (n > plan.nth) {
            static FaultPlan again;
            again = plan;
            again.keep = 0; // the repeats fail outright
            planned = &again;
        } else {
            planned = &plan;
        }
    }
    return planned;
}

} // namespace

void setFaultPlan(std::optional<FaultPlan> plan)
{
    // No plan becomes an empty list, which clears the plans set before.
    setFaultPlans(plan ? std::vector<FaultPlan>{*plan} : std::vector<FaultPlan>{});
}

namespace {
std::function<void(SaveStage)>& saveHook()
{
    static std::function<void(SaveStage)> hook;
    return hook;
}
} // namespace

void setSaveHook(std::function<void(SaveStage)> hook)
{
    saveHook() = std::move(hook);
}

void runSaveHook(SaveStage stage)
{
    if (saveHook()) {
        saveHook()(stage);
    }
}

DataFile::DataFile(const std::string& path, Mode mode, std::int32_t position)
    : m_path(path), m_position(position)
{
    const bool update = mode == Mode::Update;
    const char* action = update ? "cannot open for writing" : "cannot open for reading";
    if (update) {
        if (const FaultPlan* fault = plannedFault(FaultPlan::Access::Open)) {
            fail(action, fault->error);
        }
    }
    // Never O_CREAT: a path that does not exist stays that way. O_NONBLOCK: a FIFO without a
    // writer would otherwise hold the open forever; it is refused below instead.
    m_fd = ::open(path.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        fail(action, errno);
    }
    struct stat info
    {};
    if (::fstat(m_fd, &info) != 0) {
        fail(action, errno);
    }
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // later calls use, even if the path is replaced meanwhile.
    if (!S_ISREG(info.st_mode)) {
        throw FileAccessError(m_path, m_position, action, kindOf(info.st_mode));
    }
}

DataFile::~DataFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void DataFile::fail(const std::string& action, int error) const
{
    throw FileAccessError(m_path, m_position, action, systemReason(error));
}

std::size_t DataFile::readAt(std::int64_t offset, std::uint8_t* bytes, std::size_t count)
{
    std::size_t done = 0;
    const FaultPlan* fault = plannedFault(FaultPlan::Access::Read);
    // A planned fault shortens the request, so the first `keep` bytes are really read before the
    // error is raised below. With error 0 the caller just sees a short read.
    if (fault != nullptr) {
        count = std::min(count, fault->keep);
    }
    while (done < count) {
        const ssize_t got = ::pread(m_fd, bytes + done, count - done,
                                    static_cast<off_t>(offset) + static_cast<off_t>(done));
        // A signal interrupted the call before it moved any data; the same range is asked for
        // again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail("cannot read", errno);
        }
        if (got == 0) {
            break; // the end of the file
        }
        done += static_cast<std::size_t>(got);
    }
    if (fault != nullptr && fault->error != 0) {
        fail("cannot read", fault->error);
    }
    return done;
}

Transfer DataFile::tryWriteAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    const Transfer result = transferAt(offset, bytes, count);
    // Only the bytes that reached the file are logged, together with the error, so a write that
    // stopped part-way is recorded as far as it got.
    recordAccess({RecordedAccess::Kind::Write,
                  m_path,
                  {},
                  offset,
                  std::vector<std::uint8_t>(bytes, bytes + result.done),
                  result.error});
    return result;
}

Transfer DataFile::transferAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    Transfer result;
    const FaultPlan* fault = plannedFault(FaultPlan::Access::Write);
    std::size_t limit = count;
    if (fault != nullptr) {
        limit = std::min(count, fault->keep);
    }
    while (result.done < count) {
        // Reached only with a planned fault, since without one `limit` equals `count` and the loop
        // ends first. With count 100, keep 40 and error 5, 40 bytes are written and the result is
        // 40 done with error 5; with error 0 the limit rises to 100 and the other 60 follow.
        if (result.done == limit) {
            // The planned fault: what a full disk or a failing device answers part-way.
            if (fault->error != 0) {
                result.error = fault->error;
                return result;
            }
            limit = count; // a short write alone; the retry writes the rest
        }
        const ssize_t put = ::pwrite(m_fd, bytes + result.done, limit - result.done,
                                     static_cast<off_t>(offset) + static_cast<off_t>(result.done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            result.error = put < 0 ? errno : ENOSPC; // writing nothing at all is a full disk
            return result;
        }
        result.done += static_cast<std::size_t>(put);
    }
    return result;
}

void DataFile::writeAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    const Transfer result = tryWriteAt(offset, bytes, count);
    if (result.done < count) {
        fail("cannot write", result.error);
    }
}

FileIdentity DataFile::identity() const
{
    struct stat info
    {};
    if (::fstat(m_fd, &info) != 0) {
        fail("cannot find the size of the file", errno);
    }
    // Seconds and nanoseconds are joined into one number, widened to 64 bits before multiplying: 2
    // s and 5 ns give 2000000005. Two changes within the same second can so still be told apart.
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void DataFile::sync()
{
    int error = 0;
    // A planned fault takes the place of fsync, which is then not called at all.
    if (const FaultPlan* fault = plannedFault(FaultPlan::Access::Sync)) {
        error = fault->error;
    } else if (::fsync(m_fd) != 0) {
        error = errno;
    }
    recordAccess({RecordedAccess::Kind::Sync, m_path, {}, 0, {}, error});
    if (error != 0) {
        fail("cannot flush to the disk", error);
    }
}

void DataFile::truncate(std::int64_t length)
{
    int error = 0;
    if (const FaultPlan* fault = plannedFault(FaultPlan::Access::Truncate)) {
        error = fault->error;
    } else {
        // An interrupted ftruncate is repeated; another error ends the loop and is recorded before
        // it is thrown.
        while (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
    }
    recordAccess({RecordedAccess::Kind::Truncate, m_path, {}, length, {}, error});
    if (error != 0) {
        fail("cannot cut the file back to its length", error);
    }
}

void DataFile::close()
{
    // The member is cleared before closing, so the destructor does not close the same number
    // again, which could by then belong to another open file. For that reason an interrupted close
    // is not retried either.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        fail("cannot close", errno);
    }
}

void setFaultPlans(std::vector<FaultPlan> plans)
{
    Seam& s = seam();
    const std::lock_guard guard(s.mutex);
    // Each plan starts with a count of zero, so accesses made before this call do not count
    // towards its `nth`.
    s.seen.assign(plans.size(), 0);
    s.plans = std::move(plans);
}

const FaultPlan* plannedFaultFor(FaultPlan::Access access)
{
    return plannedFault(access);
}

namespace {
std::vector<RecordedAccess>*& accessLog()
{
    static std::vector<RecordedAccess>* log = nullptr;
    return log;
}
} // namespace

void setAccessLog(std::vector<RecordedAccess>* log)
{
    // Only the pointer is kept: the caller owns the list and must keep it alive until another call
    // replaces it. Null turns recording off.
    accessLog() = log;
}

void recordAccess(RecordedAccess access)
{
    if (accessLog() != nullptr) {
        // Serialises the appends, as accesses on different threads share the one list.
        static std::mutex mutex;
        const std::lock_guard guard(mutex);
        accessLog()->push_back(std::move(access));
    }
}

} // namespace morvane::detail
