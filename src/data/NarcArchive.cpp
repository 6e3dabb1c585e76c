/*
 * Reads and builds NARC archives. walkChunks goes through the header, allocation table, name table
 * and data block in file order, each chunk's position coming from the sizes before it, and hands
 * both readers the raw member table. readNarc then demands equal 44-byte records laid end to end,
 * while readNarcMembers takes members of any size and returns their absolute places. buildNarc
 * writes the same chunks for a list of records. Offsets inside the walk count from the archive's
 * first byte; readSpan adds where the archive starts in the source.
 */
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
// Only written by buildNarc; walkChunks does not look at the version field.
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
    // Tells a truncated file from a header that declares too little. With 1000 bytes present, 500
    // declared and 600 needed, the header gets the blame; with 1200 needed, the file is cut short.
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
    // The count must not be negative, since the cast would turn it into a huge size. Callers pass
    // constants, a clamped length or 8 bytes per member, the member count being a 16-bit field.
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
        // The order test comes first because the subtraction is unsigned: an end below its start
        // would wrap to a large length.
        if (end < start || end - start != static_cast<std::uint32_t>(kRecordSize)) {
            const std::string length =
                end < start ? "of a negative length" : std::to_string(end - start) + " bytes";
            return "Member " + std::to_string(i) + " of the archive is " + length +
                   " long, but every species record is 44 bytes.";
        }
        // Together with the length test this fixes both ends of each member: member 2 has to be 88
        // to 132.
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

// Two kinds of failure stay apart for the caller: nothing means the 8-byte header does not fit or
// cannot be read in full, while a header with `present` false means that something else stands
// there. The chunk's size is returned unchecked.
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

// The chunks every archive has, walked and checked against `length`: what the member table
// says and where the data chunk lies. The members themselves are checked by the caller.
struct Chunks
{
    int count = 0;
    std::vector<std::uint8_t> table; // 8 bytes per member: start, end from the data's first byte
    std::int64_t dataAt = 0;         // the data chunk's header, from the archive's first byte
    std::int64_t dataSize = 0;       // its declared size, header included
    // Why the data chunk reaches past the archive, if it does: reported after the caller's
    // own checks of the members, which tell more.
    std::string pastTheEnd;
};

Checked<Chunks> walkChunks(ByteSource& source, std::int64_t start, std::int64_t length)
{
    using Walk = Checked<Chunks>;
    // cutShort and beyond answer in readNarc's result type, so only their sentence is carried over
    // into this one.
    const auto fail = [](const Refusal& refusal) { return Walk::refused(refusal.reason()); };
    // Reads at most 16 bytes and fewer from a shorter archive, so that a tiny file of another kind
    // is told it is no NARC instead of being called cut short. A negative length reads nothing.
    const auto header =
        readSpan(source, start, 0, std::clamp<std::int64_t>(length, 0, kHeaderSize));
    if (!header || header->size() < 4 || !isMagic(*header, 0, "NARC")) {
        return Walk::refused("This is not a NARC archive: the file does not begin with \"NARC\".");
    }
    if (header->size() < kHeaderSize) {
        return fail(cutShort(length, kHeaderSize));
    }
    if (u16(*header, 4) != kByteOrderMark) {
        return Walk::refused("The archive is not stored in the byte order of a Nintendo DS game.");
    }
    const std::int64_t declared = u32(*header, 8);
    // Only a declared size above the real length is refused. A smaller one is accepted and becomes
    // the limit for the chunks, so bytes may follow the archive's declared end.
    if (declared > length) {
        return fail(cutShort(length, declared));
    }
    // The chunks must lie within what the archive says it holds.
    const std::int64_t limit = declared;
    const std::int64_t headerSize = u16(*header, 12);
    if (headerSize < kHeaderSize || u16(*header, 14) != kChunkCount) {
        return Walk::refused("The archive's header is damaged: it does not announce the "
                             "three chunks of an archive.");
    }

    const auto table = chunkAt(source, start, headerSize, limit, "BTAF");
    if (!table || !table->present) {
        return table ? Walk::refused("The archive has no file allocation table where one "
                                     "belongs.")
                     : fail(beyond(length, limit, headerSize + kAllocationHeaderSize));
    }
    // chunkAt vouches for 8 bytes only, and the member count lies at byte 8 of the chunk, so the
    // longer header is read again.
    const auto counted = readSpan(source, start, headerSize, kAllocationHeaderSize);
    // The read can succeed past the limit, because the source may hold more bytes after the
    // archive; the limit therefore needs its own test.
    if (!counted || headerSize + kAllocationHeaderSize > limit) {
        return fail(beyond(length, limit, headerSize + kAllocationHeaderSize));
    }
    const int count = static_cast<int>(u16(*counted, 8));
    const std::int64_t tableSize = kAllocationHeaderSize + 8 * std::int64_t{count};
    // The size must match the count exactly: 3 members need 12 + 24 = 36 bytes. The name table's
    // position is worked out from this size.
    if (table->size != tableSize) {
        return Walk::refused("The archive's file allocation table is damaged.");
    }
    if (headerSize + tableSize > limit) {
        return fail(beyond(length, limit, headerSize + tableSize));
    }
    auto members =
        readSpan(source, start, headerSize + kAllocationHeaderSize, 8 * std::int64_t{count});
    if (!members) {
        return fail(beyond(length, limit, headerSize + tableSize));
    }

    const std::int64_t nameTableAt = headerSize + tableSize;
    const auto names = chunkAt(source, start, nameTableAt, limit, "BTNF");
    if (!names || !names->present) {
        return names ? Walk::refused("The archive has no name table where one belongs.")
                     : fail(beyond(length, limit, nameTableAt + kChunkHeaderSize));
    }
    // A smaller size would place the data block inside the name table's own header. Whatever else
    // the name table holds is skipped unread.
    if (names->size < kChunkHeaderSize) {
        return Walk::refused("The archive's name table is damaged.");
    }
    const std::int64_t dataAt = nameTableAt + names->size;
    const auto data = chunkAt(source, start, dataAt, limit, "GMIF");
    if (!data || !data->present) {
        return data ? Walk::refused("The archive has no data block where its members should "
                                    "start.")
                    : fail(beyond(length, limit, dataAt + kChunkHeaderSize));
    }
    Chunks chunks{count, std::move(*members), dataAt, data->size, {}};
    // Kept as a note and not refused here, so that readNarc can first report a member of the wrong
    // size.
    if (dataAt + data->size > limit) {
        chunks.pastTheEnd = beyond(length, limit, dataAt + data->size).reason();
    }
    return chunks;
}

} // namespace

