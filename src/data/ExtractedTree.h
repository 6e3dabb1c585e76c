// A game's file tree as another DS tool extracted it from the image: the species file at its
// game path under the tree's root, the companions at theirs, and often the image's header as
// header.bin. A lone species file whose path ends in a game's species path is taken as part of
// such a tree; the folder itself can be opened too. The companions come only from the game's own
// paths, never from a file's name alone.
#pragma once

#include "Checked.h"
#include "CompanionFiles.h"
#include "Games.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane {

struct ExtractedTree
{
    std::string root;               // the folder the game's paths start from
    std::vector<GameId> candidates; // the tree's game, or the games to choose between
    bool fromHeader = false;        // the game was read from the tree's header.bin
    std::string file;               // the species file opened; empty when the folder was
};

// The tree a lone file lies in, when its path ends in a game's species path ("…/poketool/
// personal/pl_personal.narc", "…/a/0/0/2"); nothing otherwise. The tree's game comes from its
// header.bin (the game code at 0x0C) when it has one, else from the most specific species path
// it holds: Platinum's pl_personal.narc, HeartGold/SoulSilver's a/0/0/2 (either of the two), or
// the Diamond and Pearl folders (either). A file that is not the species file of any of the
// tree's games (Diamond's inside a Platinum tree) is refused, naming the file the game reads.
std::optional<Checked<ExtractedTree>> findExtractedTree(const std::string& speciesFile);
// The folder itself as a tree's root; refused when it holds no game's species file.
Checked<ExtractedTree> openExtractedFolder(const std::string& folder);

// The species file of the tree taken as this game (one of its candidates): the file opened, or
// the game's species path under the root. Refused when the file opened is not this game's
// species file, or the folder has none.
Checked<std::string> treeSpeciesFile(const ExtractedTree& tree, const Game& game);

// The companions of the game at its paths under the root: each a file of its own, located by
// its identity and archive header without reading its members. A missing one is unavailable.
Companions locateTreeCompanions(const std::string& root, const Game& game);

// What the tree gave, for the user: "with evolutions, level-up moves and text from data/";
// "without evolutions, level-up moves or text (none found in data/)".
std::string describeTreeCompanions(const Companions& companions, const std::string& root);

} // namespace morvane
