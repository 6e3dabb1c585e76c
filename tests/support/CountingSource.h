// Test helper: bytes in memory that count how much a reader asks for, to show that a walk
// reads only what it needs.
#pragma once

#include "MemoryByteSource.h"

#include <cctype>
#include <string>

namespace morvane::test {

class CountingSource : public MemoryByteSource
{
public:
    using MemoryByteSource::MemoryByteSource;

    std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> bytes) override
    {
        requested += bytes.size();
        return MemoryByteSource::readAt(offset, bytes);
    }

    std::size_t requested = 0;
};

// A description turned into a name GoogleTest accepts for a parameterised case.
inline std::string caseName(std::string description)
{
    for (char& c : description) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return description;
}

} // namespace morvane::test