// The order of the checks decides which sentence the user sees: broken chunks, then members, then
// a data block too small for them, and last a block reaching past the archive.
Checked<NarcContents> readNarc(ByteSource& source, std::int64_t start, std::int64_t length)
{
    const Checked<Chunks> chunks = walkChunks(source, start, length);
    if (!chunks) {
        return Refusal::refused(chunks.reason());
    }
    const int count = chunks->count;
    if (auto fault = checkMembers(chunks->table, count)) {
        return Refusal::refused(*fault);
    }
    const NarcContents contents{count, chunks->dataAt + kChunkHeaderSize};
    const std::int64_t recordBytes = contents.recordsEnd() - contents.firstRecord;
    // Three records need 8 + 132 = 140 bytes. A larger block passes, so bytes may follow the last
    // record.
    if (chunks->dataSize < kChunkHeaderSize + recordBytes) {
        return Refusal::refused("The archive's data block is too small for its " +
                                std::to_string(count) + " records.");
    }
    if (!chunks->pastTheEnd.empty()) {
        return Refusal::refused(chunks->pastTheEnd);
    }
    return contents;
}

Checked<std::vector<NarcMember>> readNarcMembers(ByteSource& source, std::int64_t start,
                                                 std::int64_t length)
{
    using Members = Checked<std::vector<NarcMember>>;
    const Checked<Chunks> chunks = walkChunks(source, start, length);
    if (!chunks) {
        return Members::refused(chunks.reason());
    }
    // Reported before the members are looked at, unlike in readNarc; after this the whole data
    // block is known to lie within the declared size.
    if (!chunks->pastTheEnd.empty()) {
        return Members::refused(chunks->pastTheEnd);
    }
    const std::int64_t data = chunks->dataAt + kChunkHeaderSize;
    // Negative when the declared size is below 8. Member ends are never negative, so any member is
    // then refused as past the block.
    const std::int64_t dataLength = chunks->dataSize - kChunkHeaderSize;
    std::vector<NarcMember> members;
    members.reserve(static_cast<std::size_t>(chunks->count));
    for (int i = 0; i < chunks->count; ++i) {
        const std::int64_t from = u32(chunks->table, 8 * static_cast<std::size_t>(i));
        const std::int64_t to = u32(chunks->table, 8 * static_cast<std::size_t>(i) + 4);
        // Members may leave gaps, overlap, be empty or come in any order; only their bounds are
        // checked.
        if (to < from || to > dataLength) {
            return Members::refused("Member " + std::to_string(i) + " of the archive lies " +
                                    (to < from ? "backwards" : "past the archive's data block") +
                                    ": bytes " + std::to_string(from) + " to " +
                                    std::to_string(to) + " of " + std::to_string(dataLength) + ".");
        }
        // In an archive at byte 1000 whose data begins at 68, a member 0 to 44 is returned as 1068
        // to 1112.
        members.push_back({start + data + from, start + data + to});
    }
    return members;
}

// All positions follow from the count. For 2 records the table is at 16 with 28 bytes, the names
// at 44, the data block at 60 with 96 bytes, and the archive has 156 bytes, its first record at
// 68.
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
    // Filled with zeros first, so fields not written below, such as the two bytes after the member
    // count, stay zero.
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
    // Only 16 bits are stored, which is what limits an archive to 65535 records.
    put16(bytes, tableAt + 8, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // An end is one past the last byte and so equals the next start, as checkMembers requires.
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
    // The iterator moves on by one record at each copy; the buffer was sized for exactly this
    // many, so it ends at the last byte.
    auto out = bytes.begin() + dataAt + kChunkHeaderSize;
    for (const RecordBytes& record : records) {
        out = std::copy(record.begin(), record.end(), out);
    }
    return bytes;
}

} // namespace morvane
