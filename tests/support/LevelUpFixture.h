// Test helper: level-up archives with the real layout of each game's file (501 members for
// Diamond and Pearl, 508 for the others), every member ended and padded as the games' are:
// Bulbasaur's retail member, a list of the limit's 20 moves, one list out of level order, a
// list of every species but the egg records (which hold none), and the Rotom form records
// holding Rotom's moves.
#pragma once

#include "Games.h"
#include "LevelUpMoves.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace morvane::test {

// The retail bytes of member 1 (Bulbasaur: Tackle at 1, Growl at 3, Leech Seed at 7, … 14
// moves, the end marker, 2 bytes of padding), as hex.
inline constexpr std::string_view kBulbasaurLevelUp =
    "21022d06490e16124d1a4f1a241e4b26e62a4a322636843feb42924bffff0000";

// The species record whose list is out of level order: levels 1, 5, 9, 7, 13.
inline constexpr int kOutOfOrderRecord = 7;
// The species record whose list holds exactly 20 moves.
inline constexpr int kFullRecord = 6;
inline constexpr int kRotomRecord = 479;

// The bytes that hex digits spell; throws std::invalid_argument for an odd count.
std::vector<std::uint8_t> bytesFromHex(std::string_view hex);

// The entries the fixture gives a record (what decoding its member must give).
std::vector<LevelUpEntry> levelUpEntries(const Game& game, int record);
// Every member's bytes, index = species record.
std::vector<std::vector<std::uint8_t>> levelUpMembers(const Game& game);
// The archive of those members, or of these.
std::vector<std::uint8_t> levelUpFixtureArchive(const Game& game);
std::vector<std::uint8_t>
levelUpFixtureArchive(const std::vector<std::vector<std::uint8_t>>& members);

// Every member's bytes of an archive, read by the program's archive walk; a test failure and
// nothing when the archive does not read.
std::vector<std::vector<std::uint8_t>> archiveMembers(const std::vector<std::uint8_t>& archive);

} // namespace morvane::test
