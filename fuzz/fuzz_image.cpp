// Cartridge images of the five games, damaged by the input (bytes set anywhere, mostly in the
// header and the tables, or the image cut), or the input itself as an image: the resolver ends
// in a result, and an image it accepts has its species file lying over nothing else (the
// header, the tables, the binaries, the overlay tables, the banner, another file), inside an
// image no shorter than its used size, with every record inside the species file.
#include "GameImages.h"
#include "HexFunctions.h"
#include "LittleEndian.h"
#include "MemoryByteSource.h"
#include "SpeciesSource.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using morvane::LittleEndian::u16;
using morvane::LittleEndian::u32;
using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "accepted image: %s\n", what);
    __builtin_trap();
}

const std::array<Bytes, 5>& gameImages()
{
    static const std::array<Bytes, 5> images = [] {
        std::array<Bytes, 5> built;
        for (std::size_t i = 0; i < built.size(); ++i) {
            built[i] = morvane::test::gameImage(morvane::allGames()[i]).bytes();
        }
        return built;
    }();
    return images;
}

// The input after its first byte: patches of 4 bytes (offset low, offset high, mode, value).
// Mode bit 0 puts the offset within the header and tables, else anywhere; bit 1 writes the value
// into four bytes (a large field); bit 2 cuts the image at the offset instead.
Bytes damagedImage(const std::uint8_t* data, std::size_t size)
{
    Bytes image = gameImages()[data[0] % 5];
    const std::size_t front = u32(image, 0x48) + u32(image, 0x4C);
    for (std::size_t at = 1; at + 4 <= size && !image.empty(); at += 4) {
        const std::size_t raw = data[at] | (data[at + 1] << 8);
        const std::uint8_t mode = data[at + 2];
        const std::size_t offset = (mode & 1) != 0 ? raw % front : raw * 8 % image.size();
        if ((mode & 4) != 0) {
            image.resize(offset);
            continue;
        }
        for (std::size_t i = 0; i < ((mode & 2) != 0 ? 4u : 1u) && offset + i < image.size(); ++i) {
            image[offset + i] = data[at + 3];
        }
    }
    return image;
}

bool overlap(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d)
{
    return a < b && c < d && a < d && c < b;
}

// The checks of an accepted image, from the header as the bytes hold it.
void requireApart(const Bytes& image, const morvane::SpeciesSource& source)
{
    const std::int64_t size = static_cast<std::int64_t>(image.size());
    const std::int64_t start = source.archiveStart;
    const std::int64_t end = start + source.archiveLength;
    if (start < 0 || end > size || start >= end) {
        fault("the species file lies outside the image");
    }
    if (source.firstRecord < start || source.firstRecord + 44LL * source.memberCount > end) {
        fault("the records lie outside the species file");
    }
    if (u32(image, 0x80) > size) {
        fault("the image is shorter than its used size");
    }
    const auto area = [&](std::size_t offsetField, std::size_t sizeField) {
        return overlap(start, end, u32(image, offsetField),
                       std::int64_t{u32(image, offsetField)} + u32(image, sizeField));
    };
    if (overlap(start, end, 0, 0x200) || area(0x40, 0x44) || area(0x48, 0x4C) || area(0x20, 0x2C) ||
        area(0x30, 0x3C) || area(0x50, 0x54) || area(0x58, 0x5C)) {
        fault("the species file lies over the header, a table or a binary");
    }
    const std::int64_t banner = u32(image, 0x68);
    if (banner != 0) {
        const std::uint32_t version = banner + 2 <= size ? u16(image, banner) : 1;
        const std::int64_t length = version == 2 ? 0x940 : version == 3 ? 0xA40 : 0x840;
        if (overlap(start, end, banner, banner + length)) {
            fault("the species file lies over the banner");
        }
    }
    int over = 0;
    const std::int64_t fat = u32(image, 0x48);
    for (std::int64_t e = fat; e + 8 <= fat + u32(image, 0x4C); e += 8) {
        const std::int64_t fileStart = u32(image, static_cast<std::size_t>(e));
        const std::int64_t fileEnd = u32(image, static_cast<std::size_t>(e) + 4);
        if (fileEnd > size && fileEnd > fileStart) {
            fault("a file of the image lies past its end");
        }
        over += overlap(start, end, fileStart, fileEnd) ? 1 : 0;
    }
    if (over != 1) {
        fault("the species file lies over another file");
    }
    for (const morvane::ConfirmedBytes& region : source.confirmed.regions) {
        if (region.offset < 0 ||
            region.offset + static_cast<std::int64_t>(region.bytes.size()) > size) {
            fault("a confirmed region lies outside the image");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const Bytes image = data[0] == 0xFF ? Bytes(data + 1, data + size) : damagedImage(data, size);
    morvane::MemoryByteSource bytes(image);
    try {
        const morvane::SourceResolution found = morvane::resolveSource(bytes, "fuzz.nds");
        if (found.status == morvane::SourceResolution::Status::Opened &&
            found.source->kind == morvane::SourceKind::CartridgeImage) {
            requireApart(image, *found.source);
        }
    } catch (const morvane::FileAccessError&) {
    }
    return 0;
}
