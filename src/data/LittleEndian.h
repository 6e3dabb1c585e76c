// Little-endian fields in byte buffers, as every structure of the DS game stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace morvane::LittleEndian {

inline std::uint32_t u16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return u16(bytes, at) | (u16(bytes, at + 2) << 16);
}

inline void put16(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

inline void put32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// Whether the four bytes at `at` spell the magic (`at` + 4 must lie within the bytes).
inline bool isMagic(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view magic)
{
    for (std::size_t i = 0; i < magic.size(); ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(magic[i])) {
            return false;
        }
    }
    return true;
}

} // namespace morvane::LittleEndian
