// HeartGold and SoulSilver: Platinum's species list and items, less the Explorer Kit and with
// Johto's items after them, and HM05 teaching Whirlpool.
#include "GameDescriptions.h"

#include <array>

namespace morvane::games {
namespace {

// The items past Platinum's last (467), from 468.
constexpr std::array<std::string_view, 69> kNewItems{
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
// Used as an index into the item list, so it relies on each item's position being its number.
constexpr std::size_t kExplorerKit = 428; // not in these games
constexpr std::string_view kHm05Move = "Whirlpool";
constexpr int kHm05MoveNumber = 250;

// Owns the changed arrays behind the family's view. Platinum's lists are shared and read-only, so
// they are copied before editing; the species list is the same in both families and is borrowed
// instead.
struct Lists
{
    std::vector<std::string_view> items;
    std::vector<std::string_view> machineMoves;
    std::vector<int> machineMoveNumbers;
    FamilyLists view;

    Lists()
    {
        const FamilyLists& earlier = platinumLists();
        items.assign(earlier.items.begin(), earlier.items.end());
        // The entry is overwritten, not erased: removing it would move each later item down by
        // one, and 429 would be found at 428.
        items[kExplorerKit] = "???";
        // Platinum's list has 468 entries (0 to 467), so the 69 names land at 468 to 536:
        // "Apricorn Box" is 468, "Enigma Stone" 536.
        items.insert(items.end(), kNewItems.begin(), kNewItems.end());
        machineMoves.assign(earlier.machineMoves.begin(), earlier.machineMoves.end());
        // The 92 TMs fill 0 to 91 and HM01 is 92, so HM05 is 96. describeGame reads the game's
        // HM05 move from this slot; the move number below must change at the same index.
        machineMoves[kHm05] = kHm05Move;
        machineMoveNumbers.assign(earlier.machineMoveNumbers.begin(),
                                  earlier.machineMoveNumbers.end());
        machineMoveNumbers[kHm05] = kHm05MoveNumber;
        // Set last, because the spans point into the vectors' buffers and a later insert could
        // reallocate them. The species span stays valid because Platinum's static lists are
        // completed before this object and so destroyed after it.
        view = {earlier.species, items, machineMoves, machineMoveNumbers};
    }
};

const FamilyLists& lists()
{
    // Built on the first call and kept until the program ends, so both games can share the arrays.
    static const Lists instance;
    return instance.view;
}

Game describe(std::string_view name, std::string_view option, std::string_view code)
{
    return describeGame({.name = name,
                         .option = option,
                         .codePrefix = code,
                         .speciesPath = "a/0/0/2",
                         .memberCount = 508,
                         .family = ListFamily::HeartGoldSoulSilver,
                         .familyName = "HeartGold/SoulSilver",
                         .familyKey = "heartgold-soulsilver",
                         .textPath = "a/0/2/7",
                         .textBanks = {237, 750, 720, 222},
                         .evolutionPath = "a/0/3/4",
                         .levelUpPath = "a/0/3/3"},
                        lists());
}

} // namespace

void addHeartGoldSoulSilver(std::vector<Game>& games)
{
    games.push_back(describe("HeartGold", "heartgold", "IPK"));
    games.push_back(describe("SoulSilver", "soulsilver", "IPG"));
}

} // namespace morvane::games
