// The level-up lists in the export's JSON and CSV ("levelUpMoves"), and the lists an import
// gives, checked against the source's level-up file.
#pragma once

#include "ImportInput.h"
#include "LevelUpSave.h"
#include "RecordJson.h"
#include "SpeciesSource.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

// The export's key and CSV column of the lists.
inline constexpr std::string_view kLevelUpKey = "levelUpMoves";

// [[1, {"index": 33, "text": "Tackle"}], …]
Json levelUpJson(std::span<const LevelUpEntry> entries, const Game& game);
// The entries of that JSON (each move by its index, its text, or both agreeing), or of the
// CSV's text form; refused with the reason.
Checked<std::vector<LevelUpEntry>> levelUpFromJson(const Json& value, const Game& game);

// The level-up lists an import's entries give, against the source's level-up file: those that
// differ from the file's (species record → entries), each with its line ("Bulbasaur: moves: … →
// …"). A list equal to the file's, as an export gives it back, is left out. Throws Refusal
// listing every list refused (not a list, a move the game does not have, more than 20 moves).
// A source without a level-up file (a lone species file) takes none: the note says so.
struct LevelUpImportPlan
{
    std::optional<LevelUpFile> file; // read when the input gives lists and the source has it
    std::map<int, std::vector<LevelUpEntry>> lists;
    std::vector<std::string> lines;
    std::vector<int> positions; // the list position that names each changed list
    std::string note;           // for stderr: why the lists given were not entered
};
LevelUpImportPlan plannedImportLevelUp(const SpeciesSource& source, const ImportEdits& edits);
// The lists of that plan against these lists (`listOf(record)`, records 0 to memberCount - 1:
// a window's, its edits not saved yet included), added to `plan`. Throws Refusal as above.
void plannedLevelUpLists(LevelUpImportPlan& plan, const std::function<LevelUpList(int)>& listOf,
                         int memberCount, const Game& game, const ImportEdits& edits);

} // namespace morvane::cli
