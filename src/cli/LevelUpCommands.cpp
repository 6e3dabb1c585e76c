#include "LevelUpCommands.h"

#include "AsciiCase.h"
#include "Backup.h"
#include "CliErrors.h"
#include "CompanionFiles.h"
#include "LevelUpText.h"
#include "SpeciesSelection.h"

#include <ostream>

namespace morvane::cli {
namespace {

int recordAt(const Game& game, int position)
{
    return game.species[static_cast<std::size_t>(position)].record;
}

} // namespace

std::optional<LevelUpOperand> levelUpOperand(std::string_view operand)
{
    for (const std::string_view op : {"+=", "-=", "="}) {
        std::string key = "moves";
        key += op;
        if (operand.size() >= key.size() &&
            equalIgnoringAsciiCase(operand.substr(0, key.size()), key)) {
            return LevelUpOperand{std::string(op), std::string(operand.substr(key.size()))};
        }
    }
    return std::nullopt;
}

std::optional<int> learnsFilter(std::string_view where, const Game& game)
{
    constexpr std::string_view key = "learns=";
    if (where.size() < key.size() || !equalIgnoringAsciiCase(where.substr(0, key.size()), key)) {
        return std::nullopt;
    }
    const Checked<int> move = parseLevelUpMove(where.substr(key.size()), game.moves);
    if (!move) {
        std::string why = "--where ";
        why += where;
        throw Refusal(why + ": " + move.reason());
    }
    return *move;
}

LevelUpFile levelUpFileOf(const SpeciesSource& source, const char* nothing)
{
    Checked<LevelUpFile> file = readLevelUpFile(source);
    if (!file) {
        throw Refusal("no level-up moves: " + file.reason() + ". " + nothing);
    }
    return std::move(file).take();
}

std::string levelUpShowText(const LevelUpFile& file, int record, const Game& game)
{
    const LevelUpList list = file.list(record);
    std::string text = "Level-up moves (" + std::to_string(list.entries.size()) + " of " +
                       std::to_string(kLevelUpLimit) +
                       "): " + formatLevelUp(list.entries, game.moves) + "\n";
    for (const LevelUpWarning& warning : levelUpWarnings(list, game.moves)) {
        text += "  warning: " + warning.text + "\n";
    }
    return text;
}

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
        const std::string where = "entry " + std::to_string(entries.size() + 1) + ": ";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer()) {
            return Result::refused(where + "each entry is [level, move]");
        }
        const auto level = pair[0].get<std::int64_t>();
        if (level < 1 || level > kLastLevelUpLevel) {
            return Result::refused(where + "a level is 1-100");
        }
        const Json& move = pair[1];
        std::optional<int> index;
        std::optional<int> named;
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
        if (!index && !named) {
            return Result::refused(where + "a move is {\"index\": N, \"text\": NAME}");
        }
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
    if (edits.levelUp.empty()) {
        return plan;
    }
    Checked<LevelUpFile> read = readLevelUpFile(source);
    if (!read) {
        plan.note = "the input's level-up moves were not imported: " + read.reason();
        return plan;
    }
    const LevelUpFile& file = plan.file.emplace(std::move(read).take());
    const Game& game = *source.listsGame();
    std::map<int, std::vector<LevelUpEntry>> wanted; // every list given, by record
    std::string refused;
    const auto refuse = [&](int position, const std::string& why) {
        refused += (refused.empty() ? "" : "; ") + nameOf(position, game) + ": " +
                   std::string(kLevelUpKey) + ": " + why;
    };
    for (const auto& [position, given] : edits.levelUp) {
        const int record = recordAt(game, position);
        const bool none = given.is_null() || (given.is_string() && given.empty()) ||
                          (given.is_array() && given.empty());
        if (record >= file.memberCount()) {
            if (!none) {
                refuse(position, "the level-up file holds no list for this species");
            }
            continue;
        }
        const std::vector<LevelUpEntry> now = file.list(record).entries;
        // The file's list as the export writes it is taken as it is, even one the rules below
        // would refuse (a move past the games' last, more than 20 moves): it is no change.
        const bool asRead = given == levelUpJson(now, game) ||
                            (given.is_string() &&
                             given.get_ref<const std::string&>() == formatLevelUp(now, game.moves));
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
        if (first && *entries != now) {
            plan.lines.push_back(nameOf(position, game) +
                                 ": moves: " + formatLevelUp(now, game.moves) + " \u2192 " +
                                 formatLevelUp(*entries, game.moves));
            plan.lists[record] = std::move(entries).take();
            plan.positions.push_back(position);
        }
    }
    if (!refused.empty()) {
        if (refused.back() == '.') {
            refused.pop_back();
        }
        throw Refusal(refused + ". Nothing was written.");
    }
    return plan;
}

