// The texts are the game's own names as the drop-down lists show them; list position =
// stored value except for egg groups (stored = position + 1).
#include "ValueLists.h"

#include <array>
#include <vector>

namespace morvane::ValueLists {
namespace {

// Position is the whole contract of this and the following tables: an entry's index is what the
// lists work with, so inserting, removing or reordering a text shifts the meaning of those after
// it. The explicit size guards one direction only. One text too many does not compile, while one
// too few leaves an empty view at the end of the list.
constexpr std::array<std::string_view, 11> kColors{
    "Red", "Blue", "Yellow", "Green", "Black", "Brown", "Purple", "Gray", "White", "Pink", "Egg",
};

constexpr std::array<std::string_view, 18> kTypes{
    "Normal", "Fighting", "Flying", "Poison", "Ground",   "Rock",    "Bug", "Ghost",  "Steel",
    "???",    "Fire",     "Water",  "Grass",  "Electric", "Psychic", "Ice", "Dragon", "Dark",
};

// Experience needed for level 100.
constexpr std::array<std::string_view, 6> kGrowthRates{
    "1,000,000", "600,000", "1,640,000", "1,059,860", "800,000", "1,250,000",
};

// The game stores Water 3 as 9 and Water 2 as 12, hence positions 8 and 11.
constexpr std::array<std::string_view, 15> kEggGroups{
    "Monster", "Water 1", "Bug",           "Flying",  "Ground", "Fairy",  "Plant",   "Humanshape",
    "Water 3", "Mineral", "Indeterminate", "Water 2", "Ditto",  "Dragon", "No eggs",
};

// Index 0 is "None", so an ability's number is its index without any shift: 26 gives "Levitate"
// and the last one, 123, gives "Bad Dreams".
constexpr std::array<std::string_view, 124> kAbilities{
    "None",         "Stench",       "Drizzle",      "Speed Boost",  "Battle Armor", "Sturdy",
    "Damp",         "Limber",       "Sand Veil",    "Static",       "Volt Absorb",  "Water Absorb",
    "Oblivious",    "Cloud Nine",   "Compoundeyes", "Insomnia",     "Color Change", "Immunity",
    "Flash Fire",   "Shield Dust",  "Own Tempo",    "Suction Cups", "Intimidate",   "Shadow Tag",
    "Rough Skin",   "Wonder Guard", "Levitate",     "Effect Spore", "Synchronize",  "Clear Body",
    "Natural Cure", "Lightningrod", "Serene Grace", "Swift Swim",   "Chlorophyll",  "Illuminate",
    "Trace",        "Huge Power",   "Poison Point", "Inner Focus",  "Magma Armor",  "Water Veil",
    "Magnet Pull",  "Soundproof",   "Rain Dish",    "Sand Stream",  "Pressure",     "Thick Fat",
    "Early Bird",   "Flame Body",   "Run Away",     "Keen Eye",     "Hyper Cutter", "Pickup",
    "Truant",       "Hustle",       "Cute Charm",   "Plus",         "Minus",        "Forecast",
    "Sticky Hold",  "Shed Skin",    "Guts",         "Marvel Scale", "Liquid Ooze",  "Overgrow",
    "Blaze",        "Torrent",      "Swarm",        "Rock Head",    "Drought",      "Arena Trap",
    "Vital Spirit", "White Smoke",  "Pure Power",   "Shell Armor",  "Air Lock",     "Tangled Feet",
    "Motor Drive",  "Rivalry",      "Steadfast",    "Snow Cloak",   "Gluttony",     "Anger Point",
    "Unburden",     "Heat Proof",   "Simple",       "Dry Skin",     "Download",     "Iron Fist",
    "Poison Heal",  "Adaptability", "Skill Link",   "Hydration",    "Solar Power",  "Quick Feet",
    "Normalize",    "Sniper",       "Magic Guard",  "No Guard",     "Stall",        "Technician",
    "Leaf Guard",   "Klutz",        "Mold Breaker", "Super Luck",   "Aftermath",    "Anticipation",
    "Forewarn",     "Unaware",      "Tinted Lens",  "Filter",       "Slow Start",   "Scrappy",
    "Storm Drain",  "Ice Body",     "Solid Rock",   "Snow Warning", "Honey Gather", "Frisk",
    "Reckless",     "Multitype",    "Flower Gift",  "Bad Dreams",
};

// Positions 112 to 134 are unused slots of the game's item table.
constexpr std::array<std::string_view, 465> kItems{
    "None",         "Master Ball",  "Ultra Ball",   "Great Ball",   "Poke Ball",    "Safari Ball",
    "Net Ball",     "Dive Ball",    "Nest Ball",    "Repeat Ball",  "Timer Ball",   "Luxury Ball",
    "Premier Ball", "Dusk Ball",    "Heal Ball",    "Quick Ball",   "Cherish Ball", "Potion",
    "Antidote",     "Burn Heal",    "Ice Heal",     "Awakening",    "Parlyz Heal",  "Full Restore",
    "Max Potion",   "Hyper Potion", "Super Potion", "Full Heal",    "Revive",       "Max Revive",
    "Fresh Water",  "Soda Pop",     "Lemonade",     "Moomoo Milk",  "EnergyPowder", "Energy Root",
    "Heal Powder",  "Revival Herb", "Ether",        "Max Ether",    "Elixir",       "Max Elixir",
    "Lava Cookie",  "Berry Juice",  "Sacred Ash",   "HP Up",        "Protein",      "Iron",
    "Carbos",       "Calcium",      "Rare Candy",   "PP Up",        "Zinc",         "PP Max",
    "Old Gateau",   "Guard Spec.",  "Dire Hit",     "X Attack",     "X Defend",     "X Speed",
    "X Accuracy",   "X Special",    "X Sp. Def",    "Poke Doll",    "Fluffy Tail",  "Blue Flute",
    "Yellow Flute", "Red Flute",    "Black Flute",  "White Flute",  "Shoal Salt",   "Shoal Shell",
    "Red Shard",    "Blue Shard",   "Yellow Shard", "Green Shard",  "Super Repel",  "Max Repel",
    "Escape Rope",  "Repel",        "Sun Stone",    "Moon Stone",   "Fire Stone",   "Thunderstone",
    "Water Stone",  "Leaf Stone",   "TinyMushroom", "Big Mushroom", "Pearl",        "Big Pearl",
    "Stardust",     "Star Piece",   "Nugget",       "Heart Scale",  "Honey",        "Growth Mulch",
    "Damp Mulch",   "Stable Mulch", "Gooey Mulch",  "Root Fossil",  "Claw Fossil",  "Helix Fossil",
    "Dome Fossil",  "Old Amber",    "Armor Fossil", "Skull Fossil", "Rare Bone",    "Shiny Stone",
    "Dusk Stone",   "Dawn Stone",   "Oval Stone",   "Odd Keystone", "???",          "???",
    "???",          "???",          "???",          "???",          "???",          "???",
    "???",          "???",          "???",          "???",          "???",          "???",
    "???",          "???",          "???",          "???",          "???",          "???",
    "???",          "???",          "???",          "Adamant Orb",  "Lustrous Orb", "Grass Mail",
    "Flame Mail",   "Bubble Mail",  "Bloom Mail",   "Tunnel Mail",  "Steel Mail",   "Heart Mail",
    "Snow Mail",    "Space Mail",   "Air Mail",     "Mosaic Mail",  "Brick Mail",   "Cheri Berry",
    "Chesto Berry", "Pecha Berry",  "Rawst Berry",  "Aspear Berry", "Leppa Berry",  "Oran Berry",
    "Persim Berry", "Lum Berry",    "Sitrus Berry", "Figy Berry",   "Wiki Berry",   "Mago Berry",
    "Aguav Berry",  "Iapapa Berry", "Razz Berry",   "Bluk Berry",   "Nanab Berry",  "Wepear Berry",
    "Pinap Berry",  "Pomeg Berry",  "Kelpsy Berry", "Qualot Berry", "Hondew Berry", "Grepa Berry",
    "Tamato Berry", "Cornn Berry",  "Magost Berry", "Rabuta Berry", "Nomel Berry",  "Spelon Berry",
    "Pamtre Berry", "Watmel Berry", "Durin Berry",  "Belue Berry",  "Occa Berry",   "Passho Berry",
    "Wacan Berry",  "Rindo Berry",  "Yache Berry",  "Chople Berry", "Kebia Berry",  "Shuca Berry",
    "Coba Berry",   "Payapa Berry", "Tanga Berry",  "Charti Berry", "Kasib Berry",  "Haban Berry",
    "Colbur Berry", "Babiri Berry", "Chilan Berry", "Liechi Berry", "Ganlon Berry", "Salac Berry",
    "Petaya Berry", "Apicot Berry", "Lansat Berry", "Starf Berry",  "Enigma Berry", "Micle Berry",
    "Custap Berry", "Jaboca Berry", "Rowap Berry",  "BrightPowder", "White Herb",   "Macho Brace",
    "Exp. Share",   "Quick Claw",   "Soothe Bell",  "Mental Herb",  "Choice Band",  "King’s Rock",
    "SilverPowder", "Amulet Coin",  "Cleanse Tag",  "Soul Dew",     "DeepSeaTooth", "DeepSeaScale",
    "Smoke Ball",   "Everstone",    "Focus Band",   "Lucky Egg",    "Scope Lens",   "Metal Coat",
    "Leftovers",    "Dragon Scale", "Light Ball",   "Soft Sand",    "Hard Stone",   "Miracle Seed",
    "BlackGlasses", "Black Belt",   "Magnet",       "Mystic Water", "Sharp Beak",   "Poison Barb",
    "NeverMeltIce", "Spell Tag",    "TwistedSpoon", "Charcoal",     "Dragon Fang",  "Silk Scarf",
    "Up-Grade",     "Shell Bell",   "Sea Incense",  "Lax Incense",  "Lucky Punch",  "Metal Powder",
    "Thick Club",   "Stick",        "Red Scarf",    "Blue Scarf",   "Pink Scarf",   "Green Scarf",
    "Yellow Scarf", "Wide Lens",    "Muscle Band",  "Wise Glasses", "Expert Belt",  "Light Clay",
    "Life Orb",     "Power Herb",   "Toxic Orb",    "Flame Orb",    "Quick Powder", "Focus Sash",
    "Zoom Lens",    "Metronome",    "Iron Ball",    "Lagging Tail", "Destiny Knot", "Black Sludge",
    "Icy Rock",     "Smooth Rock",  "Heat Rock",    "Damp Rock",    "Grip Claw",    "Choice Scarf",
    "Sticky Barb",  "Power Bracer", "Power Belt",   "Power Lens",   "Power Band",   "Power Anklet",
    "Power Weight", "Shed Shell",   "Big Root",     "Choice Specs", "Flame Plate",  "Splash Plate",
    "Zap Plate",    "Meadow Plate", "Icicle Plate", "Fist Plate",   "Toxic Plate",  "Earth Plate",
    "Sky Plate",    "Mind Plate",   "Insect Plate", "Stone Plate",  "Spooky Plate", "Draco Plate",
    "Dread Plate",  "Iron Plate",   "Odd Incense",  "Rock Incense", "Full Incense", "Wave Incense",
    "Rose Incense", "Luck Incense", "Pure Incense", "Protector",    "Electirizer",  "Magmarizer",
    "Dubious Disc", "Reaper Cloth", "Razor Claw",   "Razor Fang",   "TM01",         "TM02",
    "TM03",         "TM04",         "TM05",         "TM06",         "TM07",         "TM08",
    "TM09",         "TM10",         "TM11",         "TM12",         "TM13",         "TM14",
    "TM15",         "TM16",         "TM17",         "TM18",         "TM19",         "TM20",
    "TM21",         "TM22",         "TM23",         "TM24",         "TM25",         "TM26",
    "TM27",         "TM28",         "TM29",         "TM30",         "TM31",         "TM32",
    "TM33",         "TM34",         "TM35",         "TM36",         "TM37",         "TM38",
    "TM39",         "TM40",         "TM41",         "TM42",         "TM43",         "TM44",
    "TM45",         "TM46",         "TM47",         "TM48",         "TM49",         "TM50",
    "TM51",         "TM52",         "TM53",         "TM54",         "TM55",         "TM56",
    "TM57",         "TM58",         "TM59",         "TM60",         "TM61",         "TM62",
    "TM63",         "TM64",         "TM65",         "TM66",         "TM67",         "TM68",
    "TM69",         "TM70",         "TM71",         "TM72",         "TM73",         "TM74",
    "TM75",         "TM76",         "TM77",         "TM78",         "TM79",         "TM80",
    "TM81",         "TM82",         "TM83",         "TM84",         "TM85",         "TM86",
    "TM87",         "TM88",         "TM89",         "TM90",         "TM91",         "TM92",
    "HM01",         "HM02",         "HM03",         "HM04",         "HM05",         "HM06",
    "HM07",         "HM08",         "Explorer Kit", "Loot Sack",    "Rule Book",    "Poke Radar",
    "Point Card",   "Journal",      "Seal Case",    "Fashion Case", "Seal Bag",     "Pal Pad",
    "Works Key",    "Old Charm",    "Galactic Key", "Red Chain",    "Town Map",     "Vs. Seeker",
    "Coin Case",    "Old Rod",      "Good Rod",     "Super Rod",    "Sprayduck",    "Poffin Case",
    "Bicycle",      "Suite Key",    "Oak’s Letter", "Lunar Wing",   "Member Card",  "Azure Flute",
    "S.S. Ticket",  "Contest Pass", "Magma Stone",  "Parcel",       "Coupon 1",     "Coupon 2",
    "Coupon 3",     "Storage Key",  "SecretPotion",
};

// The move each machine teaches, in flag order: TM01 to TM92, then HM01 to HM08.
constexpr std::array<std::string_view, 100> kMachineMoves{
    "Focus Punch",  "Dragon Claw", "Water Pulse",  "Calm Mind",    "Roar",         "Toxic",
    "Hail",         "Bulk Up",     "Bullet Seed",  "Hidden Power", "Sunny Day",    "Taunt",
    "Ice Beam",     "Blizzard",    "Hyper Beam",   "Light Screen", "Protect",      "Rain Dance",
    "Giga Drain",   "Safeguard",   "Frustration",  "Solarbeam",    "Iron Tail",    "Thunderbolt",
    "Thunder",      "Earthquake",  "Return",       "Dig",          "Psychic",      "Shadow Ball",
    "Brick Break",  "Double Team", "Reflect",      "Shock Wave",   "Flamethrower", "Sludge Bomb",
    "Sandstorm",    "Fire Blast",  "Rock Tomb",    "Aerial Ace",   "Torment",      "Facade",
    "Secret Power", "Rest",        "Attract",      "Thief",        "Steel Wing",   "Skill Swap",
    "Snatch",       "Overheat",    "Roost",        "Focus Blast",  "Energy Ball",  "False Swipe",
    "Brine",        "Fling",       "Charge Beam",  "Endure",       "Dragon Pulse", "Drain Punch",
    "Will-O-Wisp",  "Silver Wind", "Embargo",      "Explosion",    "Shadow Claw",  "Payback",
    "Recycle",      "Giga Impact", "Rock Polish",  "Flash",        "Stone Edge",   "Avalanche",
    "Thunder Wave", "Gyro Ball",   "Swords Dance", "Stealth Rock", "Psych Up",     "Captivate",
    "Dark Pulse",   "Rock Slide",  "X-Scissor",    "Sleep Talk",   "Nature Gift",  "Poison Jab",
    "Dream Eater",  "Grass Knot",  "Swagger",      "Pluck",        "U-Turn",       "Substitute",
    "Flash Cannon", "Trick Room",  "Cut",          "Fly",          "Surf",         "Strength",
    "Defog",        "Rock Smash",  "Waterfall",    "Rock Climb",
};

// The hundred captions run together without separators, four characters each, 400 in all. The
// compiler joins the adjacent literals, so a line may break inside a caption: the first one ends
// in "TM" and the next begins with "24". What counts is that each caption stays exactly four
// characters long, since the table below finds them by multiplying.
constexpr std::string_view kCaptionText =
    "TM01TM02TM03TM04TM05TM06TM07TM08TM09TM10TM11TM12TM13TM14TM15TM16TM17TM18TM19TM20TM21TM22TM23TM"
    "24TM25TM26TM27TM28TM29TM30TM31TM32TM33TM34TM35TM36TM37TM38TM39TM40TM41TM42TM43TM44TM45TM46TM47"
    "TM48TM49TM50TM51TM52TM53TM54TM55TM56TM57TM58TM59TM60TM61TM62TM63TM64TM65TM66TM67TM68TM69TM70TM"
    "71TM72TM73TM74TM75TM76TM77TM78TM79TM80TM81TM82TM83TM84TM85TM86TM87TM88TM89TM90TM91TM92HM01HM02"
    "HM03HM04HM05HM06HM07HM08";

// The lambda runs at compile time, so the table is ready before any code of the program asks for
// it and there is no initialisation order to respect.
constexpr std::array<std::string_view, 100> kMachineCaptions = [] {
    // "TM01" ... "TM92", "HM01" ... "HM08", kept as static text so views into it stay valid.
    std::array<std::string_view, 100> captions{};
    // The index is the machine's flag position, so 0 to 91 are the TMs and 92 to 99 the HMs, in
    // the same order as kMachineMoves.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Caption i starts at character 4 * i: i = 0 gives "TM01", i = 23 starts at 92 and gives
        // "TM24", i = 92 starts at 368 and gives "HM01", and i = 99 covers 396 to 399, "HM08". The
        // view ends by its length and not by a terminating zero, so its data() must not be handed
        // to code that expects a C string: that would read on through the captions that follow.
        captions[i] = std::string_view(kCaptionText.data() + 4 * i, 4);
    }
    // Returning the array by value is fine for the views in it, as they point into the literal and
    // not into the array.
    return captions;
}();

} // namespace

