// Reading the species records in bulk: one open of the file and one read for all of them.
#pragma once

#include "ArchiveLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

// The offset of record 0 in the file. Every bulk read takes the records' place from here.
std::int64_t firstRecordByte();

// Records `first` to `first + count - 1`. Bytes past the end of the file read as zeros, as
// the single-byte reads do. Throws FileAccessError, labelled with the 1-based position of the
// first byte asked for, when the file cannot be opened or read; std::out_of_range for records
// outside the archive.
std::vector<RecordBytes> readRecords(const std::string& path, int first, int count);

// The record of every species list entry, in list order, read as one span of records.
std::vector<RecordBytes> readListRecords(const std::string& path);

} // namespace morvane
