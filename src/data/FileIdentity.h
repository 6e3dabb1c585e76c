// Which file a path named at one moment, and how long it was: what a save compares with the
// moment the record was loaded, to know it still writes into that file.
#pragma once

#include <cstdint>

namespace morvane {

// What a file is, as its descriptor says at one moment.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // the last change of its contents, in ns since the epoch

    // The same file (device and inode) of the same length; the time is not compared.
    bool sameFileAndSize(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size;
    }
    bool operator==(const FileIdentity&) const = default;
};

} // namespace morvane
