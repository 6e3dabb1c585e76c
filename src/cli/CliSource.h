// Where a command finds the species records: FILE resolved by its content (a lone species file
// or a cartridge image), with --game and --force as the command line gives them.
#pragma once

#include "CommandLine.h"
#include "SpeciesSource.h"

#include <optional>
#include <string>

namespace morvane::cli {

// The game --game names, if it was given.
std::optional<GameId> requestedGame(const CommandLine& line);

// The source of `file`. Throws Refusal ending in `nothing` (what did not happen) for an image
// that is damaged or of another game, a --game that contradicts the file, a lone file of 508
// records without --game (the message names the option), and a lone file that is not a game's
// species archive unless --force is given: that one is then taken at the Diamond/Pearl
// positions and `forced` (what --force does instead) ends the refusal.
SpeciesSource openSource(const CommandLine& line, const std::string& file, const char* nothing,
                         const char* forced);

// The game whose lists a command without FILE uses: --game, else Diamond.
const Game& listGame(const CommandLine& line);

// The text of an entry's "game": the game's name, or its family's when a lone archive does not
// tell the two games of a family apart ("Diamond/Pearl").
std::string gameLabel(const SpeciesSource& source);

} // namespace morvane::cli
