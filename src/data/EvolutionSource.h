// The evolution records of an opened file: the members of the evolution file its companions
// located, read and checked when a view first needs them, decoded by species record.
#pragma once

#include "CompanionFiles.h"
#include "EvolutionRecord.h"
#include "SpeciesSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The evolution file's members as read: each record decoded, its bytes, and where it lies.
struct EvolutionArchive
{
    std::vector<EvolutionRecord> records; // index = species record
    std::vector<RecordBytes> bytes;
    std::vector<std::int64_t> offsets; // each member's first byte, absolute in `file.path`
    CompanionFile file;                // where the archive lies, with what a save confirms
};
std::optional<EvolutionArchive> evolutionArchiveOf(const SpeciesSource& source,
                                                   std::string* why = nullptr);

// The records, index = species record; nothing when the source has none, with the reason for
// the user in `why` (a lone species file, an image without the file, a file of another kind,
// a member that is not 44 bytes). Throws FileAccessError as reads do.
std::optional<std::vector<EvolutionRecord>> evolutionRecordsOf(const SpeciesSource& source,
                                                               std::string* why = nullptr);

} // namespace morvane
