/*
 * Turns the bytes of an archive member into a record's words and back, using the same offsets both
 * ways and checking no value. Judging a target is left to evolutionTarget, so odd values survive a
 * round trip.
 */
#include "EvolutionRecord.h"

#include "LittleEndian.h"

namespace morvane {

// The trailer starts at byte 42 and is two bytes long, so the record must be 44 bytes.
static_assert(kEvolutionTrailer + 2 == RecordLayout::kRecordSize);

EvolutionRecord decodeEvolutions(const RecordBytes& bytes)
{
    using LittleEndian::u16;
    EvolutionRecord record;
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        // Entry 2 starts at byte 12: method at 12, parameter at 14, target at 16.
        const std::size_t at = i * kEvolutionEntrySize;
        record.entries[i] = {static_cast<std::uint16_t>(u16(bytes, at)),
                             static_cast<std::uint16_t>(u16(bytes, at + 2)),
                             static_cast<std::uint16_t>(u16(bytes, at + 4))};
    }
    record.trailer = static_cast<std::uint16_t>(u16(bytes, kEvolutionTrailer));
    return record;
}

RecordBytes encodeEvolutions(const EvolutionRecord& record)
{
    using LittleEndian::put16;
    RecordBytes bytes{};
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        const std::size_t at = i * kEvolutionEntrySize;
        const EvolutionEntry& entry = record.entries[i];
        put16(bytes, at, entry.method);
        put16(bytes, at + 2, entry.parameter);
        put16(bytes, at + 4, entry.target);
    }
    put16(bytes, kEvolutionTrailer, record.trailer);
    return bytes;
}

std::vector<EvolutionRecord> decodeEvolutions(std::span<const RecordBytes> members)
{
    std::vector<EvolutionRecord> records;
    records.reserve(members.size());
    for (const RecordBytes& member : members) {
        records.push_back(decodeEvolutions(member));
    }
    return records;
}

std::optional<int> evolutionTarget(const EvolutionEntry& entry)
{
    // The method is tested too, so a target left behind in an unused entry makes no link.
    if (entry.method == 0 || entry.target < 1 || entry.target > kLastEvolutionTarget) {
        return std::nullopt;
    }
    return entry.target;
}

} // namespace morvane
