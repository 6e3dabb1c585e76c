// Test helper: small cartridge images with a real header and file tables, built from a list
// of files. Overlays take the lowest file ids as in the games, so the root's first id is not 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvane::test {

class NdsImageBuilder
{
public:
    explicit NdsImageBuilder(std::string gameCode, std::string title = "POKEMON TEST");

    // `count` overlay files, ids 0 to count - 1, named in no directory.
    NdsImageBuilder& overlays(int count);
    // A file at this path ("a/0/0/2"); directories are made as first named, and files keep
    // the order they were given within their directory.
    NdsImageBuilder& file(const std::string& path, std::vector<std::uint8_t> bytes);
    // Puts the files' bytes at this offset or later (a large image whose files lie far in).
    NdsImageBuilder& dataAt(std::int64_t offset);
    // Makes the image at least this long.
    NdsImageBuilder& imageSize(std::int64_t size);

    // What a card's dump holds besides the files, each applied when the image is built:
    // The header's device capacity (0x014: the card holds 128 KB << n); without it, the smallest
    // card the image fits on.
    NdsImageBuilder& deviceCapacity(int n);
    // The header's used size (0x080); without it, where the last file ends.
    NdsImageBuilder& usedSize(std::int64_t size);
    // The image as most dumps are: 0xFF from the used size up to the device capacity.
    NdsImageBuilder& paddedToCapacity();
    // A "trimmed" image: it ends exactly at the used size.
    NdsImageBuilder& trimmed();
    // Any other 32-bit field of the header (the binaries, the overlay tables, the banner).
    NdsImageBuilder& headerWord(std::size_t at, std::uint32_t value);

    // Where the builder put everything, for tests that damage an image on purpose.
    struct Layout
    {
        std::int64_t nameTableOffset = 0;
        std::int64_t nameTableSize = 0;
        std::int64_t allocationOffset = 0;
        std::int64_t allocationSize = 0;
        std::int64_t size = 0;
        std::int64_t usedSize = 0;                         // what the header's 0x080 says
        std::int64_t capacity = 0;                         // 128 KB << the header's 0x014
        std::map<std::string, int> fileIds;                // by path as given
        std::map<std::string, std::uint32_t> directoryIds; // "" is the root, 0xF000
        // Byte of each subdirectory's entry in its parent's list, from the table's start:
        // the u16 id follows the name.
        std::map<std::string, std::int64_t> subdirectoryIdAt;
    };
    Layout layout() const;

    // The whole image in memory.
    std::vector<std::uint8_t> bytes() const;
    // Writes the image, seeking over the zeros between the tables and the files so that a
    // large image is a sparse file. Throws std::runtime_error when it cannot be written.
    void write(const std::filesystem::path& path) const;

private:
    struct Directory
    {
        std::string path;
        std::uint32_t parent = 0;
        // Entries in order: a file (index into m_files) or a subdirectory (index into
        // m_directories).
        std::vector<std::pair<bool, std::size_t>> entries;
    };
    struct File
    {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    struct Built
    {
        std::vector<std::uint8_t> front; // header and tables
        std::vector<std::pair<std::int64_t, const std::vector<std::uint8_t>*>> files;
        Layout layout;
    };

    std::size_t directory(const std::string& path);
    Built build() const;
    // The dump's fields (capacity, used size, other words, the CRC) and its length.
    void finishCard(Built& built) const;

    std::string m_code;
    std::string m_title;
    int m_overlays = 0;
    std::int64_t m_dataAt = 0;
    std::int64_t m_imageSize = 0;
    std::vector<Directory> m_directories;
    std::vector<File> m_files;
    std::vector<std::uint8_t> m_overlayBytes;
    std::optional<int> m_capacity;
    std::optional<std::int64_t> m_usedSize;
    bool m_padded = false;
    bool m_trimmed = false;
    std::vector<std::pair<std::size_t, std::uint32_t>> m_headerWords;
};

// The CRC-16 of the cartridge header (reflected polynomial 0xA001, start 0xFFFF).
std::uint16_t headerCrc(const std::vector<std::uint8_t>& bytes, std::size_t count);

} // namespace morvane::test
