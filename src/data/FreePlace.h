// Where a file may be put in a cartridge image without touching anything the image uses: at or
// past the highest of what the header, the binaries, the tables, the banner, the used size and
// every file's extent take, on a 0x200 boundary, within the card's capacity. The used size alone
// is not trusted: tools that append files do not always update it.
#pragma once

#include "Checked.h"
#include "NdsImage.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvane {

struct ImageSpace
{
    std::vector<ImageArea> areas;             // NdsImage::areas()
    std::int64_t usedSize = 0;                // the header's 0x080
    int capacityShift = 0;                    // the header's 0x014: the card holds 128 KB << n
    std::span<const std::uint8_t> allocation; // the whole allocation table (8 bytes a file)
    // What the image holds at the used size (kSignatureSize bytes, fewer at the image's end):
    // some dumps keep a signature there that the used size does not count.
    std::span<const std::uint8_t> pastUsed;
};

inline constexpr std::int64_t kFileAlignment = 0x200;
inline constexpr std::size_t kSignatureSize = 0x88;

// The card's capacity; refused for a device capacity no card has.
Checked<std::int64_t> deviceCapacity(int capacityShift);
// The first byte past everything the image uses (not yet aligned).
std::int64_t endOfUsedSpace(const ImageSpace& image);
// The first byte of a free place of `length` bytes; refused, with the reason, when the card has
// no room for it.
Checked<std::int64_t> freePlace(const ImageSpace& image, std::int64_t length);

} // namespace morvane
