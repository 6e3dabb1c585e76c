/*
 * Reads a run of species records as one block and cuts it into separate records. The list reader
 * finds the lowest and highest record the game's list names, fetches that whole span through the
 * bulk reader, and picks the entries from it in list order, so scattered entries still cost one
 * open and one read.
 */
#include "RecordReader.h"

#include "DataFile.h"

#include <algorithm>
#include <stdexcept>

namespace morvane {

std::vector<RecordBytes> readRecords(const SpeciesSource& source, int first, int count)
{
    if (first < 0 || count < 0 || first + count > source.memberCount) {
        throw std::out_of_range("records " + std::to_string(first) + " to " +
                                std::to_string(first + count - 1) + " lie outside the archive");
    }
    std::vector<RecordBytes> records(static_cast<std::size_t>(count));
    // An empty run returns before recordPosition is asked: with 508 records, first 508 and count 0
    // pass the range check, but recordPosition(508) would throw.
    if (count == 0) {
        return records;
    }
    const std::int64_t offset = source.recordPosition(first);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * RecordLayout::kRecordSize);
    detail::DataFile file(source.path, detail::DataFile::Mode::Read,
                          static_cast<std::int32_t>(offset + 1));
    file.readAt(offset, bytes.data(), bytes.size()); // what lies past the end stays 0
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto from =
            bytes.begin() + static_cast<std::ptrdiff_t>(r * RecordLayout::kRecordSize);
        std::copy(from, from + RecordLayout::kRecordSize, records[r].begin());
    }
    return records;
}

std::vector<RecordBytes> readListRecords(const SpeciesSource& source)
{
    const Game* const lists = source.listsGame();
    if (lists == nullptr) {
        throw std::invalid_argument(source.path + ": the game must be chosen first");
    }
    const auto byRecord = [](const SpeciesListEntry& a, const SpeciesListEntry& b) {
        return a.record < b.record;
    };
    const auto [low, high] =
        std::minmax_element(lists->species.begin(), lists->species.end(), byRecord);
    const int first = low->record;
    // For entries at records 3, 10 and 7, `first` is 3 and the count 10 - 3 + 1 = 8; record 7 is
    // then span[4].
    const std::vector<RecordBytes> span = readRecords(source, first, high->record - first + 1);
    std::vector<RecordBytes> records;
    records.reserve(lists->species.size());
    for (const SpeciesListEntry& entry : lists->species) {
        records.push_back(span[static_cast<std::size_t>(entry.record - first)]);
    }
    return records;
}

} // namespace morvane
