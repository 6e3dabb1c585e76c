// One description per game of the generation: everything that differs between the games,
// from where the species file lies in the image to the texts of the lists. The descriptions
// themselves are in games/, one file per list family; everything else iterates them
// (allGames()) and spells no game fact.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A game's place in allGames(). The names are for the built-in games; a description added
// with addGame() takes the next number, so no code may switch over them.
enum class GameId : int
{
    Diamond,
    Pearl,
    Platinum,
    HeartGold,
    SoulSilver
};

// Games of one family share their lists (species entries, items, machine moves), so data
// exported from one imports into the other; across families it does not. Like GameId, the
// names are those of the built-in families; a family's texts are in its games' descriptions.
enum class ListFamily : int
{
    DiamondPearl,
    Platinum,
    HeartGoldSoulSilver
};

// One entry of the species list: its text and the record it edits.
struct SpeciesListEntry
{
    std::string_view name; // UTF-8
    int record;            // 0-based record number in the species archive
};

// The banks of the message archive that hold the names in the US English release: where a
// search for them starts (other releases may put them elsewhere).
struct TextBankNumbers
{
    int species = 0;
    int moves = 0;
    int abilities = 0;
    int items = 0;
};

struct Game
{
    GameId id;
    std::string_view name;        // "Diamond", "HeartGold"
    std::string_view option;      // for --game: "diamond", "heartgold"
    std::string_view codePrefix;  // the first three letters of the game code: "ADA"
    std::string_view speciesPath; // the species archive in the image's file system
    int memberCount;              // records in the species archive
    int lastSpeciesRecord;        // records 1 to it are the species in national order
    ListFamily family;
    std::string_view familyName;               // "Diamond/Pearl"
    std::string_view familyKey;                // the family in the user's settings: "diamond-pearl"
    std::span<const SpeciesListEntry> species; // in list order
    std::span<const std::string_view> items;   // held items, index = stored value
    std::span<const std::string_view> machineMoves; // the 100 TM/HM moves in flag order
    std::string_view hm05Move;                      // machineMoves[96]
    std::span<const int> machineMoveNumbers;        // their move numbers, in flag order
    std::span<const std::string_view> abilities;    // index = stored value, 0 "None"
    std::span<const std::string_view> moves;        // every move's name, index = move number
    std::string_view textPath; // the message archive (the game's own text) in the image
    TextBankNumbers textBanks;
    std::string_view evolutionPath; // the evolution archive in the image's file system
    std::string_view levelUpPath;   // the level-up move archive
};

// Every description, in the order of GameId: the built-in ones, then any added.
std::span<const Game> allGames();
// Throws std::out_of_range for an id of no description.
const Game& game(GameId id);
// The game whose lists the window shows before any file is open, and the games a lone file of
// no known layout is taken as: the first description and the games of its family.
const Game& defaultGame();
std::vector<GameId> gamesOfFamily(ListFamily family);

// Adds a description after the built-in ones and returns its id (the one it is given is
// replaced). Only before the first look-up, since the program keeps pointers into the list
// and builds tables over it: later, or for a description with problems, it throws
// std::logic_error.
GameId addGame(Game description);
// What a description lacks or gets wrong ("no species list", "HM05 is not machine 97"),
// against the others in `others` too (an option or a code two games would share); empty when
// it is complete.
std::vector<std::string> descriptionProblems(const Game& description, std::span<const Game> others);

// The game whose code starts with these three letters ("ADAE" or "ADA"; the fourth letter is
// the region and changes nothing); nullptr for any other code.
const Game* gameForCode(std::string_view code);
// The games whose species archive has this many members, in list order.
std::vector<const Game*> gamesWithMemberCount(int memberCount);
// The distinct member counts of the games' species archives, in list order of their first
// game.
std::vector<int> speciesMemberCounts();
// The game named by a --game option ("platinum"; ASCII case ignored); nullptr otherwise.
const Game* gameForOption(std::string_view option);

// "Diamond/Pearl", "Platinum", "HeartGold/SoulSilver": the family's text in its games'
// descriptions. Throws std::out_of_range for a family of no game.
std::string_view familyName(ListFamily family);
// The families of these games, each once, in the order of their first game.
std::vector<ListFamily> familiesOf(const std::vector<const Game*>& games);

// Every description, as pointers (for the look-ups below that take a choice of games).
std::vector<const Game*> allGamePointers();
// The games' names as a list ending in `last`: "Platinum, HeartGold or SoulSilver".
std::string gameNameList(const std::vector<const Game*>& games, std::string_view last);

// The list position of a species entry's text (letter case and accents ignored) in this
// game's list, or else in its built-in list.
std::optional<int> findSpeciesEntry(const Game& game, std::string_view name);

// The national dex number of the entry at `listPosition` in the game's species list: a
// species' record number (records 1-493 are in national order); a form, which follows its
// species in the list, has its species' number (a Deoxys form 386, Giratina (Origin) 487,
// a Rotom form 479). A position outside the list throws std::out_of_range.
int nationalDex(const Game& game, int listPosition);
// The first list position with this national dex number (for a species with forms, its first
// form: Deoxys (Normal) for 386); nothing for a number outside 1-493.
std::optional<int> findNationalDex(const Game& game, int dex);

} // namespace morvane
