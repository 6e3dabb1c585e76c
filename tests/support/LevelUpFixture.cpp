/*
 * Describes each species record's level-up list as entries and encodes them independently, so that
 * tests can compare the program's decoding with levelUpEntries. levelUpMembers goes through the
 * records in order, taking record 1 from its hex bytes and encoding the others. archiveMembers
 * goes the opposite way, splitting an archive back into member bytes.
 */
#include "LevelUpFixture.h"

#include "MemoryByteSource.h"
#include "NarcArchive.h"
#include "TextBankBuilder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace morvane::test {
namespace {

// Every member is its words, 0xFFFF and zeros to a multiple of 4, written here without the
// program's encoder.
std::vector<std::uint8_t> memberOf(const std::vector<LevelUpEntry>& entries)
{
    std::vector<std::uint8_t> bytes;
    for (const LevelUpEntry& e : entries) {
        // The move takes the low 9 bits and the level those above: level 5 with move 39 is 2560 +
        // 39 = 0x0A27, stored as 27 0A.
        const int word = e.move | (e.level << 9);
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    // The marker makes an odd number of moves end on a multiple of 4 already; an even number, zero
    // included, gets two zero bytes.
    while (bytes.size() % 4 != 0) {
        bytes.push_back(0);
    }
    return bytes;
}

constexpr int kFirstEgg = 494;
constexpr int kLastEgg = 495;
constexpr int kFirstRotomForm = 503;

} // namespace

std::vector<std::uint8_t> bytesFromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("an odd number of hex digits");
    }
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] =
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
    }
    return bytes;
}

std::vector<LevelUpEntry> levelUpEntries(const Game& game, int record)
{
    // These entries must stay in step with kBulbasaurLevelUp, since levelUpMembers stores the hex
    // for this record and not the encoding of this list.
    if (record == 1) {
        return {{1, 33},  {3, 45},   {7, 73},  {9, 22},  {13, 77},  {13, 79},  {15, 36},
                {19, 75}, {21, 230}, {25, 74}, {27, 38}, {31, 388}, {33, 235}, {37, 402}};
    }
    if (record == kOutOfOrderRecord) {
        return {{1, 33}, {5, 39}, {9, 55}, {7, 145}, {13, 44}};
    }
    if (record == kFullRecord) {
        std::vector<LevelUpEntry> entries;
        for (int i = 0; i < kLevelUpLimit; ++i) {
            entries.push_back({1 + 3 * i, 10 + i});
        }
        return entries;
    }
    // This test comes before the Rotom one so that a form number past the game's count gives an
    // empty list instead of Rotom's moves.
    if (record == 0 || (record >= kFirstEgg && record <= kLastEgg) || record >= game.memberCount) {
        return {};
    }
    if (record == kRotomRecord || record >= kFirstRotomForm) {
        return {{1, 86},   {1, 84},   {1, 310},  {1, 109},  {8, 104},  {15, 95},
                {22, 261}, {29, 351}, {36, 247}, {43, 278}, {50, 435}, {57, 399}};
    }
    // Two to six moves, in level order.
    std::vector<LevelUpEntry> entries;
    // Record 8 gets 2 + 8 % 5 = 5 entries, at levels 1, 7, 13, 19 and 25.
    for (int k = 0; k < 2 + record % 5; ++k) {
        // Adding 1 after the remainder keeps the move between 1 and kLastLevelUpMove, never 0.
        entries.push_back({1 + 6 * k, 1 + (record * 7 + k * 13) % kLastLevelUpMove});
    }
    return entries;
}

std::vector<std::vector<std::uint8_t>> levelUpMembers(const Game& game)
{
    std::vector<std::vector<std::uint8_t>> members;
    for (int record = 0; record < game.memberCount; ++record) {
        members.push_back(record == 1 ? bytesFromHex(kBulbasaurLevelUp)
                                      : memberOf(levelUpEntries(game, record)));
    }
    return members;
}

std::vector<std::uint8_t> levelUpFixtureArchive(const Game& game)
{
    return levelUpFixtureArchive(levelUpMembers(game));
}

std::vector<std::uint8_t>
levelUpFixtureArchive(const std::vector<std::vector<std::uint8_t>>& members)
{
    return messageArchive(members);
}

std::vector<std::vector<std::uint8_t>> archiveMembers(const std::vector<std::uint8_t>& archive)
{
    MemoryByteSource source(archive);
    const auto places = readNarcMembers(source, 0, static_cast<std::int64_t>(archive.size()));
    // EXPECT_TRUE records the failure and carries on, so the result is tested again below before
    // it is read. An ASSERT would not compile in a function that returns a value.
    EXPECT_TRUE(places) << places.reason();
    std::vector<std::vector<std::uint8_t>> members;
    if (places) {
        for (const NarcMember& place : *places) {
            // The walk began at offset 0, so the places index the archive directly, with end one
            // past the last byte.
            members.emplace_back(archive.begin() + place.start, archive.begin() + place.end);
        }
    }
    return members;
}

} // namespace morvane::test
