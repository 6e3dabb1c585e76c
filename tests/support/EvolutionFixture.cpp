/*
 * Makes evolution archives from two sources: three members spelled as hex, and a table of families
 * encoded by bytesOf. evolutionMembers starts from zeroed records, so a species in neither source
 * has an empty member. recordFromHex also serves placeOfMember, which finds a known member in a
 * finished file by its bytes alone, without reading the archive's structure.
 */
#include "EvolutionFixture.h"

#include "NarcArchive.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace morvane::test {
namespace {

struct Entry
{
    int method;
    int parameter;
    int target;
};

struct Member
{
    int record;
    std::initializer_list<Entry> entries;
};

// Diamond/Pearl item numbers, the same in every game.
constexpr int kMetalCoat = 233;
constexpr int kDawnStone = 109;
constexpr int kRazorFang = 327;
constexpr int kAncientPower = 246;

const Member kMembers[] = {
    {2, {{4, 32, 3}}},
    {4, {{4, 16, 5}}},
    {5, {{4, 36, 6}}},
    {64, {{5, 0, 65}}},
    {81, {{4, 30, 82}}},
    {82, {{24, 0, 462}}},
    {95, {{6, kMetalCoat, 208}}},
    {207, {{19, kRazorFang, 472}}},
    {221, {{20, kAncientPower, 473}}},
    {236, {{8, 20, 106}, {10, 20, 107}, {9, 20, 237}}},
    {265, {{11, 7, 266}, {12, 7, 268}}},
    {266, {{4, 10, 267}}},
    {268, {{4, 10, 269}}},
    {280, {{4, 20, 281}}},
    {281, {{4, 30, 282}, {16, kDawnStone, 475}}},
    {290, {{13, 20, 291}, {14, 20, 292}}},
    {361, {{4, 42, 362}, {17, kDawnStone, 478}}},
    {412, {{23, 20, 413}, {22, 20, 414}}},
    {458, {{21, 223, 226}}},
};

// Packs each entry as three 16-bit words, low byte first, and leaves the rest zero. A record of 44
// bytes has room for seven entries of 6 bytes. The entry {4, 16, 5} becomes 04 00 10 00 05 00.
RecordBytes bytesOf(std::initializer_list<Entry> entries)
{
    RecordBytes bytes{};
    std::size_t at = 0;
    for (const Entry& e : entries) {
        for (const int word : {e.method, e.parameter, e.target}) {
            bytes[at++] = static_cast<std::uint8_t>(word & 0xFF);
            bytes[at++] = static_cast<std::uint8_t>(word >> 8);
        }
    }
    return bytes;
}

} // namespace

RecordBytes recordFromHex(std::string_view hex)
{
    RecordBytes bytes{};
    // The length is checked first because the loop takes two digits for every byte of the record.
    if (hex.size() != 2 * bytes.size()) {
        throw std::invalid_argument("a record is 88 hex digits, not " + std::to_string(hex.size()));
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] =
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
    }
    return bytes;
}

std::vector<RecordBytes> evolutionMembers(const Game& game)
{
    std::vector<RecordBytes> members(static_cast<std::size_t>(game.memberCount));
    members[1] = recordFromHex(kBulbasaurEvolutions);
    members[133] = recordFromHex(kEeveeEvolutions);
    members[349] = recordFromHex(kFeebasEvolutions);
    // The table names none of the records 1, 133 and 349, so it leaves the hex members alone; at()
    // throws if a record number lies past the game's count.
    for (const Member& member : kMembers) {
        members.at(static_cast<std::size_t>(member.record)) = bytesOf(member.entries);
    }
    return members;
}

std::vector<std::uint8_t> evolutionArchive(const Game& game)
{
    return buildNarc(evolutionMembers(game));
}

std::optional<std::size_t> placeOfMember(const std::vector<std::uint8_t>& file,
                                         std::string_view hex)
{
    const RecordBytes member = recordFromHex(hex);
    const auto at = std::search(file.begin(), file.end(), member.begin(), member.end());
    // The test for no match must come first, since at + 1 would otherwise step past the end.
    // Starting the second search one byte on also catches a copy that overlaps the first.
    if (at == file.end() ||
        std::search(at + 1, file.end(), member.begin(), member.end()) != file.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at - file.begin());
}

} // namespace morvane::test
