#include "ArchiveLayout.h"

#include "NarcArchive.h"

namespace morvane {

std::vector<std::uint8_t>
buildArchive(const std::array<RecordBytes, RecordLayout::kRecordCount>& records)
{
    return buildNarc(records);
}

} // namespace morvane
