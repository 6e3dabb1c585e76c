// Test helper: members and whole archives of each kind the program tells apart by content, with
// the games' own layouts: species records with every value in range, and level-up lists (the
// evolution archives are EvolutionFixture.h's).
#pragma once

#include "ArchiveLayout.h"
#include "Games.h"

#include <cstdint>
#include <vector>

namespace morvane::test {

// A species record with every value in its range, differing from record to record.
RecordBytes speciesRecord(int i);
// The game's member count of such records, record 0 empty as in the games.
std::vector<RecordBytes> speciesMembers(const Game& game);
std::vector<std::uint8_t> speciesArchive(const Game& game);

// A level-up list of n moves: move | level << 9, the end marker, zeros to a multiple of 4.
std::vector<std::uint8_t> levelUpList(int n);
// A level-up archive of the game's member count: lists of 0 to 20 moves (record-sized ones
// among them), member 0 the empty list.
std::vector<std::uint8_t> levelUpArchive(const Game& game);

} // namespace morvane::test
