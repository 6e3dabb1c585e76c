/*
 * Opens a cartridge image, turns a path into a file id and the id into a byte range, and decides
 * whether that range may be overwritten. open() reads the header and the whole name table once and
 * refuses tables that do not fit; the other methods build on those checks without repeating them.
 * findFile() walks the name table in memory through findFileId(), then fileExtent() reads the
 * file's allocation entry from the source. whyNotWritable() starts from the same extent and
 * compares it with areas() and the other allocation entries. Refusals are returned as text, while
 * read errors thrown by the source pass through.
 */
#include "NdsImage.h"

#include "AsciiCase.h"
#include "LittleEndian.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace morvane {
namespace {

using LittleEndian::u16;
using LittleEndian::u32;

// Directory ids count up from here, so id - kRootId is the directory's index in the table: 0xF003
// is entry 3, which starts at byte 24.
constexpr std::uint32_t kRootId = 0xF000;
constexpr std::size_t kDirectoryEntrySize = 8;
// The lead byte of a list entry holds this flag and, in its low seven bits, the name's length:
// 0x85 starts a subdirectory with a five-byte name, 0x05 a file with one.
constexpr std::uint8_t kSubdirectoryFlag = 0x80;

// The end is exclusive and printed as it is, so 16 bytes from the image's start read as "bytes
// 0-16".
std::string range(std::int64_t start, std::int64_t end, std::int64_t size)
{
    return "bytes " + std::to_string(start) + "-" + std::to_string(end) + " of a " +
           std::to_string(size) + "-byte image";
}

std::string damaged(const std::string& why)
{
    return "The image's file name table is damaged: " + why + ".";
}

// A stored name has a length and no terminator, so it is compared through a view of exactly its
// bytes.
bool sameName(std::span<const std::uint8_t> stored, std::string_view wanted)
{
    const std::string_view name(reinterpret_cast<const char*>(stored.data()), stored.size());
    return equalIgnoringAsciiCase(name, wanted);
}

// Every part between slashes, empty ones too: no entry has an empty name, so "a//b" and
// "a/" name nothing.
std::vector<std::string_view> splitPath(std::string_view path)
{
    // The parts are views into the caller's path and are valid only as long as its characters are.
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t slash = path.find('/');
        // Without a further slash the count is npos and substr takes all that is left. An empty
        // path therefore gives one empty part, and the result is never empty.
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return parts;
        }
        path.remove_prefix(slash + 1);
    }
}

// One entry of a directory's list: a file (with its id) or a subdirectory (with its id).
struct ListEntry
{
    bool directory = false;
    std::uint32_t id = 0;
};