// Like the other getters here, this hands out a span and copies no text. The array behind it has
// static storage, so a caller may keep the span, or a view taken from it, for as long as the
// program runs.
std::span<const std::string_view> colors()
{
    return kColors;
}

std::span<const std::string_view> types()
{
    return kTypes;
}

// The texts carry thousands separators and are meant for display. The value to store is the
// position, for example 2 for "1,640,000", and not the number the text shows.
std::span<const std::string_view> growthRates()
{
    return kGrowthRates;
}

// This is a second set of texts for the same six values, so the two lists have to be changed
// together.
std::span<const std::string_view> growthRateNames()
{
    // Being static keeps the array alive after the return; a plain local would leave the caller
    // with a span over dead storage. Each name shares its index with an amount in kGrowthRates:
    // index 1 is "Erratic" and "600,000", index 3 is "Medium Slow" and "1,059,860".
    static constexpr std::array<std::string_view, 6> kNames{
        "Medium Fast", "Erratic", "Fluctuating", "Medium Slow", "Fast", "Slow",
    };
    return kNames;
}

// The span starts at position 0 while the stored values start at 1, and nothing here makes up for
// that. A caller adds 1 when storing and subtracts 1 when reading: position 0, "Monster", is
// stored as 1 and position 14, "No eggs", as 15. A stored 0 has no text, and subtracting 1 from it
// would give an index outside the span.
std::span<const std::string_view> eggGroups()
{
    return kEggGroups;
}

