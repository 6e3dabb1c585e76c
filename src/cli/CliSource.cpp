/*
 * Opens the file a command works on and prepares it in a fixed order: resolve it, settle which
 * game it is, attach the companion files given as options, then read the names. Names come last
 * because they are read from the source as the companions left it. Input that cannot be used ends
 * in a Refusal, and a wrong combination of options in a UsageError.
 */
#include "CliSource.h"

#include "CliErrors.h"
#include "CompanionChoice.h"
#include "GameNames.h"

namespace morvane::cli {

std::optional<GameId> requestedGame(const CommandLine& line)
{
    // An empty result means no --game was given; an unknown value throws instead.
    if (!line.game) {
        return std::nullopt;
    }
    const Game* const game = gameForOption(*line.game);
    if (game == nullptr) { // the parser refuses it first; kept for callers that build lines
        throw UsageError("--game does not know \"" + *line.game + "\"");
    }
    return game->id;
}

// `nothing` and `forced` are sentences added to the reason of a refusal: `forced` where --force
// would let the command go on, `nothing` where it would not help.
SpeciesSource openSource(const CommandLine& line, const std::string& file, const char* nothing,
                         const char* forced)
{
    const SourceResolution found = resolveSource(file, requestedGame(line));
    using Status = SourceResolution::Status;
    if (found.status == Status::Refused) {
        throw Refusal(found.reason + " " + nothing);
    }
    if (found.status == Status::Questionable) {
        if (!line.force) {
            throw Refusal(found.reason + " " + forced);
        }
        // A forced source is returned as resolved: the steps below, companions and names included,
        // do not run for it.
        return *found.source;
    }
    const SpeciesSource& source = *found.source;
    if (source.needsGameChoice()) {
        std::string options;
        for (const GameId id : source.candidates) {
            // Two candidates read "--game a, --game b", ready to be typed.
            options += (options.empty() ? "" : ", ") + std::string("--game ") +
                       std::string(game(id).option);
        }
        throw Refusal("This is a " + source.describe() +
                      "; the file alone does not tell which game it belongs to, and their lists "
                      "differ: give " +
                      options + ". " + nothing);
    }
    // Works on a copy, because the two calls below change the source they are given.
    SpeciesSource named = source;
    withCompanionFiles(line, named);
    withGameNames(line, named);
    return named;
}

void withCompanionFiles(const CommandLine& line, SpeciesSource& source)
{
    if (line.text && source.kind == SourceKind::CartridgeImage) {
        throw UsageError("--text is for a lone species file; an image holds its own text");
    }
    const Game* const game = source.listsGame();
    if (game == nullptr) {
        return; // the game is chosen first; openSource says so
    }
    const struct
    {
        CompanionKind kind;
        const char* option;
        const std::optional<std::string>& file;
    } given[] = {{CompanionKind::Evolutions, "--evolutions", line.evolutions},
                 {CompanionKind::LevelUpMoves, "--moves", line.moves},
                 {CompanionKind::Text, "--text", line.text}};
    for (const auto& g : given) {
        if (!g.file) {
            continue;
        }
        // The file is judged against the game of the source, which is why the game must be known
        // by now.
        const Checked<CompanionFile> chosen = chooseCompanionFile(*g.file, g.kind, *game);
        if (!chosen) {
            throw Refusal(std::string(g.option) + " " + *g.file + ": " + chosen.reason() +
                          " Nothing was read or written.");
        }
        // Replaces the whole state of this kind, so whatever the source had located itself gives
        // way to the file from the option.
        source.companions.state(g.kind) = {*chosen, {}};
    }
}

void withGameNames(const CommandLine& line, SpeciesSource& source)
{
    // Leaving out --names means "game"; with another value the source's names stay untouched.
    if (line.names.value_or("game") != "game") {
        return;
    }
    source.names = readGameNames(source);
}

// Describes the outcome of withGameNames, so it must run after it. Null names mean none were read,
// and the kind of source then selects the explanation.
std::vector<std::string> namesReport(const CommandLine& line, const SpeciesSource& source)
{
    if (line.names.value_or("game") != "game") {
        return {"names: built-in (--names builtin)"};
    }
    if (source.names != nullptr) {
        return source.names->report();
    }
    if (source.kind == SourceKind::CartridgeImage) {
        const Game* const game = source.game();
        return {"names: built-in (the image has no message archive at " +
                std::string(game != nullptr ? game->textPath : "the game's path") + ")"};
    }
    return {"names: built-in (a lone species file; --text gives its message archive)"};
}

// Picks a game from the options alone, with no file opened.
const Game& listGame(const CommandLine& line)
{
    const std::optional<GameId> asked = requestedGame(line);
    return asked ? game(*asked) : defaultGame();
}

} // namespace morvane::cli
