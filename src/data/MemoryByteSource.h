// Bytes held in memory as a ByteSource: for tests and for archives built on the fly.
#pragma once

#include "ByteSource.h"

#include <algorithm>
#include <vector>

namespace morvane {

class MemoryByteSource : public ByteSource
{
public:
    // Keeps a view of the bytes: they must outlive the source.
    explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::int64_t size() override { return static_cast<std::int64_t>(m_bytes.size()); }

    std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> bytes) override
    {
        if (offset < 0 || offset >= size()) {
            return 0;
        }
        const auto from = static_cast<std::size_t>(offset);
        const std::size_t count = std::min(bytes.size(), m_bytes.size() - from);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(from), count, bytes.begin());
        return count;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace morvane
