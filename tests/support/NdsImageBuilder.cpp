/*
 * Collects a description of a card image and turns it into bytes on demand. The setters only store
 * values; build() numbers the files, lays out the name table, header and allocation table, places
 * the file data and ends with finishCard(), which fills in the remaining header fields and the
 * CRC. layout(), bytes() and write() each run build() afresh, so a setter called between them
 * changes the next result.
 */
#include "NdsImageBuilder.h"

#include "LittleEndian.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace morvane::test {
namespace {

using LittleEndian::put16;
using LittleEndian::put32;

constexpr std::uint32_t kRootId = 0xF000;
constexpr std::int64_t kHeaderBytes = 0x200;
constexpr std::size_t kOverlaySize = 32;

std::int64_t alignUp(std::int64_t value, std::int64_t to)
{
    return (value + to - 1) / to * to;
}

// The lead byte carries the length and, in bit 7, the subdirectory mark, and a zero lead ends a
// list, so names need 1 to 127 bytes.
void appendName(std::vector<std::uint8_t>& table, std::uint8_t lead, const std::string& name)
{
    table.push_back(lead);
    table.insert(table.end(), name.begin(), name.end());
}

std::string leafName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// `count` must not exceed bytes.size(). Bits go through lowest first, and the polynomial is
// applied when the bit shifted out is 1. A count of 0 returns 0xFFFF.
std::uint16_t headerCrc(const std::vector<std::uint8_t>& bytes, std::size_t count)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

NdsImageBuilder::NdsImageBuilder(std::string gameCode, std::string title)
    : m_code(std::move(gameCode)), m_title(std::move(title)), m_overlayBytes(kOverlaySize, 0xEE)
{
    // The root has to be at index 0 before any other call: directory("") finds it here, which is
    // what ends that method's recursion.
    m_directories.push_back({"", kRootId, {}});
}

NdsImageBuilder& NdsImageBuilder::overlays(int count)
{
    m_overlays = count;
    return *this;
}

NdsImageBuilder& NdsImageBuilder::dataAt(std::int64_t offset)
{
    m_dataAt = offset;
    return *this;
}

NdsImageBuilder& NdsImageBuilder::imageSize(std::int64_t size)
{
    m_imageSize = size;
    return *this;
}

// Finds the path's index or makes the directory, parents first. On a new builder "a/0" makes "a"
// at index 1, then "a/0" at index 2 with parent id 0xF001. Indexes stay good because nothing is
// removed.
std::size_t NdsImageBuilder::directory(const std::string& path)
{
    for (std::size_t i = 0; i < m_directories.size(); ++i) {
        if (m_directories[i].path == path) {
            return i;
        }
    }
    const auto slash = path.rfind('/');
    const std::size_t parent = directory(slash == std::string::npos ? "" : path.substr(0, slash));
    m_directories.push_back({path, kRootId + static_cast<std::uint32_t>(parent), {}});
    m_directories[parent].entries.emplace_back(true, m_directories.size() - 1);
    return m_directories.size() - 1;
}

NdsImageBuilder& NdsImageBuilder::file(const std::string& path, std::vector<std::uint8_t> bytes)
{
    const auto slash = path.rfind('/');
    const std::size_t parent = directory(slash == std::string::npos ? "" : path.substr(0, slash));
    m_files.push_back({path, std::move(bytes)});
    m_directories[parent].entries.emplace_back(false, m_files.size() - 1);
    return *this;
}

NdsImageBuilder::Built NdsImageBuilder::build() const
{
    Built built;
    Layout& layout = built.layout;

    // File ids: the overlays, then each directory's files in turn.
    std::vector<std::uint32_t> firstIds;
    // These pointers, and those in built.files, lead into the builder's own vectors, so a Built is
    // only good while the builder lives and its files are unchanged.
    std::vector<const File*> byId;
    std::uint32_t next = static_cast<std::uint32_t>(m_overlays);
    for (const Directory& dir : m_directories) {
        // The name table stores just the first id of each directory, so a directory's files must
        // be numbered in one run. With 2 overlays, no files in the root and two in "a", both
        // directories get first id 2 and the files get 2 and 3.
        firstIds.push_back(next);
        for (const auto& [isDirectory, index] : dir.entries) {
            if (!isDirectory) {
                layout.fileIds[m_files[index].path] = static_cast<int>(next++);
                byId.push_back(&m_files[index]);
            }
        }
    }

    // The 8-byte directory entries are reserved before any list is appended, so names.size() is
    // the offset of the next list from the table's start.
    std::vector<std::uint8_t> names(8 * m_directories.size(), 0);
    for (std::size_t d = 0; d < m_directories.size(); ++d) {
        const Directory& dir = m_directories[d];
        layout.directoryIds[dir.path] = kRootId + static_cast<std::uint32_t>(d);
        put32(names, 8 * d, static_cast<std::uint32_t>(names.size()));
        put16(names, 8 * d + 4, firstIds[d]);
        // The root has no parent; its field holds the number of directories.
        put16(names, 8 * d + 6,
              d == 0 ? static_cast<std::uint32_t>(m_directories.size()) : dir.parent);
        for (const auto& [isDirectory, index] : dir.entries) {
            if (isDirectory) {
                const std::string name = leafName(m_directories[index].path);
                appendName(names, static_cast<std::uint8_t>(0x80 | name.size()), name);
                // Noted before the resize, while the size is still the offset at which the two id
                // bytes will go.
                layout.subdirectoryIdAt[m_directories[index].path] =
                    static_cast<std::int64_t>(names.size());
                names.resize(names.size() + 2);
                put16(names, names.size() - 2, kRootId + static_cast<std::uint32_t>(index));
            } else {
                const std::string name = leafName(m_files[index].path);
                appendName(names, static_cast<std::uint8_t>(name.size()), name);
            }
        }
        names.push_back(0);
    }

    layout.nameTableOffset = kHeaderBytes;
    layout.nameTableSize = static_cast<std::int64_t>(names.size());
    layout.allocationOffset = alignUp(layout.nameTableOffset + layout.nameTableSize, 4);
    const std::size_t fileCount = static_cast<std::size_t>(m_overlays) + byId.size();
    layout.allocationSize = static_cast<std::int64_t>(8 * fileCount);

    std::vector<std::uint8_t>& front = built.front;
    front.assign(static_cast<std::size_t>(layout.allocationOffset + layout.allocationSize), 0);
    std::copy_n(m_title.begin(), std::min<std::size_t>(m_title.size(), 12), front.begin());
    std::copy_n(m_code.begin(), std::min<std::size_t>(m_code.size(), 4), front.begin() + 12);
    put32(front, 0x40, static_cast<std::uint32_t>(layout.nameTableOffset));
    put32(front, 0x44, static_cast<std::uint32_t>(layout.nameTableSize));
    put32(front, 0x48, static_cast<std::uint32_t>(layout.allocationOffset));
    put32(front, 0x4C, static_cast<std::uint32_t>(layout.allocationSize));
    std::copy(names.begin(), names.end(), front.begin() + layout.nameTableOffset);

    // Data starts at the first multiple of 0x200 at or after the tables' end, or at m_dataAt,
    // unrounded, when that is further in.
    std::int64_t at = std::max(alignUp(static_cast<std::int64_t>(front.size()), 0x200), m_dataAt);
    std::int64_t usedSize = at;
    for (std::size_t id = 0; id < fileCount; ++id) {
        const std::vector<std::uint8_t>& bytes =
            id < static_cast<std::size_t>(m_overlays)
                ? m_overlayBytes
                : byId[id - static_cast<std::size_t>(m_overlays)]->bytes;
        const auto entry = static_cast<std::size_t>(layout.allocationOffset) + 8 * id;
        put32(front, entry, static_cast<std::uint32_t>(at));
        put32(front, entry + 4,
              static_cast<std::uint32_t>(at + static_cast<std::int64_t>(bytes.size())));
        built.files.emplace_back(at, &bytes);
        // Taken before rounding, so padding does not count as used: a last file of 5 bytes at
        // 0x400 gives 0x405, while `at` moves on to 0x408.
        usedSize = at + static_cast<std::int64_t>(bytes.size());
        at = alignUp(usedSize, 4);
    }
    // The header's used size is where the last file ends (finishCard writes the CRC).
    put32(front, 0x80, static_cast<std::uint32_t>(usedSize));
    layout.size = std::max(at, m_imageSize);
    finishCard(built);
    return built;
}

NdsImageBuilder& NdsImageBuilder::deviceCapacity(int n)
{
    m_capacity = n;
    return *this;
}

NdsImageBuilder& NdsImageBuilder::usedSize(std::int64_t size)
{
    m_usedSize = size;
    return *this;
}

NdsImageBuilder& NdsImageBuilder::paddedToCapacity()
{
    m_padded = true;
    return *this;
}

NdsImageBuilder& NdsImageBuilder::trimmed()
{
    m_trimmed = true;
    return *this;
}

NdsImageBuilder& NdsImageBuilder::headerWord(std::size_t at, std::uint32_t value)
{
    m_headerWords.emplace_back(at, value);
    return *this;
}

// The order matters: the default used size is read back from the 0x80 field that build() wrote,
// headerWord() values go in after the computed fields and so can replace them, and the CRC comes
// last because it covers bytes 0 to 0x15D.
void NdsImageBuilder::finishCard(Built& built) const
{
    Layout& layout = built.layout;
    std::vector<std::uint8_t>& front = built.front;
    layout.usedSize = m_usedSize.value_or(std::int64_t{LittleEndian::u32(front, 0x80)});
    int n = 0;
    // Without a set capacity, n stops at the first card that holds the image: 200 KB is more than
    // 128 KB but not more than 256 KB, so n is 1.
    while (m_capacity ? n < *m_capacity : (std::int64_t{128 * 1024} << n) < layout.size) {
        ++n;
    }
    layout.capacity = std::int64_t{128 * 1024} << n;
    front[0x14] = static_cast<std::uint8_t>(n);
    put32(front, 0x80, static_cast<std::uint32_t>(layout.usedSize));
    for (const auto& [at, value] : m_headerWords) {
        put32(front, at, value);
    }
    put16(front, 0x15E, headerCrc(front, 0x15E));
    // Trimming wins over padding when both are set. Padding does not shorten an image larger than
    // its capacity.
    if (m_trimmed) {
        layout.size = layout.usedSize;
    } else if (m_padded) {
        layout.size = std::max(layout.size, layout.capacity);
    }
}

NdsImageBuilder::Layout NdsImageBuilder::layout() const
{
    return build().layout;
}

std::vector<std::uint8_t> NdsImageBuilder::bytes() const
{
    const Built built = build();
    // Room for all of it first; a trimmed image is cut at the end.
    std::int64_t room = std::max(built.layout.size, static_cast<std::int64_t>(built.front.size()));
    // An explicit used size can be smaller than where a file ends, so each file's end is counted;
    // otherwise the copy below could run past the buffer.
    for (const auto& [at, bytes] : built.files) {
        room = std::max(room, at + static_cast<std::int64_t>(bytes->size()));
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(room), 0);
    // The 0xFF goes in first, so tables and files that lie past a small used size are copied over
    // it and survive.
    if (m_padded && built.layout.usedSize < room) {
        std::fill(image.begin() + built.layout.usedSize, image.end(), 0xFF);
    }
    std::copy(built.front.begin(), built.front.end(), image.begin());
    for (const auto& [at, bytes] : built.files) {
        std::copy(bytes->begin(), bytes->end(), image.begin() + at);
    }
    image.resize(static_cast<std::size_t>(built.layout.size));
    return image;
}

void NdsImageBuilder::write(const std::filesystem::path& path) const
{
    const Built built = build();
    if (m_padded || m_trimmed) { // small images: the padding is written, not left a hole
        const std::vector<std::uint8_t> image = bytes();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + path.string());
        }
        return;
    }
    {
        // The block closes the stream before resize_file sets the length, which adds the zeros
        // after the last file up to layout.size.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(built.front.data()),
                  static_cast<std::streamsize>(built.front.size()));
        for (const auto& [at, bytes] : built.files) {
            out.seekp(at);
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
        }
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    // The length without writing the zeros: the file system keeps the hole.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(built.layout.size));
}

} // namespace morvane::test
