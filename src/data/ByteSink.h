// Where a command's output goes while it is made: appended to front to back, and read back
// where an output copies from what it already holds (a patched image repeats its own bytes).
#pragma once

#include <cstdint>
#include <span>

namespace morvane {

class ByteSink
{
public:
    virtual ~ByteSink() = default;

    // Appends the bytes. Failures throw (FileAccessError or the writer's own refusal).
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // Reads bytes already written, from the 0-based offset; the range lies within them.
    virtual void readBack(std::uint64_t offset, std::span<std::uint8_t> bytes) = 0;
};

} // namespace morvane