// The file name table in memory. Every read of it is checked against its size, so a walk
// ends at the table's end at the latest.
class NameTable
{
public:
    // Holds a view, not a copy: the bytes must outlive the table.
    explicit NameTable(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The root's entry gives the number of directories; their entries must fit.
    std::optional<std::string> check() const
    {
        // directoryCount() reads bytes 6 and 7 unchecked, so the root entry must be known to be
        // there first.
        if (m_bytes.size() < kDirectoryEntrySize) {
            return damaged("it is shorter than its root entry");
        }
        const std::size_t count = directoryCount();
        // Ids 0xF000 to 0xFFFF leave room for 0x1000 directories. The size test is what lets
        // entryAt(), parentOf() and the start of find() read the entry of any id that
        // isDirectory() accepts without a check of their own.
        if (count == 0 || count > 0x1000 || count * kDirectoryEntrySize > m_bytes.size()) {
            return damaged("it announces " + std::to_string(count) + " directories");
        }
        return std::nullopt;
    }

    std::size_t directoryCount() const { return u16(m_bytes, 6); }

    bool isDirectory(std::uint32_t id) const
    {
        return id >= kRootId && id - kRootId < directoryCount();
    }

    // For the root: the directory count; for the others: the parent's id.
    std::uint32_t parentOf(std::uint32_t id) const { return u16(m_bytes, entryAt(id) + 6); }

    // Finds the named entry in the directory's list.
    Checked<std::optional<ListEntry>> find(std::uint32_t directory, std::string_view name) const
    {
        // The first four bytes of the entry are the list's position, counted from the table's
        // start; the next two are the id of the directory's first file.
        const std::size_t entry = entryAt(directory);
        std::size_t at = u32(m_bytes, entry);
        std::uint32_t fileId = u16(m_bytes, entry + 4);
        // Each round takes at least the lead byte, so `at` only grows and the loop ends at a
        // match, at the closing zero or at the table's end.
        while (true) {
            if (at >= m_bytes.size()) {
                return refused("a directory's list runs past the table's end");
            }
            const std::uint8_t lead = m_bytes[at++];
            // A zero byte closes the list. That the name is not in it is a valid answer, an empty
            // optional, and not a refusal: findFileId() turns it into its own message.
            if (lead == 0) {
                return std::optional<ListEntry>{};
            }
            if (lead == kSubdirectoryFlag) {
                return refused("a directory's list holds an entry of unknown kind");
            }
            const bool directory = (lead & kSubdirectoryFlag) != 0;
            const std::size_t length = lead & 0x7F;
            // A subdirectory's name is followed by its two-byte id. With `at` at 100 and a lead
            // byte of 0x85, the name takes 100-104, the id 105-106, and the next entry starts at
            // 107. This end is checked before the name or the id is read.
            const std::size_t after = at + length + (directory ? 2 : 0);
            if (after > m_bytes.size()) {
                return refused("a directory's list runs past the table's end");
            }
            const auto stored = m_bytes.subspan(at, length);
            // A file's id is not stored but counted, so it must advance for files that do not
            // match too: with a first id of 20 the third file listed is 22, however many
            // subdirectories stand between.
            const std::uint32_t id = directory ? u16(m_bytes, at + length) : fileId++;
            at = after;
            if (sameName(stored, name)) {
                return std::optional<ListEntry>{ListEntry{directory, id}};
            }
        }
    }

private:
    static Checked<std::optional<ListEntry>> refused(const std::string& why)
    {
        return Checked<std::optional<ListEntry>>::refused(damaged(why));
    }

    // Needs kRootId or an id that isDirectory() accepted; for others the position may lie outside
    // the table.
    std::size_t entryAt(std::uint32_t id) const { return (id - kRootId) * kDirectoryEntrySize; }

    std::span<const std::uint8_t> m_bytes;
};

bool isCodeCharacter(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// NUL counts because a title shorter than its 12 bytes is filled up with it; text() takes that
// filling off.
bool isTitleCharacter(std::uint8_t c)
{
    return c == 0 || (c >= 0x20 && c < 0x7F);
}

std::string text(std::span<const std::uint8_t> bytes)
{
    std::string result(bytes.begin(), bytes.end());
    // With nothing but NULs the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased. NULs between other characters stay.
    result.erase(result.find_last_not_of('\0') + 1);
    return result;
}

// The table [offset, offset + size) must lie inside the image.
std::optional<std::string> outside(std::string_view table, std::int64_t offset, std::int64_t size,
                                   std::int64_t imageSize)
{
    // The callers pass 32-bit unsigned fields widened to 64 bits, so the sum cannot overflow and
    // neither number is negative. A table that ends exactly at the image's end is inside.
    if (offset + size <= imageSize) {
        return std::nullopt;
    }
    return "The image's " + std::string(table) + " lies outside the image (" +
           range(offset, offset + size, imageSize) + ").";
}

} // namespace

std::uint16_t NdsImage::crc16(std::span<const std::uint8_t> bytes)
{
    // No bit above the sixteenth is ever set: the start value has none, each byte touches the low
    // eight bits and the shifts go right. The narrowing at the end loses nothing, and empty input
    // gives 0xFFFF.
    std::uint32_t crc = 0xFFFF;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
    }
    return static_cast<std::uint16_t>(crc);
}

