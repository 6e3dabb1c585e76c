// Where a command finds the species records: FILE resolved by its content (a lone species file
// or a cartridge image), with --game and --force as the command line gives them.
#pragma once

#include "CommandLine.h"
#include "SpeciesSource.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane::cli {

// The game --game names, if it was given.
std::optional<GameId> requestedGame(const CommandLine& line);

// The source of `file`. Throws Refusal ending in `nothing` (what did not happen) for an image
// that is damaged or of another game, a --game that contradicts the file, a lone file of 508
// records without --game (the message names the option), and a lone file that is not a game's
// species archive unless --force is given: that one is then taken at the Diamond/Pearl
// positions and `forced` (what --force does instead) ends the refusal. The source has the
// game's own names (withGameNames).
SpeciesSource openSource(const CommandLine& line, const std::string& file, const char* nothing,
                         const char* forced);

// Takes the companion files the command line names (--evolutions, --moves, --text) into the
// source, each checked by its content and member count against the source's game. Throws
// Refusal for a file that is not the game's companion of that kind, UsageError for --text with
// an image (it holds its own text), FileAccessError when a file cannot be read.
void withCompanionFiles(const CommandLine& line, SpeciesSource& source);

// Takes the names of the image's own text (or of the message archive --text gives for a lone
// file) into the source, unless --names builtin. Throws FileAccessError when that file cannot
// be read.
void withGameNames(const CommandLine& line, SpeciesSource& source);
// Where the source's names come from, one line per list, for `check`.
std::vector<std::string> namesReport(const CommandLine& line, const SpeciesSource& source);

// The game whose lists a command without FILE uses: --game, else Diamond.
const Game& listGame(const CommandLine& line);

} // namespace morvane::cli
