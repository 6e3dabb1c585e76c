// The built-in games in list order: a new family's file adds its line here (and its file to
// src/data/CMakeLists.txt).
#include "GameDescriptions.h"
#include "ValueLists.h"

namespace morvane::games {

Game describeGame(const GameFacts& f, const FamilyLists& lists)
{
    return Game{GameId{},
                f.name,
                f.option,
                f.codePrefix,
                f.speciesPath,
                f.memberCount,
                kLastNationalSpecies,
                f.family,
                f.familyName,
                f.familyKey,
                lists.species,
                lists.items,
                lists.machineMoves,
                lists.machineMoves[kHm05],
                lists.machineMoveNumbers,
                ValueLists::abilities(),
                ValueLists::moves(),
                f.textPath,
                f.textBanks,
                f.evolutionPath,
                f.levelUpPath};
}

std::vector<Game> builtInGames()
{
    std::vector<Game> games;
    addDiamondPearl(games);
    addPlatinum(games);
    addHeartGoldSoulSilver(games);
    return games;
}

} // namespace morvane::games
