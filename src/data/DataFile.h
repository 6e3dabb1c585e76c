// One short-lived descriptor of the data file, closed on every path out. Internal to the data
// layer: the byte routines, the record saves and the layout check use it so that every failure
// reads the same way. Opening never creates a file and never blocks, and anything but a regular
// file (a FIFO, a device, a directory) is refused before the first read.
#pragma once

#include "FileIdentity.h"
#include "SourceCheck.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace morvane::detail {

// How much of a transfer happened; error is the errno of the call that stopped it (0 when all
// of it happened, or when a read met the end of the file).
struct Transfer
{
    std::size_t done = 0;
    int error = 0;
};

class DataFile
{
public:
    enum class Mode
    {
        Read,
        Update
    };

    // Opens an existing regular file, following symlinks. Throws FileAccessError.
    // `position` only labels the error messages (0: the file as a whole).
    DataFile(const std::string& path, Mode mode, std::int32_t position);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Reads up to `count` bytes at the 0-based offset; returns how many there were (fewer at
    // the end of the file). Throws FileAccessError when the system refuses the read.
    std::size_t readAt(std::int64_t offset, std::uint8_t* bytes, std::size_t count);
    // Writes the bytes at the 0-based offset straight to the file (no buffer of ours is left
    // behind), retrying after a short write; reports how far it got instead of throwing.
    Transfer tryWriteAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count);
    // The same; throws FileAccessError unless all of it was written.
    void writeAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count);
    // Device, inode, length and time of the open file.
    FileIdentity identity() const;
    std::int64_t size() const { return identity().size; }
    // Asks the system to put what was written on the disk. Throws FileAccessError.
    void sync();
    // Cuts the file to this length (only ever to undo an extension). Throws FileAccessError.
    void truncate(std::int64_t length);
    // Closes the descriptor, reporting a failure. The destructor closes quietly.
    void close();

    int descriptor() const { return m_fd; }
    const std::string& path() const { return m_path; }

    [[noreturn]] void fail(const std::string& action, int error) const;

private:
    Transfer transferAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count);

    int m_fd = -1;
    std::string m_path;
    std::int32_t m_position;
};

// Whether the file holds the bytes its source was resolved with (SourceCheck.h), read through
// this descriptor: what every write confirms under the lock first.
bool holdsSource(DataFile& file, const SourceCheck& source);

// The test seam: makes one later access fail as a failing disk would. Counting starts when the
// plan is set; only accesses of the planned kind count. Not for use outside tests.
struct FaultPlan
{
    enum class Access
    {
        Open, // an open for writing (Update)
        Read,
        Write,
        Sync,
        Truncate,
        Rename,     // a rename over the file (AccessLog.h)
        SyncFolder, // the fsync of the folder after a rename
        KeepOwner   // giving a new file the owner and group of the one it replaces
    };
    Access access = Access::Write;
    int nth = 1;          // the n-th access of that kind (1: the next one)
    std::size_t keep = 0; // a read or write first really transfers this many bytes
    int error = 5;        // then fails with this errno (EIO); 0: only the short transfer
    int repeat = 1;       // how many accesses from the n-th on fail (the later ones outright)
};
void setFaultPlan(std::optional<FaultPlan> plan);

// The test seam of another program writing at the worst moments: called by a record save with
// the lock held, once before the first check (Locked) and once after the last write, before the
// read-back (Written). Not for use outside tests.
enum class SaveStage
{
    Locked,
    Written
};
void setSaveHook(std::function<void(SaveStage)> hook);
void runSaveHook(SaveStage stage);

} // namespace morvane::detail