namespace {

// The ARM9 binary and both tables where a built image has them: past the header, inside the
// file, the tables of a sensible size.
bool plausibleFields(std::span<const std::uint8_t> h, std::int64_t size)
{
    // The sum is taken in 64 bits, so two large fields cannot wrap round to a position that looks
    // valid.
    const auto inside = [&](std::size_t offsetField, std::size_t sizeField) {
        const std::int64_t offset = u32(h, offsetField);
        const std::int64_t length = u32(h, sizeField);
        return offset >= NdsImage::kHeaderArea && length > 0 && offset + length <= size;
    };
    // The name table needs the eight bytes of its root entry and the allocation table whole
    // entries, the same limits open() keeps.
    return inside(0x20, 0x2C) && inside(0x40, 0x44) && inside(0x48, 0x4C) && u32(h, 0x44) >= 8 &&
           u32(h, 0x4C) % 8 == 0;
}

} // namespace

bool NdsImage::looksLikeImage(ByteSource& source)
{
    std::array<std::uint8_t, kHeaderSize> header{};
    const std::int64_t size = source.size();
    // A NARC archive is ruled out before the tests below, since passing any one of them is enough.
    if (size < kHeaderSize || source.readAt(0, header) != header.size() ||
        LittleEndian::isMagic(header, 0, "NARC")) {
        return false;
    }
    const std::span<const std::uint8_t> h(header);
    // The header checksum covers the bytes before its own field, so it is computed over the first
    // 0x15E bytes and not over the whole header.
    return u16(h, 0x15C) == kLogoCrc || u16(h, 0x15E) == crc16(h.first(0x15E)) ||
           plausibleFields(h, size) ||
           (std::all_of(h.begin(), h.begin() + 12, isTitleCharacter) &&
            std::all_of(h.begin() + 12, h.begin() + 16, isCodeCharacter));
}

Checked<NdsImage> NdsImage::open(ByteSource& source)
{
    const std::int64_t size = source.size();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kHeaderSize));
    if (size < kHeaderSize || source.readAt(0, bytes) != bytes.size()) {
        return Checked<NdsImage>::refused("The cartridge image is cut short: it holds " +
                                          std::to_string(size) + " bytes, less than its " +
                                          std::to_string(kHeaderSize) + "-byte header.");
    }
    const std::span<const std::uint8_t> view(bytes);
    // The values follow the order of NdsHeader's members, not that of the header's bytes. They are
    // assigned by position, so a member added to the middle of the struct needs its value at the
    // same place here.
    NdsHeader header{
        text(view.subspan(0, 12)), text(view.subspan(12, 4)), u32(view, 0x40), u32(view, 0x44),
        u32(view, 0x48),           u32(view, 0x4C),           u32(view, 0x20), u32(view, 0x2C),
        u32(view, 0x30),           u32(view, 0x3C),           u32(view, 0x50), u32(view, 0x54),
        u32(view, 0x58),           u32(view, 0x5C),           u32(view, 0x68), u32(view, 0x80)};

    if (auto fault =
            outside("file name table", header.nameTableOffset, header.nameTableSize, size)) {
        return Checked<NdsImage>::refused(*fault);
    }
    if (auto fault = outside("file allocation table", header.allocationOffset,
                             header.allocationSize, size)) {
        return Checked<NdsImage>::refused(*fault);
    }
    if (header.allocationSize % 8 != 0) {
        return Checked<NdsImage>::refused("The image's file allocation table is damaged: its "
                                          "size is not a whole number of entries.");
    }
    // Tested before the buffer is made: in a large enough image a 32-bit size could otherwise ask
    // for almost 4 GB.
    if (header.nameTableSize > kMaxNameTableSize) {
        return Checked<NdsImage>::refused(damaged(
            "it claims " + std::to_string(header.nameTableSize) + " bytes, more than any game's"));
    }
    std::vector<std::uint8_t> nameTable(header.nameTableSize);
    // The size fitted what the source reported, but the read itself may still give fewer bytes.
    if (source.readAt(header.nameTableOffset, nameTable) != nameTable.size()) {
        return Checked<NdsImage>::refused("The cartridge image is cut short: its file name table "
                                          "ends before the table does.");
    }
    // From here on the directory entries are known to fit; findFileId() relies on it and does not
    // check again.
    if (auto fault = NameTable(nameTable).check()) {
        return Checked<NdsImage>::refused(*fault);
    }
    return NdsImage(source, std::move(header), size, std::move(nameTable));
}

