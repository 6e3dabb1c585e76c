// The list of game descriptions and the look-ups over it. The descriptions are in games/.
#include "Games.h"

#include "AsciiCase.h"
#include "NameFold.h"
#include "games/GameDescriptions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <stdexcept>
#include <string>

namespace morvane {
namespace {

// Keeps every description at the index equal to its id, which is what lets game() index the vector
// directly. The vector may grow only until the first look-up. After that, callers hold spans,
// references and pointers into it, and a reallocation would leave them dangling.
struct Registry
{
    std::vector<Game> games = numbered(games::builtInGames());
    // Set by every look-up, which may come from any thread.
    std::atomic<bool> used = false;

    // Overwrites whatever ids the descriptions arrive with by their positions, so the order of
    // builtInGames() must follow the order of the GameId names.
    static std::vector<Game> numbered(std::vector<Game> games)
    {
        for (std::size_t i = 0; i < games.size(); ++i) {
            games[i].id = static_cast<GameId>(i);
        }
        return games;
    }
};

Registry& registry()
{
    // Built on the first call, and the language makes that initialisation run once even when
    // several threads arrive together.
    static Registry instance;
    return instance;
}

} // namespace

std::span<const Game> allGames()
{
    Registry& r = registry();
    // Set before the span is handed out: from here on addGame() refuses, so the storage behind the
    // span stays put.
    r.used = true;
    return r.games;
}

const Game& game(GameId id)
{
    const auto games = allGames();
    const auto index = static_cast<std::size_t>(id);
    if (static_cast<int>(id) < 0 || index >= games.size()) {
        throw std::out_of_range("no game " + std::to_string(static_cast<int>(id)));
    }
    return games[index];
}

const Game& defaultGame()
{
    return allGames().front();
}

// Gives an empty list for a family no game belongs to, where familyName() throws.
std::vector<GameId> gamesOfFamily(ListFamily family)
{
    std::vector<GameId> ids;
    for (const Game& g : allGames()) {
        if (g.family == family) {
            ids.push_back(g.id);
        }
    }
    return ids;
}

GameId addGame(Game description)
{
    // Goes to the registry directly, because allGames() would set the flag and the next addition
    // would be refused.
    Registry& r = registry();
    if (r.used) {
        throw std::logic_error("a game can only be added before the games are first looked up");
    }
    const std::vector<std::string> problems = descriptionProblems(description, r.games);
    if (!problems.empty()) {
        throw std::logic_error("the description of " + std::string(description.name) +
                               " is incomplete: " + problems.front());
    }
    // The size before the push is the index the new entry gets, so five games give the sixth the
    // id 5.
    description.id = static_cast<GameId>(r.games.size());
    r.games.push_back(description);
    return description.id;
}

std::vector<std::string> descriptionProblems(const Game& d, std::span<const Game> others)
{
    std::vector<std::string> problems;
    // Records a problem and carries on, so one call reports them all. Since a failed check does
    // not stop the later ones, each condition has to guard its own accesses, such as front() on an
    // empty list.
    const auto require = [&](bool holds, std::string problem) {
        if (!holds) {
            problems.push_back(std::move(problem));
        }
    };
    require(!d.name.empty(), "no name");
    require(!d.option.empty() && std::none_of(d.option.begin(), d.option.end(),
                                              [](char c) { return c == ' ' || c == '|'; }),
            "no --game option of one word");
    require(d.codePrefix.size() == 3, "a game code prefix is three letters");
    require(!d.speciesPath.empty(), "no species file path");
    require(!d.textPath.empty(), "no message archive path");
    require(!d.evolutionPath.empty() && !d.levelUpPath.empty(),
            "no evolution or level-up move path");
    require(!d.familyName.empty() && !d.familyKey.empty(), "no family name or settings key");
    require(d.lastSpeciesRecord > 0 && d.lastSpeciesRecord < d.memberCount,
            "the last species record is not a record of the species archive");
    // Needed beside the next check, as all_of holds for an empty list.
    require(!d.species.empty(), "no species list");
    require(std::all_of(d.species.begin(), d.species.end(),
                        [&](const SpeciesListEntry& e) {
                            return !e.name.empty() && e.record > 0 && e.record < d.memberCount;
                        }),
            "a species entry without a name or a record of the species archive");
    // nationalDex() walks back from a form to the nearest species record; a species in the first
    // position guarantees that the walk finds one.
    require(!d.species.empty() && d.species.front().record >= 1 &&
                d.species.front().record <= d.lastSpeciesRecord,
            "the species list does not start with a species");
    require(!d.items.empty() && !d.abilities.empty() && !d.moves.empty(),
            "no items, abilities or moves");
    require(d.machineMoves.size() == 100 && d.machineMoveNumbers.size() == 100,
            "not 100 machine moves and numbers");
    // The size is tested again here because the index must not be read from a shorter list, even
    // when the check above has already failed.
    require(d.machineMoves.size() == 100 && d.hm05Move == d.machineMoves[games::kHm05],
            "HM05 is not machine 97");
    // GameNames::take() uses these numbers as indexes into the move texts, so one outside the list
    // would read past them. Move 0 is the placeholder entry and is refused too.
    require(std::all_of(d.machineMoveNumbers.begin(), d.machineMoveNumbers.end(),
                        [&](int n) { return n > 0 && n < static_cast<int>(d.moves.size()); }),
            "a machine move number outside the moves");
    for (const Game& other : others) {
        // Compares addresses, so an element of `others` can be checked against its own list
        // without clashing with itself.
        if (&other == &d) {
            continue;
        }
        require(!equalIgnoringAsciiCase(other.option, d.option),
                "the option \"" + std::string(d.option) + "\" is " + std::string(other.name) +
                    "'s");
        require(other.codePrefix != d.codePrefix,
                "the code " + std::string(d.codePrefix) + " is " + std::string(other.name) + "'s");
        // Games outside the family pass at once. Within it the name and settings key must match,
        // but of the species lists only the lengths are compared.
        require(other.family != d.family ||
                    (other.familyName == d.familyName && other.familyKey == d.familyKey &&
                     other.species.size() == d.species.size()),
                "the family's texts or list differ from " + std::string(other.name) + "'s");
    }
    return problems;
}

const Game* gameForCode(std::string_view code)
{
    // A code shorter than three letters gives a shorter prefix, which equals no three-letter one.
    const std::string_view prefix = code.substr(0, 3);
    for (const Game& g : allGames()) {
        if (g.codePrefix == prefix) {
            return &g;
        }
    }
    return nullptr;
}

std::vector<const Game*> gamesWithMemberCount(int memberCount)
{
    std::vector<const Game*> found;
    for (const Game& g : allGames()) {
        if (g.memberCount == memberCount) {
            found.push_back(&g);
        }
    }
    return found;
}

std::vector<int> speciesMemberCounts()
{
    std::vector<int> counts;
    for (const Game& g : allGames()) {
        if (std::find(counts.begin(), counts.end(), g.memberCount) == counts.end()) {
            counts.push_back(g.memberCount);
        }
    }
    return counts;
}

const Game* gameForOption(std::string_view option)
{
    for (const Game& g : allGames()) {
        if (equalIgnoringAsciiCase(g.option, option)) {
            return &g;
        }
    }
    return nullptr;
}

std::string_view familyName(ListFamily family)
{
    for (const Game& g : allGames()) {
        if (g.family == family) {
            // The first game of the family can answer for all, since an added description must
            // carry the same family name.
            return g.familyName;
        }
    }
    throw std::out_of_range("no game of list family " + std::to_string(static_cast<int>(family)));
}

std::vector<ListFamily> familiesOf(const std::vector<const Game*>& games)
{
    std::vector<ListFamily> families;
    for (const Game* g : games) {
        if (std::find(families.begin(), families.end(), g->family) == families.end()) {
            families.push_back(g->family);
        }
    }
    return families;
}

std::vector<const Game*> allGamePointers()
{
    std::vector<const Game*> games;
    for (const Game& g : allGames()) {
        games.push_back(&g);
    }
    return games;
}

std::string gameNameList(const std::vector<const Game*>& games, std::string_view last)
{
    std::string names;
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (i > 0) {
            // `last` brings its own spaces: with " or ", three games give "A, B or C", two give "A
            // or B", and one gives its name alone.
            names += i + 1 == games.size() ? last : std::string_view(", ");
        }
        names += games[i]->name;
    }
    return names;
}

