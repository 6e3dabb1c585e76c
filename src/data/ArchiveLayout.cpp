#include "ArchiveLayout.h"

#include "DataFile.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace morvane {
namespace {

using namespace NarcLayout;
using RecordLayout::kDataStart;
using RecordLayout::kRecordCount;
using RecordLayout::kRecordSize;

constexpr std::int32_t kNarcVersion = 0x0100;
constexpr std::int32_t kNameTableDirectoryOffset = 4; // the root entry follows at once
constexpr std::int32_t kDataBlockSize = kDataBlockHeaderSize + kRecordSize * kRecordCount;

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

void putMagic(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view magic)
{
    std::copy(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The first bytes of the file, up to the records, read once. Fields beyond what the file
// holds come back empty so that each check can say the file is too short.
class HeaderView
{
public:
    HeaderView(std::vector<std::uint8_t> bytes, std::int64_t fileSize)
        : m_bytes(std::move(bytes)), m_fileSize(fileSize)
    {}

    std::int64_t fileSize() const { return m_fileSize; }

    bool has(std::int32_t at, std::int32_t count) const
    {
        return static_cast<std::size_t>(at + count) <= m_bytes.size();
    }
    bool magicAt(std::int32_t at, std::string_view magic) const
    {
        return has(at, 4) && std::equal(magic.begin(), magic.end(), m_bytes.begin() + at);
    }
    std::optional<std::uint32_t> u16(std::int32_t at) const
    {
        if (!has(at, 2)) {
            return std::nullopt;
        }
        const auto i = static_cast<std::size_t>(at);
        return static_cast<std::uint32_t>(m_bytes[i] | (m_bytes[i + 1] << 8));
    }
    std::optional<std::uint32_t> u32(std::int32_t at) const
    {
        const auto low = u16(at);
        const auto high = u16(at + 2);
        if (!low || !high) {
            return std::nullopt;
        }
        return *low | (*high << 16);
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::int64_t m_fileSize;
};

LayoutCheck fault(std::string reason)
{
    return {false, std::move(reason)};
}

LayoutCheck tooShort(const HeaderView& file)
{
    return fault("The file is too short: it holds " + std::to_string(file.fileSize()) +
                 " bytes, but the species archive has " + std::to_string(kArchiveSize) + ".");
}

// Nothing when the block's name stands at `at`; otherwise `missing`, or that the file is too
// short when it ends before the name would.
std::optional<LayoutCheck> missingBlock(const HeaderView& file, std::int32_t at,
                                        std::string_view name, const char* missing)
{
    if (file.magicAt(at, name)) {
        return std::nullopt;
    }
    return file.has(at, 4) ? fault(missing) : tooShort(file);
}

LayoutCheck checkMembers(const HeaderView& file)
{
    const std::int32_t tableStart = kAllocationTableOffset + 12;
    for (int i = 0; i < kRecordCount; ++i) {
        const auto start = file.u32(tableStart + 8 * i);
        const auto end = file.u32(tableStart + 8 * i + 4);
        if (!start || !end) {
            return tooShort(file);
        }
        if (*end < *start || *end - *start != static_cast<std::uint32_t>(kRecordSize)) {
            const std::string length =
                *end < *start ? "of a negative length" : std::to_string(*end - *start) + " bytes";
            return fault("Member " + std::to_string(i) + " of the archive is " + length +
                         " long, but every species record is 44 bytes.");
        }
        if (*start != static_cast<std::uint32_t>(kRecordSize * i)) {
            return fault("The archive's members do not follow one another: member " +
                         std::to_string(i) + " starts at byte " + std::to_string(*start) +
                         " of the data instead of " + std::to_string(kRecordSize * i) + ".");
        }
    }
    return {true, {}};
}

LayoutCheck checkHeader(const HeaderView& file)
{
    if (!file.magicAt(0, "NARC")) {
        return fault("This is not a NARC archive: the file does not begin with \"NARC\".");
    }
    const auto byteOrder = file.u16(4);
    if (!byteOrder || !file.u16(14)) {
        return tooShort(file);
    }
    if (*byteOrder != 0xFFFE) {
        return fault("The archive is not stored in the byte order of a Nintendo DS game.");
    }
    if (auto missing =
            missingBlock(file, kAllocationTableOffset, "BTAF",
                         "The archive has no file allocation table where one belongs.")) {
        return *missing;
    }
    const auto count = file.u16(kAllocationTableOffset + 8);
    const auto tableSize = file.u32(kAllocationTableOffset + 4);
    if (!count || !tableSize) {
        return tooShort(file);
    }
    if (*count != static_cast<std::uint32_t>(kRecordCount)) {
        return fault("The archive holds " + std::to_string(*count) +
                     " members, but the Diamond/Pearl species archive holds 501.");
    }
    if (*tableSize != static_cast<std::uint32_t>(kAllocationTableSize)) {
        return fault("The archive's file allocation table is damaged.");
    }
    if (LayoutCheck members = checkMembers(file); !members.ok) {
        return members;
    }
    if (auto missing = missingBlock(file, kNameTableOffset, "BTNF",
                                    "The archive has no name table where one belongs, so its "
                                    "records do not start at byte 4060.")) {
        return *missing;
    }
    const auto nameTableSize = file.u32(kNameTableOffset + 4);
    if (!nameTableSize) {
        return tooShort(file);
    }
    if (*nameTableSize != static_cast<std::uint32_t>(kNameTableSize)) {
        const std::int64_t dataStart =
            std::int64_t{kNameTableOffset} + *nameTableSize + kDataBlockHeaderSize;
        return fault("The archive's records start at byte " + std::to_string(dataStart) +
                     ", not at byte 4060.");
    }
    if (auto missing = missingBlock(file, kDataBlockOffset, "GMIF",
                                    "The archive has no data block where its records should "
                                    "start (byte 4060).")) {
        return *missing;
    }
    if (file.fileSize() < kArchiveSize) {
        return tooShort(file);
    }
    return {true, {}};
}

} // namespace

std::vector<std::uint8_t>
buildArchive(const std::array<RecordBytes, RecordLayout::kRecordCount>& records)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kArchiveSize), 0);

