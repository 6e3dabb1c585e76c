// The level-up moves on the command line: `show` prints a species' list, `set … 'moves=…'`,
// `'moves+=…'` and `'moves-=…'` edit it, `--where learns=MOVE` selects by it (the export's
// JSON and CSV of them are LevelUpJson.h).
#pragma once

#include "CommandLine.h"
#include "LevelUpJson.h"
#include "SpeciesSource.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

// A set operand that edits the list: "moves=LIST", "moves+=ENTRIES", "moves-=MOVE"; nothing for
// any other operand.
struct LevelUpOperand
{
    std::string op; // "=", "+=", "-="
    std::string text;
};
std::optional<LevelUpOperand> levelUpOperand(std::string_view operand);

// The move of a --where "learns=MOVE" (ASCII case ignored); nothing for another key. Throws
// Refusal for a move the game does not have.
std::optional<int> learnsFilter(std::string_view where, const Game& game);

// The image's level-up file; Refusal saying why there is none, ending with `nothing`.
LevelUpFile levelUpFileOf(const SpeciesSource& source, const char* nothing);

// What `show` prints after the species: "Level-up moves (14 of 20): 1 Tackle, …" and a line
// for each warning.
std::string levelUpShowText(const LevelUpFile& file, int record, const Game& game);

// Saves the lists into the file that holds them (the image, or the level-up file beside a lone
// species file), after the backups asked for of that file; says on stderr when the file moved.
void saveLevelUp(const CommandLine& line, CliStreams& io, SpeciesSource& source, LevelUpFile& file,
                 const std::map<int, std::vector<LevelUpEntry>>& lists);

// `set` of level-up operands on the selected list positions (those passing every learns
// filter): each list edited in turn, then all saved at once (unless --dry-run), after the
// backups asked for. Prints each changed list; says on stderr when the file moved.
int levelUpSet(const CommandLine& line, CliStreams& io, SpeciesSource& source,
               const std::vector<int>& positions, const std::vector<LevelUpOperand>& operands);

// What `check` says of the level-up lists (the image's, or the file beside a lone species
// file): a line for each warning of each record ("level-up moves of SQUIRTLE (record 7): …"),
// or why they cannot be read; nothing for a file without them.
std::vector<std::string> levelUpCheck(const SpeciesSource& source);

// The positions whose lists hold every one of `moves`.
std::vector<int> learning(const LevelUpFile& file, const Game& game,
                          const std::vector<int>& positions, const std::vector<int>& moves);

} // namespace morvane::cli
