/*
 * Turns level-up lists into the export's JSON, reads them back from JSON or text, and works out
 * which of an import's lists change something. plannedImportLevelUp reads the source's file and
 * hands a lookup of its lists to plannedLevelUpLists, which does the comparing and can be given
 * another lookup instead. A given value is first compared with the exported form of the present
 * list and goes through levelUpFromJson only when it differs. Refusals are gathered over the
 * species and thrown together at the end.
 */
#include "LevelUpJson.h"

#include "CliErrors.h"
#include "LevelUpText.h"
#include "SpeciesSelection.h"

namespace morvane::cli {

Json levelUpJson(std::span<const LevelUpEntry> entries, const Game& game)
{
    Json list = Json::array();
    for (const LevelUpEntry& entry : entries) {
        list.push_back(
            Json::array({entry.level, Json{{"index", entry.move},
                                           {"text", formatLevelUpMove(entry.move, game.moves)}}}));
    }
    return list;
}

// Stops at the first fault and returns its reason, so the result is a whole list or none of it.
Checked<std::vector<LevelUpEntry>> levelUpFromJson(const Json& value, const Game& game)
{
    using Result = Checked<std::vector<LevelUpEntry>>;
    if (value.is_string()) {
        return parseLevelUp(value.get<std::string>(), game.moves);
    }
    if (!value.is_array()) {
        return Result::refused("the level-up moves are a list of [level, move] pairs");
    }
    if (value.size() > static_cast<std::size_t>(kLevelUpLimit)) {
        return Result::refused("a level-up list holds at most 20 moves; this one has " +
                               std::to_string(value.size()));
    }
    std::vector<LevelUpEntry> entries;
    for (const Json& pair : value) {
        // Each earlier pair was appended or ended the function, so the size plus one is this
        // pair's number, counted from 1.
        const std::string where = "entry " + std::to_string(entries.size() + 1) + ": ";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer()) {
            return Result::refused(where + "each entry is [level, move]");
        }
        // Kept in 64 bits until the range is checked: narrowed first, 4294967301 would pass as
        // level 5.
        const auto level = pair[0].get<std::int64_t>();
        if (level < 1 || level > kLastLevelUpLevel) {
            return Result::refused(where + "a level is 1-100");
        }
        const Json& move = pair[1];
        std::optional<int> index;
        std::optional<int> named;
        // is_number() also lets a fraction through to the check below, so 33.5 is refused as a bad
        // index and not as a move of the wrong shape.
        const Json* indexValue = move.is_object() && move.contains("index") ? &move["index"]
                                 : move.is_number()                         ? &move
                                                                            : nullptr;
        if (indexValue != nullptr) {
            if (!indexValue->is_number_integer() || indexValue->get<std::int64_t>() < 1 ||
                indexValue->get<std::int64_t>() > kLastLevelUpMove) {
                return Result::refused(where + "a move index is 1-467");
            }
            index = static_cast<int>(indexValue->get<std::int64_t>());
        }
        const Json* textValue = move.is_object() && move.contains("text") ? &move["text"]
                                : move.is_string()                        ? &move
                                                                          : nullptr;
        if (textValue != nullptr) {
            if (!textValue->is_string()) {
                return Result::refused(where + "a move's text is a string");
            }
            const Checked<int> found = parseLevelUpMove(textValue->get<std::string>(), game.moves);
            if (!found) {
                return Result::refused(where + found.reason());
            }
            named = *found;
        }
        // Reached by an object with neither key, and by null, a boolean or an array in the move's
        // place.
        if (!index && !named) {
            return Result::refused(where + "a move is {\"index\": N, \"text\": NAME}");
        }
        // textValue is not null here, because `named` is set only after a text was found.
        if (index && named && *index != *named) {
            return Result::refused(where + "move " + std::to_string(*index) + " is not " +
                                   textValue->get<std::string>());
        }
        entries.push_back({static_cast<int>(level), index ? *index : *named});
    }
    return entries;
}

LevelUpImportPlan plannedImportLevelUp(const SpeciesSource& source, const ImportEdits& edits)
{
    LevelUpImportPlan plan;
    // Without lists in the input the level-up file is not even read, so a source that lacks one
    // gets no note.
    if (edits.levelUp.empty()) {
        return plan;
    }
    Checked<LevelUpFile> read = readLevelUpFile(source);
    if (!read) {
        plan.note = "the input's level-up moves were not imported: " + read.reason();
        return plan;
    }
    // The file is moved into the plan first, and the lookup below refers to it there; plan.file
    // must not be replaced while the lists are compared.
    const LevelUpFile& file = plan.file.emplace(std::move(read).take());
    plannedLevelUpLists(
        plan, [&file](int record) { return file.list(record); }, file.memberCount(),
        *source.listsGame(), edits);
    return plan;
}

void plannedLevelUpLists(LevelUpImportPlan& plan, const std::function<LevelUpList(int)>& listOf,
                         int memberCount, const Game& game, const ImportEdits& edits)
{
    // Lists equal to the present ones are kept here too: if one name gives the present list and
    // another name of the same record gives a different one, the second is still refused.
    std::map<int, std::vector<LevelUpEntry>> wanted; // every list given, by record
    std::string refused;
    const auto refuse = [&](int position, const std::string& why) {
        refused += (refused.empty() ? "" : "; ") + nameOf(position, game) + ": " +
                   std::string(kLevelUpKey) + ": " + why;
    };
    for (const auto& [position, given] : edits.levelUp) {
        const int record = recordOf(position, game);
        // null, "" and [] ask for no moves, which a record outside the file already satisfies, so
        // only a list with moves is refused there.
        const bool none = given.is_null() || (given.is_string() && given.empty()) ||
                          (given.is_array() && given.empty());
        if (record >= memberCount) {
            if (!none) {
                refuse(position, "the level-up file holds no list for this species");
            }
            continue;
        }
        const std::vector<LevelUpEntry> now = listOf(record).entries;
        // The file's list as the export writes it is taken as it is, even one the rules below
        // would refuse (a move past the games' last, more than 20 moves): it is no change.
        const bool asRead = given == levelUpJson(now, game) ||
                            (given.is_string() &&
                             given.get_ref<const std::string&>() == formatLevelUp(now, game.moves));
        // null becomes an empty list, so it takes away the moves a species has now.
        Checked<std::vector<LevelUpEntry>> entries =
            asRead || given.is_null()
                ? Checked<std::vector<LevelUpEntry>>(asRead ? now : std::vector<LevelUpEntry>{})
                : levelUpFromJson(given, game);
        if (!entries) {
            refuse(position, entries.reason());
            continue;
        }
        // Two entries of one record (a species under two names) must agree.
        const auto [at, first] = wanted.try_emplace(record, *entries);
        if (!first && at->second != *entries) {
            refuse(position, "another entry of the same species record gives it otherwise");
            continue;
        }
        // A second, agreeing entry of a record adds nothing, so each change gets one line. Lines
        // and positions are appended together and stay in step, while `lists` is ordered by
        // record.
        if (first && *entries != now) {
            plan.lines.push_back(nameOf(position, game) +
                                 ": moves: " + formatLevelUp(now, game.moves) + " \u2192 " +
                                 formatLevelUp(*entries, game.moves));
            plan.lists[record] = std::move(entries).take();
            plan.positions.push_back(position);
        }
    }
    // By now `plan` may already hold the accepted changes of other species, so a caller that
    // catches the Refusal must not use it.
    if (!refused.empty()) {
        refuseImportedValues(std::move(refused));
    }
}

} // namespace morvane::cli
