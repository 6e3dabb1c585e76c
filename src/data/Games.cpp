// The Diamond/Pearl lists are the ones the window has always shown (SpeciesTable,
// ValueLists); the later games' lists are built from them with what each game changes.
#include "Games.h"

#include "AsciiCase.h"
#include "NameFold.h"
#include "SpeciesTable.h"
#include "ValueLists.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>
#include <string>

namespace morvane {
namespace {

constexpr std::size_t kHm05 = 96;
constexpr int kLastSpeciesRecord =
    493; // the records after it hold eggs and forms // flag order: TM01-TM92, then HM01-HM08

// The forms that Platinum and HeartGold/SoulSilver keep in records of their own, each listed
// right after its species (whose entry may be renamed to tell it from the forms).
struct FormGroup
{
    std::string_view species;
    std::string_view renamed; // the species' own entry; empty when it keeps its name
    std::array<SpeciesListEntry, 5> forms;
    std::size_t formCount;
};

constexpr std::array<FormGroup, 3> kLaterForms{{
    {"Giratina", "Giratina (Altered)", {{{"Giratina (Origin)", 501}}}, 1},
    {"Shaymin", "Shaymin (Land)", {{{"Shaymin (Sky)", 502}}}, 1},
    {"Rotom",
     {},
     {{{"Rotom (Heat)", 503},
       {"Rotom (Wash)", 504},
       {"Rotom (Frost)", 505},
       {"Rotom (Fan)", 506},
       {"Rotom (Mow)", 507}}},
     5},
}};

// Platinum's items past Diamond/Pearl's last (464).
constexpr std::array<std::string_view, 3> kPlatinumNewItems{"Vs. Recorder", "Gracidea",
                                                            "Secret Key"};
constexpr std::size_t kGriseousOrb = 112;

// HeartGold/SoulSilver's items past Platinum's last (467), from 468.
constexpr std::array<std::string_view, 69> kHeartGoldNewItems{
    "Apricorn Box", "UNOWN Report", "Berry Pots",   "Dowsing MCHN", "Blue Card",    "SlowpokeTail",
    "Clear Bell",   "Card Key",     "Basement Key", "SquirtBottle", "Red Scale",    "Lost Item",
    "Pass",         "Machine Part", "Silver Wing",  "Rainbow Wing", "Mystery Egg",  "Red Apricorn",
    "Ylw Apricorn", "Blu Apricorn", "Grn Apricorn", "Pnk Apricorn", "Wht Apricorn", "Blk Apricorn",
    "Fast Ball",    "Level Ball",   "Lure Ball",    "Heavy Ball",   "Love Ball",    "Friend Ball",
    "Moon Ball",    "Sport Ball",   "Park Ball",    "Photo Album",  "GB Sounds",    "Tidal Bell",
    "RageCandyBar", "Data Card 01", "Data Card 02", "Data Card 03", "Data Card 04", "Data Card 05",
    "Data Card 06", "Data Card 07", "Data Card 08", "Data Card 09", "Data Card 10", "Data Card 11",
    "Data Card 12", "Data Card 13", "Data Card 14", "Data Card 15", "Data Card 16", "Data Card 17",
    "Data Card 18", "Data Card 19", "Data Card 20", "Data Card 21", "Data Card 22", "Data Card 23",
    "Data Card 24", "Data Card 25", "Data Card 26", "Data Card 27", "Jade Orb",     "Lock Capsule",
    "Red Orb",      "Blue Orb",     "Enigma Stone",
};
constexpr std::size_t kExplorerKit = 428; // not in HeartGold/SoulSilver

constexpr TextBankNumbers kDiamondPearlBanks{362, 588, 552, 344};
// Diamond, Pearl and Platinum keep the evolutions and level-up moves beside the species file.
constexpr std::string_view kSinnohEvolutions = "poketool/personal/evo.narc";
constexpr std::string_view kSinnohLevelUp = "poketool/personal/wotbl.narc";
constexpr TextBankNumbers kPlatinumBanks{412, 647, 610, 392};
constexpr TextBankNumbers kHeartGoldBanks{237, 750, 720, 222};

// Built once from the Diamond/Pearl lists; the games' spans point into it.
struct Lists
{
    std::vector<SpeciesListEntry> diamondPearlSpecies;
    std::vector<SpeciesListEntry> laterSpecies;
    std::vector<std::string_view> platinumItems;
    std::vector<std::string_view> heartGoldItems;
    std::vector<std::string_view> heartGoldMoves;
    std::vector<int> heartGoldMoveNumbers;

