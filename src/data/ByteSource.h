// The narrow way the format readers reach a file's bytes: read a few bytes at an offset, and
// the total size. A reader asks only for what it walks (a header, a table, an archive's
// chunks), so its cost does not grow with the file; tests hand it bytes held in memory.
#pragma once

#include <cstdint>
#include <span>

namespace morvane {

class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // The length of the whole file in bytes.
    virtual std::int64_t size() = 0;
    // Reads up to bytes.size() bytes at the 0-based offset and returns how many there were
    // (fewer only at the end). Failures of the system throw FileAccessError.
    virtual std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> bytes) = 0;
};

} // namespace morvane
