#include "RecordReader.h"

#include "DataFile.h"
#include "SpeciesTable.h"

#include <algorithm>
#include <stdexcept>

namespace morvane {

std::int64_t firstRecordByte()
{
    return RecordLayout::kDataStart;
}

std::vector<RecordBytes> readRecords(const std::string& path, int first, int count)
{
    if (first < 0 || count < 0 || first + count > RecordLayout::kRecordCount) {
        throw std::out_of_range("records " + std::to_string(first) + " to " +
                                std::to_string(first + count - 1) + " lie outside the archive");
    }
    const std::int64_t offset = firstRecordByte() + std::int64_t{RecordLayout::kRecordSize} * first;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * RecordLayout::kRecordSize);
    detail::DataFile file(path, detail::DataFile::Mode::Read,
                          static_cast<std::int32_t>(offset + 1));
    file.readAt(offset, bytes.data(), bytes.size()); // what lies past the end stays 0
    std::vector<RecordBytes> records(static_cast<std::size_t>(count));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto from =
            bytes.begin() + static_cast<std::ptrdiff_t>(r * RecordLayout::kRecordSize);
        std::copy(from, from + RecordLayout::kRecordSize, records[r].begin());
    }
    return records;
}

std::vector<RecordBytes> readListRecords(const std::string& path)
{
    const auto byRecord = [](const SpeciesEntry& a, const SpeciesEntry& b) {
        return a.recordNumber < b.recordNumber;
    };
    const auto [low, high] =
        std::minmax_element(speciesTable().begin(), speciesTable().end(), byRecord);
    const int first = low->recordNumber;
    const std::vector<RecordBytes> span = readRecords(path, first, high->recordNumber - first + 1);
    std::vector<RecordBytes> records;
    records.reserve(speciesTable().size());
    for (const SpeciesEntry& entry : speciesTable()) {
        records.push_back(span[static_cast<std::size_t>(entry.recordNumber - first)]);
    }
    return records;
}

} // namespace morvane
