// Reading the species records in bulk: one open of the file and one read for all of them, at
// the places the source of the records gives.
#pragma once

#include "ArchiveLayout.h"
#include "SpeciesSource.h"

#include <vector>

namespace morvane {

// Records `first` to `first + count - 1` of the source. Bytes past the end of the file read as
// zeros, as the single-byte reads do. Throws FileAccessError, labelled with the 1-based position
// of the first byte asked for, when the file cannot be opened or read; std::out_of_range for
// records outside the archive.
std::vector<RecordBytes> readRecords(const SpeciesSource& source, int first, int count);

// The record of every entry of the game's species list, in list order, read as one span of
// records. The source must have its lists' game (std::invalid_argument otherwise).
std::vector<RecordBytes> readListRecords(const SpeciesSource& source);

} // namespace morvane
