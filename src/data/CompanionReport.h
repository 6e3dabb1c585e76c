// What `check` and the window's status bar say about the files beside the species file: for
// each kind, where it was found and whether it reads as the game's, or why there is none.
#pragma once

#include <string>
#include <vector>

namespace morvane {

struct SpeciesSource;

enum class CompanionCheck
{
    Read,   // each located file read and checked (what `check` says)
    Located // only where each is, as located: nothing is read
};

// One line per kind, e.g. "evolutions: poketool/personal/evo.narc in the image, 501 members,
// sound", "level-up moves: a/0/3/3 in the image, not usable: This is an evolution file, not a
// level-up move file.", "text: none (The image has no msgdata/msg.narc. …)". With Read, each
// located file is read and checked, and one that cannot be read says so in its line.
std::vector<std::string> companionReport(const SpeciesSource& source,
                                         CompanionCheck check = CompanionCheck::Read);

} // namespace morvane
