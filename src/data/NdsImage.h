// The cartridge image (.nds) of a DS game as far as finding a file in it: the header, the
// file name table and the file allocation table. Every offset is checked against the image's
// size before it is used, and every walk is bounded by the tables, so a damaged or hostile
// image ends in a refusal, never a hang. Reads only the header, the name table and the
// allocation entries it is asked for.
#pragma once

#include "ByteSource.h"
#include "Checked.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct NdsHeader
{
    std::string title;                   // 12 ASCII characters at 0x000, trailing NULs removed
    std::string gameCode;                // 4 characters at 0x00C, e.g. "ADAE"
    std::uint32_t nameTableOffset = 0;   // 0x040, from the image's first byte
    std::uint32_t nameTableSize = 0;     // 0x044
    std::uint32_t allocationOffset = 0;  // 0x048
    std::uint32_t allocationSize = 0;    // 0x04C, 8 bytes per file
    std::uint32_t arm9Offset = 0;        // 0x020
    std::uint32_t arm9Size = 0;          // 0x02C
    std::uint32_t arm7Offset = 0;        // 0x030
    std::uint32_t arm7Size = 0;          // 0x03C
    std::uint32_t arm9OverlayOffset = 0; // 0x050
    std::uint32_t arm9OverlaySize = 0;   // 0x054
    std::uint32_t arm7OverlayOffset = 0; // 0x058
    std::uint32_t arm7OverlaySize = 0;   // 0x05C
    std::uint32_t bannerOffset = 0;      // 0x068, 0: none
    std::uint32_t usedSize = 0;          // 0x080, where the last file ends
};

// Where one file's bytes lie in the image: [start, end), absolute.
struct FileExtent
{
    std::int64_t start = 0;
    std::int64_t end = 0;

    std::int64_t size() const { return end - start; }
};

// A part of the image besides its files, [start, end) absolute: the header, the two tables, the
// binaries, the overlay tables, the banner.
struct ImageArea
{
    const char* name = ""; // "the ARM9 binary"
    std::int64_t start = 0;
    std::int64_t end = 0;
};

class NdsImage
{
public:
    // The header bytes the reader needs (up to and with the header checksum).
    static constexpr std::int64_t kHeaderSize = 0x160;
    // No game's name table comes near this; a larger one is refused rather than read.
    static constexpr std::int64_t kMaxNameTableSize = 16 * 1024 * 1024;

    // The logo's CRC-16 at 0x15C on every licensed image and on homebrew alike.
    static constexpr std::uint16_t kLogoCrc = 0xCF56;
    // The header's own first bytes of the image: the header (0x000-0x1FF) that nothing else
    // may lie over.
    static constexpr std::int64_t kHeaderArea = 0x200;

    // Whether the source starts like a cartridge header rather than like anything else: long
    // enough, not a NARC archive, and any of: the logo CRC, a header CRC that matches the
    // header, plausible ARM9 and table fields, or a title of printable ASCII with a game code
    // of four capital letters or digits. A damaged field alone does not make it another file.
    static bool looksLikeImage(ByteSource& source);
    // The CRC-16 the header carries at 0x15E (reflected polynomial 0xA001, start 0xFFFF).
    static std::uint16_t crc16(std::span<const std::uint8_t> bytes);

    // Reads the header and the name table and checks that both tables lie inside the image.
    // The image keeps a reference to the source: the source must outlive it.
    // Throws FileAccessError when the source cannot be read.
    static Checked<NdsImage> open(ByteSource& source);

    const NdsHeader& header() const { return m_header; }
    std::int64_t size() const { return m_size; }
    // The number of entries in the allocation table.
    int fileCount() const { return static_cast<int>(m_header.allocationSize / 8); }

    // The id of the file at this path ("a/0/0/2"; names compared without regard to ASCII
    // case, "/" between them). Only file entries advance the id, from each directory's first
    // id; overlays hold the ids below the root's first.
    Checked<int> findFileId(std::string_view path) const;
    // The file's place in the image from its allocation entry: refused when the id lies
    // past the table or the file reaches outside the image.
    Checked<FileExtent> fileExtent(int fileId) const;
    // Both of the above.
    Checked<FileExtent> findFile(std::string_view path) const;
    // Why nothing may be written into the file: the image is cut short (shorter than the used
    // size its header gives, or than a file's extent), or the file's bytes lie over the header,
    // a table, a binary, the overlay tables, the banner or another file (zero-length extents
    // overlap nothing). Nothing when a save may write into it. Reads the allocation table in
    // pieces and the banner's version. Throws FileAccessError when the source cannot be read.
    std::optional<std::string> whyNotWritable(int fileId) const;
    // Where the header puts each part besides the files (the banner's length by its version,
    // read from its first two bytes). Throws FileAccessError when the source cannot be read.
    std::vector<ImageArea> areas() const;

private:
    NdsImage(ByteSource& source, NdsHeader header, std::int64_t size,
             std::vector<std::uint8_t> nameTable);

    ByteSource* m_source;
    NdsHeader m_header;
    std::int64_t m_size;
    std::vector<std::uint8_t> m_nameTable;
};

} // namespace morvane