    Lists()
    {
        for (const SpeciesEntry& entry : speciesTable()) {
            diamondPearlSpecies.push_back({entry.name, entry.recordNumber});
            const auto group =
                std::find_if(kLaterForms.begin(), kLaterForms.end(),
                             [&](const FormGroup& g) { return g.species == entry.name; });
            if (group == kLaterForms.end()) {
                laterSpecies.push_back(diamondPearlSpecies.back());
                continue;
            }
            laterSpecies.push_back(
                {group->renamed.empty() ? entry.name : group->renamed, entry.recordNumber});
            laterSpecies.insert(laterSpecies.end(), group->forms.begin(),
                                group->forms.begin() +
                                    static_cast<std::ptrdiff_t>(group->formCount));
        }

        const auto items = ValueLists::items();
        platinumItems.assign(items.begin(), items.end());
        platinumItems[kGriseousOrb] = "Griseous Orb";
        platinumItems.insert(platinumItems.end(), kPlatinumNewItems.begin(),
                             kPlatinumNewItems.end());
        heartGoldItems = platinumItems;
        heartGoldItems[kExplorerKit] = "???";
        heartGoldItems.insert(heartGoldItems.end(), kHeartGoldNewItems.begin(),
                              kHeartGoldNewItems.end());

        const auto moves = ValueLists::machineMoves();
        heartGoldMoves.assign(moves.begin(), moves.end());
        heartGoldMoves[kHm05] = "Whirlpool";
        const auto numbers = ValueLists::machineMoveNumbers();
        heartGoldMoveNumbers.assign(numbers.begin(), numbers.end());
        heartGoldMoveNumbers[kHm05] = ValueLists::kWhirlpool;
    }
};

struct Table
{
    Lists lists;
    std::array<Game, 5> games;

    Table()
    {
        const std::span<const SpeciesListEntry> dpSpecies = lists.diamondPearlSpecies;
        const std::span<const SpeciesListEntry> laterSpecies = lists.laterSpecies;
        const std::span<const std::string_view> dpMoves = ValueLists::machineMoves();
        const std::span<const std::string_view> hgssMoves = lists.heartGoldMoves;
        const std::span<const int> hgssNumbers = lists.heartGoldMoveNumbers;
        const auto describe = [&](GameId id, std::string_view name, std::string_view option,
                                  std::string_view code, std::string_view path, int members,
                                  ListFamily family, std::span<const SpeciesListEntry> species,
                                  std::span<const std::string_view> items,
                                  std::span<const std::string_view> moves,
                                  std::string_view textPath, TextBankNumbers banks,
                                  std::string_view evolutionPath, std::string_view levelUpPath) {
            const bool heartGold = family == ListFamily::HeartGoldSoulSilver;
            return Game{id,
                        name,
                        option,
                        code,
                        path,
                        members,
                        family,
                        species,
                        items,
                        moves,
                        moves[kHm05],
                        heartGold ? hgssNumbers : ValueLists::machineMoveNumbers(),
                        ValueLists::abilities(),
                        ValueLists::moves(),
                        textPath,
                        banks,
                        evolutionPath,
                        levelUpPath};
        };
        games = {
            describe(GameId::Diamond, "Diamond", "diamond", "ADA",
                     "poketool/personal/personal.narc", 501, ListFamily::DiamondPearl, dpSpecies,
                     ValueLists::items(), dpMoves, "msgdata/msg.narc", kDiamondPearlBanks,
                     kSinnohEvolutions, kSinnohLevelUp),
            describe(GameId::Pearl, "Pearl", "pearl", "APA",
                     "poketool/personal_pearl/personal.narc", 501, ListFamily::DiamondPearl,
                     dpSpecies, ValueLists::items(), dpMoves, "msgdata/msg.narc",
                     kDiamondPearlBanks, kSinnohEvolutions, kSinnohLevelUp),
            describe(GameId::Platinum, "Platinum", "platinum", "CPU",
                     "poketool/personal/pl_personal.narc", 508, ListFamily::Platinum, laterSpecies,
                     lists.platinumItems, dpMoves, "msgdata/pl_msg.narc", kPlatinumBanks,
                     kSinnohEvolutions, kSinnohLevelUp),
            describe(GameId::HeartGold, "HeartGold", "heartgold", "IPK", "a/0/0/2", 508,
                     ListFamily::HeartGoldSoulSilver, laterSpecies, lists.heartGoldItems, hgssMoves,
                     "a/0/2/7", kHeartGoldBanks, "a/0/3/4", "a/0/3/3"),
            describe(GameId::SoulSilver, "SoulSilver", "soulsilver", "IPG", "a/0/0/2", 508,
                     ListFamily::HeartGoldSoulSilver, laterSpecies, lists.heartGoldItems, hgssMoves,
                     "a/0/2/7", kHeartGoldBanks, "a/0/3/4", "a/0/3/3"),
        };
    }
};

const Table& table()
{
    static const Table instance;
    return instance;
}

} // namespace

std::span<const Game> allGames()
{
    return table().games;
}

const Game& game(GameId id)
{
    return allGames()[static_cast<std::size_t>(id)];
}

const Game* gameForCode(std::string_view code)
{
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
    switch (family) {
    case ListFamily::DiamondPearl:
        return "Diamond/Pearl";
    case ListFamily::Platinum:
        return "Platinum";
    case ListFamily::HeartGoldSoulSilver:
        return "HeartGold/SoulSilver";
    }
    throw std::invalid_argument("unknown list family");
}

std::optional<int> findSpeciesEntry(const Game& game, std::string_view name)
{
    const std::string wanted = foldName(name);
    // The list's own names first (the image's, when it has them), then the built-in ones,
    // which name the same positions; the plain comparison first, since folding costs more.
    const auto lists = {game.species, morvane::game(game.id).species};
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
    for (int p = listPosition; p >= 0; --p) {
        const int record = game.species[static_cast<std::size_t>(p)].record;
        if (record >= 1 && record <= kLastSpeciesRecord) {
            return record;
        }
    }
    return 0;
}

std::optional<int> findNationalDex(const Game& game, int dex)
{
    for (int p = 0; p < static_cast<int>(game.species.size()); ++p) {
        if (nationalDex(game, p) == dex) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace morvane
