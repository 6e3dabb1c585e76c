/*
 * Finds where a new file can go in a cartridge image: the first aligned position past everything
 * in use, provided the file then ends within the card's capacity. Gaps between existing files are
 * not searched. Refusals are returned as text in a Checked, not thrown.
 */
#include "FreePlace.h"

#include "LittleEndian.h"

#include <algorithm>
#include <string>

namespace morvane {
namespace {

using LittleEndian::u32;

// 128 KB << 15 is 4 GB, past which a 32-bit allocation entry cannot point.
constexpr int kLargestCapacity = 15;
// 4294967295, one below the 4 GB of shift 15, so at that size this and not the capacity is the
// limit.
constexpr std::int64_t kLastPosition = 0xFFFFFFFF;

std::int64_t alignUp(std::int64_t value)
{
    // Rounds up and leaves multiples alone: with an alignment of 512, 1000 would give 1511 / 512 *
    // 512 = 1024.
    return (value + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
}

bool isPadding(std::span<const std::uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; }) ||
           std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0x00; });
}

} // namespace

Checked<std::int64_t> deviceCapacity(int n)
{
    if (n < 0 || n > kLargestCapacity) {
        return Checked<std::int64_t>::refused(
            "The image's header gives a device capacity (byte 0x014) of " + std::to_string(n) +
            ", which no card has.");
    }
    // For example, 9 gives 131072 * 512 = 67108864 bytes, 64 MB.
    return std::int64_t{128 * 1024} << n;
}

std::int64_t endOfUsedSpace(const ImageSpace& image)
{
    std::int64_t end = image.usedSize;
    for (const ImageArea& area : image.areas) {
        end = std::max(end, area.end);
    }
    // Eight bytes an entry, its end in the last four; a trailing partial entry is skipped.
    for (std::size_t at = 0; at + 8 <= image.allocation.size(); at += 8) {
        end = std::max<std::int64_t>(end, u32(image.allocation, at + 4));
    }
    // A signature kept right after the used size is left where it is.
    if (image.pastUsed.size() == kSignatureSize && !isPadding(image.pastUsed)) {
        end = std::max(end, image.usedSize + static_cast<std::int64_t>(kSignatureSize));
    }
    return end;
}

Checked<std::int64_t> freePlace(const ImageSpace& image, std::int64_t length)
{
    const Checked<std::int64_t> capacity = deviceCapacity(image.capacityShift);
    if (!capacity) {
        return capacity;
    }
    const std::int64_t start = alignUp(endOfUsedSpace(image));
    const std::int64_t limit = std::min(*capacity, kLastPosition);
    // The end is exclusive, so a file ending exactly at the limit still fits.
    if (start + length > limit) {
        return Checked<std::int64_t>::refused(
            "The image has no room for the file: its " + std::to_string(length) +
            " bytes would go at byte " + std::to_string(start) +
            ", past everything the image "
            "uses, and end at byte " +
            std::to_string(start + length) + ", but the card holds " + std::to_string(*capacity) +
            " bytes (device capacity, header byte 0x014).");
    }
    return start;
}

} // namespace morvane