std::vector<std::string> levelUpCheck(const SpeciesSource& source)
{
    const Game* const game = source.listsGame();
    // Where the file is, or why there is none, the companions' own lines say.
    if (game == nullptr || source.companions.find(CompanionKind::LevelUpMoves) == nullptr) {
        return {};
    }
    const Checked<LevelUpFile> file = readLevelUpFile(source);
    if (!file) {
        return {"level-up moves: " + file.reason()};
    }
    // Each record once, by the first name the list gives it (the form records have none).
    std::vector<std::string_view> names(static_cast<std::size_t>(file->memberCount()));
    for (const SpeciesListEntry& entry : game->species) {
        if (entry.record >= 0 && entry.record < file->memberCount() &&
            names[static_cast<std::size_t>(entry.record)].empty()) {
            names[static_cast<std::size_t>(entry.record)] = entry.name;
        }
    }
    std::vector<std::string> lines;
    for (int record = 0; record < file->memberCount(); ++record) {
        const std::string_view name = names[static_cast<std::size_t>(record)];
        const std::string who =
            "level-up moves of " +
            (name.empty() ? std::string("record ") + std::to_string(record)
                          : std::string(name) + " (record " + std::to_string(record) + ")");
        for (const LevelUpWarning& warning : levelUpWarnings(file->list(record), game->moves)) {
            lines.push_back(who + ": " + warning.text);
        }
    }
    return lines;
}

std::vector<int> learning(const LevelUpFile& file, const Game& game,
                          const std::vector<int>& positions, const std::vector<int>& moves)
{
    std::vector<int> kept;
    for (const int position : positions) {
        const int record = recordAt(game, position);
        if (record >= file.memberCount()) {
            continue;
        }
        const LevelUpList list = file.list(record);
        bool all = true;
        for (const int move : moves) {
            all = all && learnsMove(list.entries, move);
        }
        if (all) {
            kept.push_back(position);
        }
    }
    return kept;
}

int levelUpSet(const CommandLine& line, CliStreams& io, SpeciesSource& source,
               const std::vector<int>& positions, const std::vector<LevelUpOperand>& operands)
{
    const Game& game = *source.listsGame();
    std::vector<LevelUpEdit> edits;
    for (const LevelUpOperand& operand : operands) {
        const Checked<LevelUpEdit> edit = parseLevelUpEdit(operand.op, operand.text, game.moves);
        if (!edit) {
            throw Refusal("moves" + operand.op + operand.text + ": " + edit.reason() +
                          ". Nothing was written.");
        }
        edits.push_back(*edit);
    }
    LevelUpFile file = levelUpFileOf(source, "Nothing was written.");
    // Every list is edited before the first write: a refusal anywhere writes nothing.
    std::map<int, std::vector<LevelUpEntry>> lists;
    std::map<int, std::string_view> names; // each record by the first entry that selected it
    for (const int position : positions) {
        const int record = recordAt(game, position);
        if (record >= file.memberCount() || names.count(record) != 0) {
            continue;
        }
        const std::string_view name = game.species[static_cast<std::size_t>(position)].name;
        names.emplace(record, name);
        std::vector<LevelUpEntry> entries = file.list(record).entries;
        for (std::size_t i = 0; i < edits.size(); ++i) {
            Checked<std::vector<LevelUpEntry>> after =
                applyLevelUpEdit(entries, edits[i], game.moves);
            if (!after) {
                throw Refusal(std::string(name) + ", moves" + operands[i].op + operands[i].text +
                              ": " + after.reason() + ". Nothing was written.");
            }
            entries = std::move(after).take();
        }
        if (entries != file.list(record).entries) {
            lists[record] = std::move(entries);
        }
    }
    for (const auto& [record, entries] : lists) {
        io.out << names.at(record)
               << ": moves: " << formatLevelUp(file.list(record).entries, game.moves) << " \u2192 "
               << formatLevelUp(entries, game.moves) << "\n";
    }
    if (lists.empty() || line.dryRun) {
        return 0;
    }
    saveLevelUp(line, io, source, file, lists);
    return 0;
}

void saveLevelUp(const CommandLine& line, CliStreams& io, SpeciesSource& source, LevelUpFile& file,
                 const std::map<int, std::vector<LevelUpEntry>>& lists)
{
    const std::string written = file.path.empty() ? source.path : file.path;
    backUp(written, backupRequest(line, io.err));
    const LevelUpSaved saved = saveLevelUpLists(source, file, lists);
    if (saved.moved) {
        io.err << "morvane-cli: " << written << ": " << levelUpMovedNote(source) << "\n";
    }
}

} // namespace morvane::cli
