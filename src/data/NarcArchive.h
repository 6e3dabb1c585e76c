// The archives of the game's files, walked chunk by chunk as the game does, wherever the
// archive lies in a file; and a builder of such archives for any member count.
#pragma once

#include "ArchiveLayout.h"
#include "ByteSource.h"
#include "Checked.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvane {

// What the walk found in a sound archive of 44-byte records.
struct NarcContents
{
    int memberCount = 0;
    std::int64_t firstRecord = 0; // byte of record 0, counted from the archive's first byte

    // One past the last record's last byte, from the archive's first byte.
    std::int64_t recordsEnd() const
    {
        return firstRecord + std::int64_t{RecordLayout::kRecordSize} * memberCount;
    }
};

// Walks the archive that occupies `length` bytes from `start` in the source: the NARC header
// (magic, byte-order mark FE FF, declared size, header size, three chunks), BTAF (N members,
// size 12 + 8N, each member 44 bytes, one after the other), BTNF and GMIF (which must hold all
// N records). Every size is checked against `length` before it is used. Reads only the header,
// the allocation table and the chunk headers. A refusal carries a sentence for the user.
// Throws FileAccessError when the source cannot be read.
Checked<NarcContents> readNarc(ByteSource& source, std::int64_t start, std::int64_t length);

// Where one member of an archive lies in the file: [start, end), absolute.
struct NarcMember
{
    std::int64_t start = 0;
    std::int64_t end = 0;

    std::int64_t size() const { return end - start; }
};

// Walks an archive whose members have any size (the message archive's banks) through the same
// chunks as readNarc, and checks that every member lies inside the data block. Reads only the
// header, the allocation table and the chunk headers. Throws FileAccessError when the source
// cannot be read.
Checked<std::vector<NarcMember>> readNarcMembers(ByteSource& source, std::int64_t start,
                                                 std::int64_t length);

// Record 0's first byte in an archive of `memberCount` records laid out as the games' own files
// and buildNarc lay it out: the file header (16), the allocation table (12 + 8N), the unnamed
// name table (16) and the data block's header (8), 52 + 8N in all.
constexpr std::int64_t standardFirstRecord(int memberCount)
{
    return 16 + 12 + std::int64_t{8} * memberCount + 16 + 8;
}

// The bytes of a complete archive holding these records in order (any count, 0 to 65535):
// the layout of the game's own files, first record at 52 + 8N.
std::vector<std::uint8_t> buildNarc(std::span<const RecordBytes> records);

} // namespace morvane
