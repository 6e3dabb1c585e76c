/*
 * Builds species records and level-up lists from the record index alone, so a test gets the same
 * bytes on each run and can work out what a member holds. The single-member functions feed the
 * member loops, which take their length from the game's member count, and the results are packed
 * into archives.
 */
#include "ArchiveKindFixtures.h"

#include "NarcArchive.h"
#include "TextBankBuilder.h"

namespace morvane::test {

RecordBytes speciesRecord(int i)
{
    RecordBytes bytes{};
    // This pattern covers the whole record first; the assignments after it replace the bytes with
    // a limited range, so they have to come later.
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        bytes[b] = static_cast<std::uint8_t>((i * 31 + static_cast<int>(b) * 17) & 0xFF);
    }
    for (int stat = 0; stat < 6; ++stat) {
        bytes[static_cast<std::size_t>(stat)] = static_cast<std::uint8_t>(10 + (i + stat) % 200);
    }
    bytes[6] = static_cast<std::uint8_t>(i % 18);
    bytes[7] = static_cast<std::uint8_t>((i * 7) % 18);
    bytes[19] = static_cast<std::uint8_t>(i % 6);
    bytes[20] = static_cast<std::uint8_t>(1 + i % 15);
    bytes[21] = static_cast<std::uint8_t>(1 + (i * 3) % 15);
    bytes[22] = static_cast<std::uint8_t>(1 + i % 123);
    bytes[23] = static_cast<std::uint8_t>(i % 124);
    // The low bits hold 0 to 10 and the top bit marks odd records: i = 13 gives 2 | 0x80 = 0x82.
    bytes[25] = static_cast<std::uint8_t>((i % 11) | (i % 2 ? 0x80 : 0));
    bytes[40] &= 0x0F;
    return bytes;
}

std::vector<RecordBytes> speciesMembers(const Game& game)
{
    std::vector<RecordBytes> records(static_cast<std::size_t>(game.memberCount));
    for (std::size_t i = 1; i < records.size(); ++i) {
        records[i] = speciesRecord(static_cast<int>(i));
    }
    return records;
}

std::vector<std::uint8_t> speciesArchive(const Game& game)
{
    return buildNarc(speciesMembers(game));
}

std::vector<std::uint8_t> levelUpList(int n)
{
    // Room for n words and the end marker, rounded up to a multiple of 4: n = 1 gives 4 bytes, n =
    // 2 gives 8, n = 20 gives 44.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((2 * n + 5) & ~3), 0);
    for (int k = 0; k < n; ++k) {
        const int word = (33 + k) | ((1 + 3 * k) << 9);
        bytes[2 * static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(word & 0xFF);
        bytes[2 * static_cast<std::size_t>(k) + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    bytes[2 * static_cast<std::size_t>(n)] = 0xFF;
    bytes[2 * static_cast<std::size_t>(n) + 1] = 0xFF;
    return bytes;
}

std::vector<std::uint8_t> levelUpArchive(const Game& game)
{
    std::vector<std::vector<std::uint8_t>> members;
    for (int i = 0; i < game.memberCount; ++i) {
        members.push_back(levelUpList(i % 21));
    }
    // Members of lengths that are multiples of 4 already: the archive holds them as they are.
    return messageArchive(members);
}

} // namespace morvane::test