// The span has 124 entries, so a number read from data must be below 124 before it is used as an
// index; a span's operator[] does not promise a check.
std::span<const std::string_view> abilities()
{
    return kAbilities;
}

std::span<const std::string_view> items()
{
    return kItems;
}

// The captions, the move names and the move numbers are three parallel lists joined by index
// alone. Index 0 reads "TM01", "Focus Punch" and 264 across them; index 92 reads "HM01", "Cut" and
// 15. A change to the order of one has to be made in the other two as well.
std::span<const std::string_view> machineCaptions()
{
    return kMachineCaptions;
}

// These are texts for display. To get from a machine to its move, go through machineMoveNumbers()
// at the same index instead of searching moves() for the text, because the spelling of the two
// lists may differ.
std::span<const std::string_view> machineMoves()
{
    return kMachineMoves;
}

// Each number is an index into moves(). The flag position and the move number are unrelated: flag
// 4 is "Roar" with move number 46.
std::span<const int> machineMoveNumbers()
{
    // The rows hold 17 numbers each and the last one 15, which helps to find a place: row r,
    // counted from 0, starts at index 17 * r. HM05 at index 96 is therefore the twelfth number of
    // the last row, 85 + 11, which is 432.
    static constexpr std::array<int, 100> kNumbers{
        264, 337, 352, 347, 46,  92,  258, 339, 331, 237, 241, 269, 58,  59,  63,  113, 182,
        240, 202, 219, 218, 76,  231, 85,  87,  89,  216, 91,  94,  247, 280, 104, 115, 351,
        53,  188, 201, 126, 317, 332, 259, 263, 290, 156, 213, 168, 211, 285, 289, 315, 355,
        411, 412, 206, 362, 374, 451, 203, 406, 409, 261, 318, 373, 153, 421, 371, 278, 416,
        397, 148, 444, 419, 86,  360, 14,  446, 244, 445, 399, 157, 404, 214, 363, 398, 138,
        447, 207, 365, 369, 164, 430, 433, 15,  19,  57,  70,  432, 249, 127, 431};
    return kNumbers;
}

