// Test helper: the file tree another DS tool extracts from each game's image, written under a
// folder: the species file and its decoys as gameImage() lays them out, the evolution, level-up
// and text files at the game's paths (Platinum's decoy msgdata/msg.narc among them), and the
// image's header as header.bin when asked.
#pragma once

#include "Games.h"

#include <filesystem>

namespace morvane::test {

struct TreeOptions
{
    bool header = true;     // write header.bin (the game code at 0x0C)
    bool companions = true; // write the evolution, level-up and text files
};

// Writes the game's tree under `root` (made when missing). Throws std::runtime_error when a
// file cannot be written.
void writeExtractedTree(const Game& game, const std::filesystem::path& root,
                        TreeOptions options = {});

} // namespace morvane::test
