/*
 * Turns the words of the command line about level-up moves into reads and edits of the level-up
 * file. An operand or filter is first recognised by its key and then parsed against the game's
 * move list. Editing runs in stages: parse the operands, read the file, edit copies of the lists
 * in memory, print the differences, and only then back up and save. A parse or edit failure
 * becomes a Refusal, while the check returns an unreadable file as a line of text.
 */
#include "LevelUpCommands.h"

#include "AsciiCase.h"
#include "CliErrors.h"
#include "CommandBackup.h"
#include "CompanionFiles.h"
#include "LevelUpText.h"
#include "SpeciesSelection.h"

#include <ostream>

namespace morvane::cli {

std::optional<LevelUpOperand> levelUpOperand(std::string_view operand)
{
    // The whole key with its operator is compared, so the order of the three does not matter:
    // "moves+=5 Growl" differs from "moves-=" and "moves=" at the sixth character, and gives op
    // "+=" with text "5 Growl".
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
    // The key has matched by now, so a bad move is an error and not just another filter.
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
    // The warnings come from the same function as in levelUpCheck, so `show` and `check` word them
    // alike.
    for (const LevelUpWarning& warning : levelUpWarnings(list, game.moves)) {
        text += "  warning: " + warning.text + "\n";
    }
    return text;
}

std::vector<std::string> levelUpCheck(const SpeciesSource& source)
{
    const Game* const game = source.listsGame();
    // Where the file is, or why there is none, the companions' own lines say.
    if (game == nullptr || source.companions.find(CompanionKind::LevelUpMoves) == nullptr) {
        return {};
    }
    const Checked<LevelUpFile> file = readLevelUpFile(source);
    // An unreadable file is a finding to report here, so it becomes a line and not a Refusal as in
    // levelUpFileOf.
    if (!file) {
        return {"level-up moves: " + file.reason()};
    }
    // Each record once, by the first name the list gives it (the form records have none).
    std::vector<std::string_view> names(static_cast<std::size_t>(file->memberCount()));
    for (const SpeciesListEntry& entry : game->species) {
        // An entry may point outside this file's records, so the index is checked before use; a
        // record that already has a name keeps it.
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
        const int record = recordOf(position, game);
        // A record past the end of the file has no list to search, so its position is dropped even
        // when `moves` is empty; with no moves, every other position is kept.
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
    std::map<int, std::string> names; // each record by the first entry that selected it
    for (const int position : positions) {
        const int record = recordOf(position, game);
        if (record >= file.memberCount() || names.count(record) != 0) {
            continue;
        }
        const std::string name = nameOf(position, game);
        names.emplace(record, name);
        std::vector<LevelUpEntry> entries = file.list(record).entries;
        // The edits chain: each works on the result of the one before, so their order on the
        // command line counts. edits[i] was parsed from operands[i], which lets the message quote
        // the operand that failed.
        for (std::size_t i = 0; i < edits.size(); ++i) {
            Checked<std::vector<LevelUpEntry>> after =
                applyLevelUpEdit(entries, edits[i], game.moves);
            if (!after) {
                throw Refusal(name + ", moves" + operands[i].op + operands[i].text + ": " +
                              after.reason() + ". Nothing was written.");
            }
            entries = std::move(after).take();
        }
        // Compared with the list in the file, so edits that cancel out are neither printed nor
        // saved.
        if (entries != file.list(record).entries) {
            lists[record] = std::move(entries);
        }
    }
    // `file` still holds the old lists here, so this has to come before the save to show old and
    // new side by side. The lines follow the record numbers, the order of the map, not the order
    // of selection.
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
    // An empty path means that the lists are inside the source file itself. The backup has to be
    // taken before the save changes that file.
    const std::string written = file.path.empty() ? source.path : file.path;
    backUp(written, backupRequest(line, io.err));
    const LevelUpSaved saved = saveLevelUpLists(source, file, lists);
    if (saved.moved) {
        io.err << "morvane-cli: " << written << ": " << levelUpMovedNote(source) << "\n";
    }
}

} // namespace morvane::cli