// The list is built on the first call and kept; later calls return a span over the same vector.
// The language makes the first build safe when several threads arrive at once. The vector is
// const, so it does not reallocate under the spans already handed out.
std::span<const std::string_view> moves()
{
    // Pairing each name with its number means the order of the included data does not matter: the
    // number decides where a name ends up.
    struct Entry
    {
        int number;
        std::string_view name;
    };
    // The include supplies the initialisers of this array, so the included text has to consist of
    // entries that fit Entry, number first and name second.
    static constexpr Entry kEntries[] = {
#include "MoveNamesData.inc"
    };
    // An exception inside this initialiser leaves the static unset: it goes to the caller of
    // moves(), and the next call tries the build again.
    static const std::vector<std::string_view> names = [] {
        // The number of entries is also the number of slots, which works when the move numbers run
        // from 0 without gaps. With 468 entries the valid numbers are 0 to 467.
        std::vector<std::string_view> byNumber(std::size(kEntries));
        for (const Entry& entry : kEntries) {
            // at() checks the range, so a number equal to or above the entry count throws
            // std::out_of_range instead of writing past the vector. A negative number throws too,
            // since the cast turns it into a huge index. A repeated number is not noticed: the
            // later name replaces the earlier one and some other slot stays empty.
            byNumber.at(static_cast<std::size_t>(entry.number)) = entry.name;
        }
        return byNumber;
    }();
    return names;
}

} // namespace morvane::ValueLists
