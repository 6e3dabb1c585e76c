/*
 * Replaces some members of an archive held in memory with bytes of any length and returns a new
 * archive. It checks the three chunks and every member's place first, then copies the old bytes
 * with the new ones spliced in, and last rewrites the member table and the two sizes that depend
 * on the data's length. The header, table and name table keep their lengths, so positions found in
 * the old archive also hold in the result.
 */
#include "NarcRebuild.h"

#include "LittleEndian.h"

#include <limits>
#include <tuple>

namespace morvane {
namespace {

constexpr std::size_t kHeaderSizeAt = 12;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kTableHeader = 12;

// Counted from the first byte after the data block's 8-byte header, with the end exclusive, as the
// member table stores it.
struct Place
{
    std::int64_t start = 0;
    std::int64_t end = 0;
};

void putPlace(std::vector<std::uint8_t>& archive, std::size_t tableAt, std::size_t member,
              std::int64_t start, std::int64_t end)
{
    const std::size_t entry = tableAt + kTableHeader + 8 * member;
    LittleEndian::put32(archive, entry, static_cast<std::uint32_t>(start));
    LittleEndian::put32(archive, entry + 4, static_cast<std::uint32_t>(end));
}

} // namespace

Checked<std::vector<std::uint8_t>>
rebuildNarc(std::span<const std::uint8_t> archive,
            const std::map<int, std::vector<std::uint8_t>>& members)
{
    using LittleEndian::u16;
    using LittleEndian::u32;
    using Result = Checked<std::vector<std::uint8_t>>;
    const auto refuse = [](const std::string& why) {
        return Result::refused("the archive cannot be rebuilt: " + why);
    };
    const std::size_t size = archive.size();
    if (size < 16 || !LittleEndian::isMagic(archive, 0, "NARC")) {
        return refuse("it does not start as an archive");
    }
    // Each chunk: its 4-letter name and its size, one after the other.
    const auto chunkAt = [&](std::size_t at, std::string_view magic) -> std::optional<std::size_t> {
        // The first test guards the second: sizes are unsigned, so `size - at` would wrap if `at`
        // lay past the end.
        if (at > size || size - at < kChunkHeader || !LittleEndian::isMagic(archive, at, magic)) {
            return std::nullopt;
        }
        const std::size_t length = u32(archive, at + 4);
        if (length < kChunkHeader || length > size - at) {
            return std::nullopt;
        }
        return length;
    };
    const std::size_t tableAt = u16(archive, kHeaderSizeAt);
    const std::optional<std::size_t> tableSize = chunkAt(tableAt, "BTAF");
    if (!tableSize || *tableSize < kTableHeader) {
        return refuse("its member table is missing or cut short");
    }
    const std::size_t count = u16(archive, tableAt + 8);
    // The table may be longer than its entries need; the surplus is copied along unchanged.
    if (kTableHeader + 8 * count > *tableSize) {
        return refuse("its member table is shorter than its member count");
    }
    const std::size_t namesAt = tableAt + *tableSize;
    const std::optional<std::size_t> namesSize = chunkAt(namesAt, "BTNF");
    if (!namesSize) {
        return refuse("its name table is missing or cut short");
    }
    const std::size_t dataChunk = namesAt + *namesSize;
    const std::optional<std::size_t> dataChunkSize = chunkAt(dataChunk, "GMIF");
    if (!dataChunkSize) {
        return refuse("its data block is missing or cut short");
    }
    const std::size_t dataAt = dataChunk + kChunkHeader;
    const auto dataSize = static_cast<std::int64_t>(*dataChunkSize - kChunkHeader);

    std::vector<Place> places(count);
    for (std::size_t i = 0; i < count; ++i) {
        places[i] = {u32(archive, tableAt + kTableHeader + 8 * i),
                     u32(archive, tableAt + kTableHeader + 8 * i + 4)};
        if (places[i].start > places[i].end || places[i].end > dataSize) {
            return refuse("member " + std::to_string(i) + " lies outside the data block");
        }
    }
    for (const auto& [member, bytes] : members) {
        if (member < 0 || static_cast<std::size_t>(member) >= count) {
            return refuse("it has no member " + std::to_string(member));
        }
        const Place& changed = places[static_cast<std::size_t>(member)];
        // Places are half-open, so 0 to 44 and 44 to 88 only touch and pass. A member to be
        // replaced must share nothing, since its old bytes vanish from the result; two members
        // that both stay may share bytes.
        for (std::size_t j = 0; j < count; ++j) {
            const Place& other = places[j];
            if (j != static_cast<std::size_t>(member) && other.start < changed.end &&
                changed.start < other.end) {
                return refuse("member " + std::to_string(member) + " shares bytes with member " +
                              std::to_string(j));
            }
        }
    }

    // The net change in length, negative when the archive shrinks: 100 bytes replaced by 130 and
    // 50 by 40 give 20.
    std::int64_t growth = 0;
    for (const auto& [changed, bytes] : members) {
        const Place& place = places[static_cast<std::size_t>(changed)];
        growth += static_cast<std::int64_t>(bytes.size()) - (place.end - place.start);
    }
    const std::int64_t declared = u32(archive, 8);
    constexpr std::int64_t kLimit = std::numeric_limits<std::uint32_t>::max();
    // Both sizes are stored in 32-bit fields, so they are checked before anything is built.
    if (dataSize + growth + static_cast<std::int64_t>(kChunkHeader) > kLimit ||
        declared + growth > kLimit || declared + growth < 0) {
        return refuse("it would be larger than an archive can be");
    }

    // The new data block: the old one with each changed member's bytes put in, in the order of
    // their places.
    std::map<std::tuple<std::int64_t, std::int64_t, int>, const std::vector<std::uint8_t>*> inOrder;
    for (const auto& [changed, bytes] : members) {
        const Place& place = places[static_cast<std::size_t>(changed)];
        inOrder.emplace(std::tuple(place.start, place.end, changed), &bytes);
    }
    // Everything up to the first data byte is copied as it was, with the old table and sizes,
    // which are overwritten further down.
    std::vector<std::uint8_t> result(archive.begin(),
                                     archive.begin() + static_cast<std::ptrdiff_t>(dataAt));
    result.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(size) + growth));
    const auto old = [&](std::int64_t at) {
        return archive.begin() + static_cast<std::ptrdiff_t>(dataAt) + at;
    };
    std::int64_t cursor = 0;
    for (const auto& [key, bytes] : inOrder) {
        const Place& place = places[static_cast<std::size_t>(std::get<2>(key))];
        // Copies what lies between the previous changed member and this one, gaps between members
        // included; moving the cursor to the old end then skips the replaced bytes.
        result.insert(result.end(), old(cursor), old(place.start));
        result.insert(result.end(), bytes->begin(), bytes->end());
        cursor = place.end;
    }
    // Runs to the end of the input and not just of the data block, so bytes after the block are
    // kept.
    result.insert(result.end(), old(cursor), archive.end());

    // A member that keeps its bytes moves by the growth of every changed member put in before
    // it: one that ends at or before its start. A changed one moves by those put in before it.
    const auto growthOf = [&](int changed) {
        const Place& place = places[static_cast<std::size_t>(changed)];
        return static_cast<std::int64_t>(members.at(changed).size()) - (place.end - place.start);
    };
    std::int64_t before = 0;
    for (const auto& [key, bytes] : inOrder) {
        const auto i = static_cast<std::size_t>(std::get<2>(key));
        // Changed members take their growth in the order they were spliced in. If the first grows
        // by 30, the next one starts 30 bytes later, whatever their numbers in the table.
        const std::int64_t start = places[i].start + before;
        putPlace(result, tableAt, i, start, start + static_cast<std::int64_t>(bytes->size()));
        before += growthOf(std::get<2>(key));
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (members.count(static_cast<int>(i)) != 0) {
            continue;
        }
        std::int64_t shift = 0;
        for (const auto& [changed, bytes] : members) {
            // An empty member that stays, at the very start of a changed one, does not move,
            // because the changed one ends after it.
            if (places[static_cast<std::size_t>(changed)].end <= places[i].start) {
                shift += growthOf(changed);
            }
        }
        putPlace(result, tableAt, i, places[i].start + shift, places[i].end + shift);
    }
    LittleEndian::put32(result, dataChunk + 4,
                        static_cast<std::uint32_t>(dataSize + growth + kChunkHeader));
    // Adjusts the declared size instead of storing the real one, so a difference between the two
    // in the input remains.
    LittleEndian::put32(result, 8, static_cast<std::uint32_t>(declared + growth));
    return result;
}

} // namespace morvane
