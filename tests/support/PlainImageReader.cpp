/*
 * Walks a cartridge image held in memory and copies out its files. readPlainImage() checks the
 * header and table bounds, then Walk follows the name table from directory 0, taking each named
 * file, and last come the ids that no directory named. The first fault ends the walk and leaves
 * the files found so far in the result; a wrong CRC is only recorded.
 */
#include "PlainImageReader.h"

#include <set>

namespace morvane::test {
namespace {

struct Walk
{
    const std::vector<std::uint8_t>& image;
    PlainImage result;
    std::uint32_t nameTable = 0;
    std::uint32_t nameSize = 0;
    std::uint32_t fatOffset = 0;
    std::uint32_t fileCount = 0;
    std::set<std::uint32_t> named;

    // The sum is 64-bit, so a 32-bit offset near 0xFFFFFFFF plus a count cannot wrap round and
    // pass.
    bool has(std::uint64_t at, std::uint64_t count) const { return at + count <= image.size(); }
    // Neither this nor half() checks bounds; callers test the range first.
    std::uint32_t word(std::uint64_t at) const
    {
        return static_cast<std::uint32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
                                          static_cast<std::uint32_t>(image[at + 3]) << 24);
    }
    std::uint32_t half(std::uint64_t at) const
    {
        return static_cast<std::uint32_t>(image[at] | image[at + 1] << 8);
    }

    // Returns false so that callers can return it directly. Only the first reason is kept, so what
    // a nested directory reported survives the outer calls' own stop().
    bool stop(const std::string& why)
    {
        if (result.fault.empty()) {
            result.fault = why;
        }
        return false;
    }

    bool take(std::uint32_t id, const std::string& path)
    {
        if (id >= fileCount) {
            return stop("file " + std::to_string(id) + " is past the allocation table");
        }
        const std::uint32_t start = word(fatOffset + 8ull * id);
        const std::uint32_t end = word(fatOffset + 8ull * id + 4);
        // `end` is exclusive, and equal bounds give an empty file. Testing end < start first keeps
        // the subtraction from wrapping.
        if (end < start || !has(start, end - start)) {
            return stop(path + " lies outside the image");
        }
        result.files[path].assign(image.begin() + start, image.begin() + end);
        named.insert(id);
        return true;
    }

    // One directory's list, then its subdirectories; `depth` bounds a looping table.
    bool directory(std::uint32_t index, const std::string& prefix, int depth)
    {
        if (depth > 64) {
            return stop("the directories nest too deep");
        }
        const std::uint64_t entry = nameTable + 8ull * index;
        if (8ull * index + 8 > nameSize) {
            return stop("directory " + std::to_string(index) + " is past the name table");
        }
        std::uint64_t at = nameTable + std::uint64_t{word(entry)};
        // Only the first id is stored; each file in the list takes the next one and subdirectories
        // take none.
        std::uint32_t id = half(entry + 4);
        const std::uint64_t end = std::uint64_t{nameTable} + nameSize;
        while (true) {
            if (at >= end) {
                return stop("a list runs past the name table");
            }
            const std::uint8_t lead = image[at++];
            if (lead == 0) {
                return true;
            }
            // A lead of 0x83 is a subdirectory with a 3-byte name and a 2-byte id after it; 0x03
            // is a file with a 3-byte name alone.
            const std::uint32_t length = lead & 0x7Fu;
            const bool isDirectory = (lead & 0x80u) != 0;
            if (length == 0 || at + length + (isDirectory ? 2 : 0) > end) {
                return stop("a list entry runs past the name table");
            }
            const std::string name(image.begin() + static_cast<std::ptrdiff_t>(at),
                                   image.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            if (isDirectory) {
                const std::uint32_t sub = half(at);
                at += 2;
                // The comparison comes first because sub is unsigned and a smaller id would wrap;
                // 0xF002 leads to directory 2.
                if (sub < 0xF000 || !directory(sub - 0xF000, prefix + name + "/", depth + 1)) {
                    return stop("a subdirectory's id is not a directory's");
                }
            } else if (!take(id++, prefix + name)) {
                return false;
            }
        }
    }
};

std::uint16_t crc16(const std::vector<std::uint8_t>& bytes, std::size_t count)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc = static_cast<std::uint16_t>(crc ^ bytes[i]);
        for (int bit = 0; bit < 8; ++bit) {
            const bool low = (crc & 1) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (low) {
                crc = static_cast<std::uint16_t>(crc ^ 0xA001);
            }
        }
    }
    return crc;
}

} // namespace

PlainImage readPlainImage(const std::vector<std::uint8_t>& image)
{
    Walk walk{image, {}, 0, 0, 0, 0, {}};
    if (image.size() < 0x160) {
        walk.stop("shorter than a header");
        return walk.result;
    }
    walk.result.crcValid = crc16(image, 0x15E) == walk.half(0x15E);
    walk.result.usedSize = walk.word(0x80);
    walk.nameTable = walk.word(0x40);
    walk.nameSize = walk.word(0x44);
    walk.fatOffset = walk.word(0x48);
    const std::uint32_t fatSize = walk.word(0x4C);
    walk.fileCount = fatSize / 8;
    // The root's own entry takes 8 bytes, and the walk starts there. With both tables inside the
    // image, directory() and take() can read entries after checking only against the tables'
    // sizes.
    if (!walk.has(walk.nameTable, walk.nameSize) || walk.nameSize < 8 ||
        !walk.has(walk.fatOffset, fatSize)) {
        walk.stop("a table lies outside the image");
        return walk.result;
    }
    if (!walk.directory(0, "", 0)) {
        return walk.result;
    }
    for (std::uint32_t id = 0; id < walk.fileCount; ++id) {
        std::string name = "#"; // appended, not "#" + number: GCC 12 warns on that falsely
        name += std::to_string(id);
        // Ids already taken by name are skipped, so an overlay with id 0 is stored here as "#0".
        if (walk.named.count(id) == 0 && !walk.take(id, name)) {
            return walk.result;
        }
    }
    return walk.result;
}

} // namespace morvane::test