std::optional<int> findSpeciesEntry(const Game& game, std::string_view name)
{
    const std::string wanted = foldName(name);
    // The list's own names first (the image's, when it has them), then the built-in ones,
    // which name the same positions; the plain comparison first, since folding costs more.
    const auto lists = {game.species, morvane::game(game.id).species};
    // The plain comparison runs over both lists before any folding, so a plain match in the
    // built-in list wins over a folded one in the image's list.
    for (const bool fold : {false, true}) {
        for (const auto list : lists) {
            const auto found =
                std::find_if(list.begin(), list.end(), [&](const SpeciesListEntry& e) {
                    return fold ? foldName(e.name) == wanted : equalIgnoringAsciiCase(e.name, name);
                });
            if (found != list.end()) {
                return static_cast<int>(std::distance(list.begin(), found));
            }
        }
    }
    return std::nullopt;
}

int nationalDex(const Game& game, int listPosition)
{
    if (listPosition < 0 || listPosition >= static_cast<int>(game.species.size())) {
        throw std::out_of_range("species list position " + std::to_string(listPosition) +
                                " is outside the list of " + std::string(game.name));
    }
    // Forms use records above lastSpeciesRecord. With 493 as the last species and records 386,
    // 496, 497 in a row, the entry for 497 steps back over 496 and returns 386.
    for (int p = listPosition; p >= 0; --p) {
        const int record = game.species[static_cast<std::size_t>(p)].record;
        if (record >= 1 && record <= game.lastSpeciesRecord) {
            return record;
        }
    }
    // Reached only when no entry from the start of the list up to this position is a species
    // record.
    return 0;
}

std::optional<int> findNationalDex(const Game& game, int dex)
{
    // Scans forward, so a species' own entry is met before the forms that share its number.
    for (int p = 0; p < static_cast<int>(game.species.size()); ++p) {
        if (nationalDex(game, p) == dex) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace morvane
