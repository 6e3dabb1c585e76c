// The bytes that say what a data file is, as they were when its species source was resolved: an
// image's game code, the allocation entry of every file a save writes into, and that file's
// archive header. Another program may rewrite the file in place (same inode, same length) with
// another game's image whose species file lies at the same place; the record's own bytes then
// pass every check. A save compares these under the lock before its first write and reads them
// back after its last, so that such a file is refused instead of written at the old places.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

struct ConfirmedBytes
{
    std::int64_t offset = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const ConfirmedBytes&) const = default;
};

// The bytes at [offset, offset + length) as the source holds them now (fewer at its end).
inline ConfirmedBytes confirmedAt(ByteSource& bytes, std::int64_t offset, std::int64_t length)
{
    ConfirmedBytes region{offset, std::vector<std::uint8_t>(static_cast<std::size_t>(length))};
    region.bytes.resize(bytes.readAt(offset, region.bytes));
    return region;
}

struct SourceCheck
{
    std::vector<ConfirmedBytes> regions;
    // What a mismatch means, for the message: "the file now holds another game's image".
    std::string changed;

    bool empty() const { return regions.empty(); }
    bool operator==(const SourceCheck&) const = default;
};

} // namespace morvane
