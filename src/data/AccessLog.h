// The test seam that records what the data layer does to files, beside the fault seam of
// DataFile.h: every write with the bytes that reached the file, every fsync, ftruncate, rename
// and sync of a folder, in order, the failed ones too. The tests of the growth of a file rebuild
// from it every state a crash could leave. Not for use outside tests.
#pragma once

#include "DataFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvane::detail {

struct RecordedAccess
{
    enum class Kind
    {
        Write,     // `bytes` reached the file at `offset` (on a failure, the part before it)
        Sync,      // fsync of the file
        Truncate,  // ftruncate to `offset` bytes
        Rename,    // `path` renamed over `target`
        SyncFolder // fsync of the folder `path`
    };
    Kind kind = Kind::Write;
    std::string path;
    std::string target;
    std::int64_t offset = 0;
    std::vector<std::uint8_t> bytes;
    int error = 0; // 0: it happened as asked; else the errno it failed with

    bool ok() const { return error == 0; }
};

// Starts (a log) or stops (nullptr) the recording. The log must outlive the recording.
void setAccessLog(std::vector<RecordedAccess>* log);
void recordAccess(RecordedAccess access);

// Several faults at once (a failed write, then a failed undoing of it), each counting the
// accesses of its own kind; setFaultPlan sets one.
void setFaultPlans(std::vector<FaultPlan> plans);

// The fault planned for this access, if any, for operations the data layer does outside
// DataFile (a rename, the sync of a folder); each call counts one access of its kind.
const FaultPlan* plannedFaultFor(FaultPlan::Access access);

} // namespace morvane::detail
