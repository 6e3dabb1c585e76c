// The built-in game descriptions, one file per list family (the games of a family share every
// list; only their names, codes and paths differ). A family appends its games to the list in
// GameList.cpp; a later family may build its lists on an earlier one's.
#pragma once

#include "Games.h"

#include <span>
#include <string_view>
#include <vector>

namespace morvane::games {

// The lists a family's games point into.
struct FamilyLists
{
    std::span<const SpeciesListEntry> species;
    std::span<const std::string_view> items;
    std::span<const std::string_view> machineMoves;
    std::span<const int> machineMoveNumbers;
};

// Flag order of the machines: TM01-TM92, then HM01-HM08.
inline constexpr std::size_t kHm05 = 96;
// Records 1 to this hold the species in national order in every built-in game; the records
// after it hold eggs and forms.
inline constexpr int kLastNationalSpecies = 493;

// What a game's description says besides its lists.
struct GameFacts
{
    std::string_view name;
    std::string_view option;
    std::string_view codePrefix;
    std::string_view speciesPath;
    int memberCount;
    ListFamily family;
    std::string_view familyName;
    std::string_view familyKey;
    std::string_view textPath;
    TextBankNumbers textBanks;
    std::string_view evolutionPath;
    std::string_view levelUpPath;
};

// The description of a game with these lists, HM05's move taken from them, and the abilities,
// moves and species numbering that every built-in game shares.
Game describeGame(const GameFacts& facts, const FamilyLists& lists);

const FamilyLists& diamondPearlLists();
const FamilyLists& platinumLists();

void addDiamondPearl(std::vector<Game>& games);
void addPlatinum(std::vector<Game>& games);
void addHeartGoldSoulSilver(std::vector<Game>& games);

// Every built-in description, in list order.
std::vector<Game> builtInGames();

} // namespace morvane::games
