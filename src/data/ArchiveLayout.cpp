/*
 * Builds archive bytes by handing the records to buildNarc unchanged.
 */
#include "ArchiveLayout.h"

#include "NarcArchive.h"

namespace morvane {

std::vector<std::uint8_t> buildArchive(std::span<const RecordBytes> records)
{
    return buildNarc(records);
}

} // namespace morvane
