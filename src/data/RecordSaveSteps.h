// The steps of a record save, internal to the data layer: the one-file saves of RecordFile.h and
// the save across several files of ArchiveSave.h are made of the same checks, writes and
// read-backs, so that every refusal and every failure reads the same way whichever save met it.
#pragma once

#include "DataFile.h"
#include "FileLock.h"
#include "RecordFile.h"
#include "RecordSaveError.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace morvane::detail {

inline constexpr const char* kUnchanged = "nothing was written: the record is unchanged";

[[noreturn]] void refuseSave(RecordSaveError::Kind kind, const std::string& path,
                             std::int32_t recordOffset, const std::string& why);

// Opens the file for the save; a file that cannot be opened for writing is refused as such.
std::unique_ptr<DataFile> openForSave(const std::string& path, std::int32_t recordOffset);
// Refuses the write unless the record is still what the reference saw, in the same file.
void checkBeforeWrite(const std::string& path, std::int32_t recordOffset, const RecordSnapshot& now,
                      const RecordSnapshot& reference, bool overwriteChange);
// One pwrite of the record; a write that stops part-way puts the old bytes back.
void writeWhole(DataFile& file, std::int32_t recordOffset, const RecordBytes& bytes,
                const RecordBytes& old);
void syncWritten(DataFile& file, std::int32_t recordOffset);
[[noreturn]] void refuseReadBack(const std::string& path, std::int32_t recordOffset,
                                 const std::string& why);
// Before the first write, with the lock held: the file must still be the source it was resolved
// as, not only hold the record's bytes.
void confirmSource(DataFile& file, std::int32_t recordOffset, const SourceCheck& source);
// After the writes: what was confirmed must read back unchanged.
void confirmSourceAfter(DataFile& file, std::int32_t recordOffset, const SourceCheck& source,
                        const std::string& written);

// The bytes from the lowest to the end of the highest of these records, in one read (what lies
// past the end of the file reads as 0).
struct RecordArea
{
    std::int64_t first = 0;
    std::vector<std::uint8_t> bytes;

    RecordBytes record(std::int32_t recordOffset) const;
};
RecordArea readArea(DataFile& file, std::span<const RecordWrite> writes);

// Two writes of one record would both be compared with the record as it was, and the second
// would write over the first; throws std::invalid_argument.
void requireApart(std::span<const RecordWrite> writes);
// The descriptor was opened before the lock was had: a file renamed over the path meanwhile is
// what is locked now, and writing through the descriptor would go into the old file.
void requireLocked(DataFile& file, const FileLock& lock, std::int32_t recordOffset);

// Every record compared with its reference, in one read; returns the records as they are.
// `progress.failing` says which record a refusal is about.
RecordArea checkRecords(DataFile& file, std::span<const RecordWrite> writes, bool overwriteChange,
                        SaveProgress& progress);
// Each record in one pwrite, counting `progress.saved`.
void writeRecords(DataFile& file, std::span<const RecordWrite> writes, const RecordArea& before,
                  SaveProgress& progress);
// Puts the old bytes back over the first `count` records written; whether all went back.
bool putBack(DataFile& file, std::span<const RecordWrite> writes, const RecordArea& before,
             std::size_t count);
// Every record read back in one read; `progress` ends before the first that reads back wrong.
void readBackRecords(DataFile& file, std::span<const RecordWrite> writes, SaveProgress& progress);

} // namespace morvane::detail