    putMagic(bytes, 0, "NARC");
    put16(bytes, 4, 0xFFFE); // stored as FE FF
    put16(bytes, 6, kNarcVersion);
    put32(bytes, 8, static_cast<std::uint32_t>(kArchiveSize));
    put16(bytes, 12, kFileHeaderSize);
    put16(bytes, 14, 3); // allocation table, name table, data

    putMagic(bytes, kAllocationTableOffset, "BTAF");
    put32(bytes, kAllocationTableOffset + 4, kAllocationTableSize);
    put16(bytes, kAllocationTableOffset + 8, kRecordCount);
    for (int i = 0; i < kRecordCount; ++i) {
        const auto entry = static_cast<std::size_t>(kAllocationTableOffset + 12 + 8 * i);
        put32(bytes, entry, static_cast<std::uint32_t>(kRecordSize * i));
        put32(bytes, entry + 4, static_cast<std::uint32_t>(kRecordSize * (i + 1)));
    }

    // A name table without names: one root directory whose entries start right after it.
    putMagic(bytes, kNameTableOffset, "BTNF");
    put32(bytes, kNameTableOffset + 4, kNameTableSize);
    put32(bytes, kNameTableOffset + 8, kNameTableDirectoryOffset);
    put16(bytes, kNameTableOffset + 12, 0); // first member id
    put16(bytes, kNameTableOffset + 14, 1); // directory count

    putMagic(bytes, kDataBlockOffset, "GMIF");
    put32(bytes, kDataBlockOffset + 4, kDataBlockSize);

    auto out = bytes.begin() + kDataStart;
    for (const RecordBytes& record : records) {
        out = std::copy(record.begin(), record.end(), out);
    }
    return bytes;
}

LayoutCheck checkArchiveLayout(const std::string& path)
{
    detail::DataFile file(path, detail::DataFile::Mode::Read, 0);
    const std::int64_t size = file.size();
    std::vector<std::uint8_t> header(static_cast<std::size_t>(kDataStart));
    header.resize(file.readAt(0, header.data(), header.size()));
    file.close();
    return checkHeader(HeaderView(std::move(header), size));
}

} // namespace morvane
