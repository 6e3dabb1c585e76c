// The CRC-32 of zip, PNG and the ROM patch formats (reflected polynomial 0xEDB88320), fast
// enough to run over whole cartridge images while they are read: carry-less multiplication
// where the processor has it, eight tables otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvane {

// Continues the CRC-32 `crc` (0 for none yet) over `count` bytes.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);

} // namespace morvane
