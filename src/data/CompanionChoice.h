// A companion file named by the user (a command's --evolutions, --moves or --text, the window's
// Open Companion Files…) or found in an extracted tree: a file of its own holding the archive.
#pragma once

#include "Checked.h"
#include "CompanionFiles.h"

#include <string>

namespace morvane {

// The whole file as the companion of this kind, located by its identity and archive header
// without reading its members; `where` is what the user is told. Throws FileAccessError when
// the file cannot be opened.
CompanionFile companionFileAt(const std::string& path, CompanionKind kind, std::string where);

// The file chosen as the game's companion of this kind, checked by what it holds and by its
// member count against the game (readCompanion): an evolution file given as the level-up moves,
// or another game's, is refused with the reason. Throws FileAccessError when it cannot be read.
Checked<CompanionFile> chooseCompanionFile(const std::string& path, CompanionKind kind,
                                           const Game& game);

} // namespace morvane
