// The buffered reads the BPS maker and applier share. Internal to the data layer.
#pragma once

#include "DataFile.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvane::bps::detail {

inline constexpr std::size_t kSequentialChunk = std::size_t{1} << 20;
inline constexpr std::size_t kRandomChunk = std::size_t{64} << 10;

// A file read front to back exactly once, in large pieces.
class SequentialReader
{
public:
    SequentialReader(morvane::detail::DataFile& file, std::uint64_t size);

    // The buffered bytes from `pos` on: at least `want` of them unless the file ends first.
    // `pos` never goes back (within the file); the bytes it skips are still read.
    std::span<const std::uint8_t> view(std::uint64_t pos, std::size_t want);
    // Throws when the file's size changed since it was opened.
    void finish();

private:
    void fill();

    morvane::detail::DataFile& m_file;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_base = 0;
    std::size_t m_length = 0;
};

// Reads anywhere in a file through one small cached piece.
class RandomReader
{
public:
    RandomReader(morvane::detail::DataFile& file, std::uint64_t size);

    // The cached bytes from `pos` on: at least `want` of them (at most kRandomChunk) unless the
    // file ends first.
    std::span<const std::uint8_t> view(std::uint64_t pos, std::size_t want);

private:
    morvane::detail::DataFile& m_file;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_base = 0;
    std::size_t m_length = 0;
};

// Reads exactly `count` bytes at `offset`; a file that ends sooner changed while it was read.
void readExactly(morvane::detail::DataFile& file, std::uint64_t offset, std::uint8_t* bytes,
                 std::size_t count);

// The CRC-32 of the first `length` bytes of the file.
std::uint32_t crcOf(morvane::detail::DataFile& file, std::uint64_t length);

} // namespace morvane::bps::detail
