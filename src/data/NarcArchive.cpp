#include "NarcArchive.h"

#include "LittleEndian.h"

#include <algorithm>
#include <optional>
#include <string>

namespace morvane {
namespace {

using LittleEndian::isMagic;
using LittleEndian::u16;
using LittleEndian::u32;
using RecordLayout::kRecordSize;

constexpr std::int64_t kHeaderSize = 16;
constexpr std::int64_t kChunkHeaderSize = 8;
constexpr std::int64_t kAllocationHeaderSize = 12;
constexpr std::int64_t kUnnamedNameTableSize = 16;
constexpr std::uint32_t kByteOrderMark = 0xFFFE; // stored as FE FF
constexpr std::uint32_t kChunkCount = 3;
constexpr std::uint32_t kVersion = 0x0100;

using Refusal = Checked<NarcContents>;

Refusal cutShort(std::int64_t length, std::int64_t needed)
{
    return Refusal::refused("The archive is cut short: it holds " + std::to_string(length) +
                            " bytes, but its contents need " + std::to_string(needed) + ".");
}

// A chunk reaching past `limit`, the size the archive's header declares (at most `length`).
Refusal beyond(std::int64_t length, std::int64_t limit, std::int64_t needed)
{
    if (needed > length) {
        return cutShort(length, needed);
    }
    return Refusal::refused("The archive's header gives its size as " + std::to_string(limit) +
                            " bytes, but its contents need " + std::to_string(needed) + ".");
}

// The bytes [offset, offset + count) of the archive, or nothing when the file ends before.
std::optional<std::vector<std::uint8_t>> readSpan(ByteSource& source, std::int64_t start,
                                                  std::int64_t offset, std::int64_t count)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    if (source.readAt(start + offset, bytes) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

// Each member must be one record, right after the one before: only then is record i at
// first record + 44 i.
std::optional<std::string> checkMembers(std::span<const std::uint8_t> table, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t start = u32(table, 8 * static_cast<std::size_t>(i));
        const std::uint32_t end = u32(table, 8 * static_cast<std::size_t>(i) + 4);
        if (end < start || end - start != static_cast<std::uint32_t>(kRecordSize)) {
            const std::string length =
                end < start ? "of a negative length" : std::to_string(end - start) + " bytes";
            return "Member " + std::to_string(i) + " of the archive is " + length +
                   " long, but every species record is 44 bytes.";
        }
        if (start != static_cast<std::uint32_t>(kRecordSize * i)) {
            return "The archive's members do not follow one another: member " + std::to_string(i) +
                   " starts at byte " + std::to_string(start) + " of the data instead of " +
                   std::to_string(kRecordSize * i) + ".";
        }
    }
    return std::nullopt;
}

// A chunk's size field at `at`, when the chunk's 8-byte header lies inside `limit` and
// carries `magic`.
struct ChunkHeader
{
    bool present = false; // the magic is there
    std::int64_t size = 0;
};

std::optional<ChunkHeader> chunkAt(ByteSource& source, std::int64_t start, std::int64_t at,
                                   std::int64_t limit, std::string_view magic)
{
    if (at + kChunkHeaderSize > limit) {
        return std::nullopt;
    }
    const auto bytes = readSpan(source, start, at, kChunkHeaderSize);
    if (!bytes) {
        return std::nullopt;
    }
    return ChunkHeader{isMagic(*bytes, 0, magic), u32(*bytes, 4)};
}

} // namespace

Checked<NarcContents> readNarc(ByteSource& source, std::int64_t start, std::int64_t length)
{
    const auto header =
        readSpan(source, start, 0, std::clamp<std::int64_t>(length, 0, kHeaderSize));
    if (!header || header->size() < 4 || !isMagic(*header, 0, "NARC")) {
        return Refusal::refused(
            "This is not a NARC archive: the file does not begin with \"NARC\".");
    }
    if (header->size() < kHeaderSize) {
        return cutShort(length, kHeaderSize);
    }
    if (u16(*header, 4) != kByteOrderMark) {
        return Refusal::refused(
            "The archive is not stored in the byte order of a Nintendo DS game.");
    }
    const std::int64_t declared = u32(*header, 8);
    if (declared > length) {
        return cutShort(length, declared);
    }
    // The chunks must lie within what the archive says it holds.
    const std::int64_t limit = declared;
    const std::int64_t headerSize = u16(*header, 12);
    if (headerSize < kHeaderSize || u16(*header, 14) != kChunkCount) {
        return Refusal::refused("The archive's header is damaged: it does not announce the "
                                "three chunks of a species archive.");
    }

    const auto table = chunkAt(source, start, headerSize, limit, "BTAF");
    if (!table || !table->present) {
        return table ? Refusal::refused("The archive has no file allocation table where one "
                                        "belongs.")
                     : beyond(length, limit, headerSize + kAllocationHeaderSize);
    }
    const auto counted = readSpan(source, start, headerSize, kAllocationHeaderSize);
    if (!counted || headerSize + kAllocationHeaderSize > limit) {
        return beyond(length, limit, headerSize + kAllocationHeaderSize);
    }
    const int count = static_cast<int>(u16(*counted, 8));
    const std::int64_t tableSize = kAllocationHeaderSize + 8 * std::int64_t{count};
    if (table->size != tableSize) {
        return Refusal::refused("The archive's file allocation table is damaged.");
    }
    if (headerSize + tableSize > limit) {
        return beyond(length, limit, headerSize + tableSize);
    }
    const auto members =
        readSpan(source, start, headerSize + kAllocationHeaderSize, 8 * std::int64_t{count});
    if (!members) {
        return beyond(length, limit, headerSize + tableSize);
    }
    if (auto fault = checkMembers(*members, count)) {
        return Refusal::refused(*fault);
    }

    const std::int64_t nameTableAt = headerSize + tableSize;
    const auto names = chunkAt(source, start, nameTableAt, limit, "BTNF");
    if (!names || !names->present) {
        return names ? Refusal::refused("The archive has no name table where one belongs.")
                     : beyond(length, limit, nameTableAt + kChunkHeaderSize);
    }
    if (names->size < kChunkHeaderSize) {
        return Refusal::refused("The archive's name table is damaged.");
    }
    const std::int64_t dataAt = nameTableAt + names->size;
    const auto data = chunkAt(source, start, dataAt, limit, "GMIF");
    if (!data || !data->present) {
        return data ? Refusal::refused("The archive has no data block where its records should "
                                       "start.")
                    : beyond(length, limit, dataAt + kChunkHeaderSize);
    }
    const NarcContents contents{count, dataAt + kChunkHeaderSize};
    if (data->size < kChunkHeaderSize + (contents.recordsEnd() - contents.firstRecord)) {
        return Refusal::refused("The archive's data block is too small for its " +
                                std::to_string(count) + " records.");
    }
    if (dataAt + data->size > limit) {
        return beyond(length, limit, dataAt + data->size);
    }
    return contents;
}

std::int64_t standardFirstRecord(int memberCount)
{
    return std::int64_t{kHeaderSize} + kAllocationHeaderSize + std::int64_t{8} * memberCount +
           kUnnamedNameTableSize + kChunkHeaderSize;
}

std::vector<std::uint8_t> buildNarc(std::span<const RecordBytes> records)
{
    using LittleEndian::put16;
    using LittleEndian::put32;
    const auto count = static_cast<std::uint32_t>(records.size());
    const std::uint32_t tableAt = kHeaderSize;
    const std::uint32_t tableSize = kAllocationHeaderSize + 8 * count;
    const std::uint32_t namesAt = tableAt + tableSize;
    const std::uint32_t dataAt = namesAt + kUnnamedNameTableSize;
    const std::uint32_t dataSize = kChunkHeaderSize + kRecordSize * count;
    std::vector<std::uint8_t> bytes(dataAt + dataSize, 0);
    const auto put = [&bytes](std::uint32_t at, std::string_view magic) {
        std::copy(magic.begin(), magic.end(), bytes.begin() + at);
    };

    put(0, "NARC");
    put16(bytes, 4, kByteOrderMark);
    put16(bytes, 6, kVersion);
    put32(bytes, 8, static_cast<std::uint32_t>(bytes.size()));
    put16(bytes, 12, kHeaderSize);
    put16(bytes, 14, kChunkCount);

    put(tableAt, "BTAF");
    put32(bytes, tableAt + 4, tableSize);
    put16(bytes, tableAt + 8, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        put32(bytes, tableAt + 12 + 8 * i, kRecordSize * i);
        put32(bytes, tableAt + 16 + 8 * i, kRecordSize * (i + 1));
    }

    // A name table without names: one root directory whose entries start right after it.
    put(namesAt, "BTNF");
    put32(bytes, namesAt + 4, kUnnamedNameTableSize);
    put32(bytes, namesAt + 8, 4);  // the root's entry list follows its 8-byte entry
    put16(bytes, namesAt + 12, 0); // first member id
    put16(bytes, namesAt + 14, 1); // directory count

    put(dataAt, "GMIF");
    put32(bytes, dataAt + 4, dataSize);
    auto out = bytes.begin() + dataAt + kChunkHeaderSize;
    for (const RecordBytes& record : records) {
        out = std::copy(record.begin(), record.end(), out);
    }
    return bytes;
}

} // namespace morvane
