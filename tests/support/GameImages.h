// Test helper: species archives whose records say where they came from, and cartridge images
// of each game built around them, with the unused copies of the species file that the real
// images carry.
#pragma once

#include "ArchiveLayout.h"
#include "Games.h"
#include "NdsImageBuilder.h"

#include <cstdint>
#include <vector>

namespace morvane::test {

// Marks in byte 1 of every record: the game's own species file, and the copies it never reads.
inline constexpr std::uint8_t kSpeciesMark = 0x5A;
inline constexpr std::uint8_t kDecoyMark = 0xDC;

// `count` records; record i holds i's low byte in byte 0 and `mark` in byte 1.
std::vector<RecordBytes> stampedRecords(int count, std::uint8_t mark);
// A whole archive of such records.
std::vector<std::uint8_t> stampedArchive(int count, std::uint8_t mark);

// An image of the game (game code = its prefix + "E"): three overlays, a few other files,
// the decoys the game's images hold (Diamond and Pearl each other's folder, Platinum
// poketool/personal/personal.narc, HeartGold/SoulSilver pbr/personal.narc, all of 501
// members, before the real file), then the species archive of `members` members (0: the
// game's count), which is not the first file of its directory.
NdsImageBuilder gameImage(const Game& game, int members = 0);
// The same image around this species archive.
NdsImageBuilder gameImage(const Game& game, std::vector<std::uint8_t> speciesArchive);

// The same image under another game code (the header's CRC made to match): Diamond's image
// as Pearl's, say, whose unused copy of Diamond's species file then lies where Diamond's own
// did, with the same bytes, as on the real cartridges.
std::vector<std::uint8_t> withGameCode(std::vector<std::uint8_t> image, const char* code);

// `image` after a file of it grew the way the editor grows one: its new bytes written at the
// first 0x200 boundary past the end of every file (the image grows when there is no room), its
// allocation entry pointing there, and the header's used size (0x80) and CRC updated. The old
// bytes stay where they were.
std::vector<std::uint8_t> withFileMoved(std::vector<std::uint8_t> image, int fileId,
                                        const std::vector<std::uint8_t>& grown);

} // namespace morvane::test