// Takes over what open() has checked and checks nothing itself.
NdsImage::NdsImage(ByteSource& source, NdsHeader header, std::int64_t size,
                   std::vector<std::uint8_t> nameTable)
    : m_source(&source), m_header(std::move(header)), m_size(size),
      m_nameTable(std::move(nameTable))
{}

Checked<int> NdsImage::findFileId(std::string_view path) const
{
    const NameTable table(m_nameTable);
    const std::vector<std::string_view> parts = splitPath(path);
    const auto missing = [&path] {
        return Checked<int>::refused("The image has no file " + std::string(path) + ".");
    };
    // Each step goes one level down, so the walk is as long as the path; a directory that
    // lists one of the directories above it is a damaged table, not a way round.
    std::vector<std::uint32_t> visited{kRootId};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // `visited` holds the directories from the root down to the current one, and its last
        // element is where the next part is looked up.
        const auto found = table.find(visited.back(), parts[i]);
        if (!found) {
            return Checked<int>::refused(found.reason());
        }
        const std::optional<ListEntry>& entry = *found;
        // The last part must be a file and each part before it a directory. For "a/0", a file
        // called "a" or a directory called "0" is thus answered like a name that is not there.
        if (!entry || entry->directory == last) {
            return missing();
        }
        if (last) {
            // The id has not been compared with the allocation table yet; fileExtent() does that.
            return static_cast<int>(entry->id);
        }
        // Must come before parentOf(), which reads the directory's entry without a check.
        if (!table.isDirectory(entry->id)) {
            return Checked<int>::refused(damaged("a subdirectory has an id outside the table"));
        }
        if (std::find(visited.begin(), visited.end(), entry->id) != visited.end()) {
            return Checked<int>::refused(damaged("its directories form a loop"));
        }
        // In the root's entry this field is the directory count, not a parent, but the root is in
        // `visited` from the start and so never gets here.
        if (table.parentOf(entry->id) != visited.back()) {
            return Checked<int>::refused(
                damaged("a directory is listed in a directory other than its parent"));
        }
        visited.push_back(entry->id);
    }
    // Not reached in practice: splitPath() gives at least one part, and the last part always
    // returns inside the loop.
    return missing();
}

Checked<FileExtent> NdsImage::fileExtent(int fileId) const
{
    // An id below fileCount() keeps the read below within the table that open() found to lie
    // inside the image.
    if (fileId < 0 || fileId >= fileCount()) {
        return Checked<FileExtent>::refused("The image's file name table names file " +
                                            std::to_string(fileId) +
                                            ", but its file allocation table lists only " +
                                            std::to_string(fileCount()) + " files.");
    }
    std::array<std::uint8_t, 8> entry{};
    if (m_source->readAt(m_header.allocationOffset + 8 * std::int64_t{fileId}, entry) !=
        entry.size()) {
        return Checked<FileExtent>::refused("The cartridge image is cut short: its file "
                                            "allocation table ends before the table does.");
    }
    const FileExtent extent{u32(entry, 0), u32(entry, 4)};
    // An empty file, with start equal to end, is accepted, even at the image's very end.
    if (extent.end < extent.start || extent.end > m_size) {
        return Checked<FileExtent>::refused("File " + std::to_string(fileId) +
                                            " of the image lies outside the image (" +
                                            range(extent.start, extent.end, m_size) + ").");
    }
    return extent;
}

std::optional<std::string> NdsImage::whyNotWritable(int fileId) const
{
    const Checked<FileExtent> checked = fileExtent(fileId);
    if (!checked) {
        return checked.reason();
    }
    const FileExtent file = *checked;
    if (m_header.usedSize > m_size) {
        return "The cartridge image is cut short: it holds " + std::to_string(m_size) +
               " bytes, but its header says its contents take " +
               std::to_string(m_header.usedSize) + ". Nothing is written into a cut image.";
    }
    // Two ranges share a byte when each starts before the other ends: 100-200 and 200-300 do not,
    // 100-201 and 200-300 do. The first two conditions keep an empty range inside another from
    // counting.
    const auto overlaps = [&file](std::int64_t start, std::int64_t end) {
        return start < end && file.start < file.end && start < file.end && file.start < end;
    };
    const std::string which = "File " + std::to_string(fileId) + " of the image (" +
                              range(file.start, file.end, m_size) + ") lies over ";
    for (const ImageArea& area : areas()) {
        if (overlaps(area.start, area.end)) {
            return which + area.name + "; nothing is written into it, since that would change " +
                   area.name + " too.";
        }
    }
    // Every other file, the allocation table read in pieces.
    constexpr int kEntriesPerRead = 4096;
    std::vector<std::uint8_t> entries;
    for (int first = 0; first < fileCount(); first += kEntriesPerRead) {
        // The last piece may be smaller: 5000 files are read as 4096 and then 904 entries. The
        // buffer is cut to match, so the read stops at the table's end.
        const int count = std::min(kEntriesPerRead, fileCount() - first);
        entries.resize(static_cast<std::size_t>(count) * 8);
        if (m_source->readAt(m_header.allocationOffset + 8 * std::int64_t{first}, entries) !=
            entries.size()) {
            return std::string("The cartridge image is cut short: its file allocation table "
                               "ends before the table does.");
        }
        for (int i = 0; i < count; ++i) {
            const std::int64_t start = u32(entries, 8 * static_cast<std::size_t>(i));
            const std::int64_t end = u32(entries, 8 * static_cast<std::size_t>(i) + 4);
            const int id = first + i;
            // One file past the end marks the whole image as cut, even when it is not the one to
            // be written. Entries whose end is not above their start hold no bytes and are passed
            // over.
            if (end > m_size && end > start) {
                return "The cartridge image is cut short: file " + std::to_string(id) +
                       " ends at byte " + std::to_string(end) + ", past the image's end (" +
                       std::to_string(m_size) + " bytes). Nothing is written into a cut image.";
            }
            // The file's own entry is left out, as it would overlap itself.
            if (id != fileId && overlaps(start, end)) {
                return which + "file " + std::to_string(id) + " (" + range(start, end, m_size) +
                       "); nothing is written into it, since that would change both.";
            }
        }
    }
    return std::nullopt;
}

std::vector<ImageArea> NdsImage::areas() const
{
    const auto area = [](const char* name, std::uint32_t offset, std::uint32_t length) {
        return ImageArea{name, offset, std::int64_t{offset} + length};
    };
    // Without a banner both offset and size stay 0, and such an empty area overlaps nothing.
    std::uint32_t bannerSize = 0;
    if (m_header.bannerOffset != 0) {
        std::array<std::uint8_t, 2> version{};
        const bool read = m_source->readAt(m_header.bannerOffset, version) == version.size();
        // When fewer than two bytes come back, the banner gets the length of version 1 instead of
        // failing the call.
        const std::uint16_t v = read ? u16(version, 0) : 1;
        bannerSize = v == 2 ? 0x940 : v == 3 ? 0xA40 : 0x840;
    }
    // Only the two file tables were checked against the image's size, so the other areas may reach
    // past its end.
    return {
        {"the header", 0, kHeaderArea},
        area("the file name table", m_header.nameTableOffset, m_header.nameTableSize),
        area("the file allocation table", m_header.allocationOffset, m_header.allocationSize),
        area("the ARM9 binary", m_header.arm9Offset, m_header.arm9Size),
        area("the ARM7 binary", m_header.arm7Offset, m_header.arm7Size),
        area("the ARM9 overlay table", m_header.arm9OverlayOffset, m_header.arm9OverlaySize),
        area("the ARM7 overlay table", m_header.arm7OverlayOffset, m_header.arm7OverlaySize),
        area("the banner", m_header.bannerOffset, bannerSize),
    };
}

Checked<FileExtent> NdsImage::findFile(std::string_view path) const
{
    // The reason is handed on by hand because the two results are of different types.
    const Checked<int> id = findFileId(path);
    if (!id) {
        return Checked<FileExtent>::refused(id.reason());
    }
    return fileExtent(*id);
}

} // namespace morvane
