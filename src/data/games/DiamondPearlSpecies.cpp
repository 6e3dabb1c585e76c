// The species list: display names in list order. The record each entry edits follows from its
// position (see recordNumberForPosition), so the names are the only data kept here.
#include "AsciiCase.h"
#include "SpeciesTable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace morvane {
namespace {

// clang-format off
constexpr std::array<std::string_view, kSpeciesCount> kNames{
    "Bulbasaur", "Ivysaur", "Venusaur", "Charmander", "Charmeleon", "Charizard", "Squirtle",
    "Wartortle", "Blastoise", "Caterpie", "Metapod", "Butterfree", "Weedle", "Kakuna", "Beedrill",
    "Pidgey", "Pidgeotto", "Pidgeot", "Rattata", "Raticate", "Spearow", "Fearow", "Ekans", "Arbok",
    "Pikachu", "Raichu", "Sandshrew", "Sandslash", "Nidoran (f)", "Nidorina", "Nidoqueen",
    "Nidoran (m)", "Nidorino", "Nidoking", "Clefairy", "Clefable", "Vulpix", "Ninetales",
    "Jigglypuff", "Wigglytuff", "Zubat", "Golbat", "Oddish", "Gloom", "Vileplume", "Paras",
    "Parasect", "Venonat", "Venomoth", "Diglett", "Dugtrio", "Meowth", "Persian", "Psyduck",
    "Golduck", "Mankey", "Primeape", "Growlithe", "Arcanine", "Poliwag", "Poliwhirl", "Poliwrath",
    "Abra", "Kadabra", "Alakazam", "Machop", "Machoke", "Machamp", "Bellsprout", "Weepinbell",
    "Victreebel", "Tentacool", "Tentacruel", "Geodude", "Graveler", "Golem", "Ponyta", "Rapidash",
    "Slowpoke", "Slowbro", "Magnemite", "Magneton", "Farfetch'd", "Doduo", "Dodrio", "Seel",
    "Dewgong", "Grimer", "Muk", "Shellder", "Cloyster", "Gastly", "Haunter", "Gengar", "Onix",
    "Drowzee", "Hypno", "Krabby", "Kingler", "Voltorb", "Electrode", "Exeggcute", "Exeggutor",
    "Cubone", "Marowak", "Hitmonlee", "Hitmonchan", "Lickitung", "Koffing", "Weezing", "Rhyhorn",
    "Rhydon", "Chansey", "Tangela", "Kangaskhan", "Horsea", "Seadra", "Goldeen", "Seaking",
    "Staryu", "Starmie", "Mr. Mime", "Scyther", "Jynx", "Electabuzz", "Magmar", "Pinsir", "Tauros",
    "Magikarp", "Gyarados", "Lapras", "Ditto", "Eevee", "Vaporeon", "Jolteon", "Flareon",
    "Porygon", "Omanyte", "Omastar", "Kabuto", "Kabutops", "Aerodactyl", "Snorlax", "Articuno",
    "Zapdos", "Moltres", "Dratini", "Dragonair", "Dragonite", "Mewtwo", "Mew", "Chikorita",
    "Bayleef", "Meganium", "Cyndaquil", "Quilava", "Typhlosion", "Totodile", "Croconaw",
    "Feraligatr", "Sentret", "Furret", "Hoothoot", "Noctowl", "Ledyba", "Ledian", "Spinarak",
    "Ariados", "Crobat", "Chinchou", "Lanturn", "Pichu", "Cleffa", "Igglybuff", "Togepi",
    "Togetic", "Natu", "Xatu", "Mareep", "Flaaffy", "Ampharos", "Bellossom", "Marill", "Azumarill",
    "Sudowoodo", "Politoed", "Hoppip", "Skiploom", "Jumpluff", "Aipom", "Sunkern", "Sunflora",
    "Yanma", "Wooper", "Quagsire", "Espeon", "Umbreon", "Murkrow", "Slowking", "Misdreavus",
    "Unown", "Wobbuffet", "Girafarig", "Pineco", "Forretress", "Dunsparce", "Gligar", "Steelix",
    "Snubbull", "Granbull", "Qwilfish", "Scizor", "Shuckle", "Heracross", "Sneasel", "Teddiursa",
    "Ursaring", "Slugma", "Magcargo", "Swinub", "Piloswine", "Corsola", "Remoraid", "Octillery",
    "Delibird", "Mantine", "Skarmory", "Houndour", "Houndoom", "Kingdra", "Phanpy", "Donphan",
    "Porygon2", "Stantler", "Smeargle", "Tyrogue", "Hitmontop", "Smoochum", "Elekid", "Magby",
    "Miltank", "Blissey", "Raikou", "Entei", "Suicune", "Larvitar", "Pupitar", "Tyranitar",
    "Lugia", "Ho-oh", "Celebi", "Treecko", "Grovyle", "Sceptile", "Torchic", "Combusken",
    "Blaziken", "Mudkip", "Marshtomp", "Swampert", "Poochyena", "Mightyena", "Zigzagoon",
    "Linoone", "Wurmple", "Silcoon", "Beautifly", "Cascoon", "Dustox", "Lotad", "Lombre",
    "Ludicolo", "Seedot", "Nuzleaf", "Shiftry", "Taillow", "Swellow", "Wingull", "Pelipper",
    "Ralts", "Kirlia", "Gardevoir", "Surskit", "Masquerain", "Shroomish", "Breloom", "Slakoth",
    "Vigoroth", "Slaking", "Nincada", "Ninjask", "Shedinja", "Whismur", "Loudred", "Exploud",
    "Makuhita", "Hariyama", "Azurill", "Nosepass", "Skitty", "Delcatty", "Sableye", "Mawile",
    "Aron", "Lairon", "Aggron", "Meditite", "Medicham", "Electrike", "Manectric", "Plusle",
    "Minun", "Volbeat", "Illumise", "Roselia", "Gulpin", "Swalot", "Carvanha", "Sharpedo",
    "Wailmer", "Wailord", "Numel", "Camerupt", "Torkoal", "Spoink", "Grumpig", "Spinda",
    "Trapinch", "Vibrava", "Flygon", "Cacnea", "Cacturne", "Swablu", "Altaria", "Zangoose",
    "Seviper", "Lunatone", "Solrock", "Barboach", "Whiscash", "Corphish", "Crawdaunt", "Baltoy",
    "Claydol", "Lileep", "Cradily", "Anorith", "Armaldo", "Feebas", "Milotic", "Castform",
    "Kecleon", "Shuppet", "Banette", "Duskull", "Dusclops", "Tropius", "Chimecho", "Absol",
    "Wynaut", "Snorunt", "Glalie", "Spheal", "Sealeo", "Walrein", "Clamperl", "Huntail",
    "Gorebyss", "Relicanth", "Luvdisc", "Bagon", "Shelgon", "Salamence", "Beldum", "Metang",
    "Metagross", "Regirock", "Regice", "Registeel", "Latias", "Latios", "Kyogre", "Groudon",
    "Rayquaza", "Jirachi", "Deoxys (Normal)", "Deoxys (Attack)", "Deoxys (Defense)",
    "Deoxys (Speed)", "Turtwig", "Grotle", "Torterra", "Chimchar", "Monferno", "Infernape",
    "Piplup", "Prinplup", "Empoleon", "Starly", "Staravia", "Staraptor", "Bidoof", "Bibarel",
    "Kricketot", "Kricketune", "Shinx", "Luxio", "Luxray", "Budew", "Roserade", "Cranidos",
    "Rampardos", "Shieldon", "Bastiodon", "Burmy", "Wormadam (Plant)", "Wormadam (Sandy)",
    "Wormadam (Trash)", "Mothim", "Combee", "Vespiquen", "Pachirisu", "Buizel", "Floatzel",
    "Cherubi", "Cherrim", "Shellos", "Gastrodon", "Ambipom", "Drifloon", "Drifblim", "Buneary",
    "Lopunny", "Mismagius", "Honchkrow", "Glameow", "Purugly", "Chingling", "Stunky", "Skuntank",
    "Bronzor", "Bronzong", "Bonsly", "Mime Jr.", "Happiny", "Chatot", "Spiritomb", "Gible",
    "Gabite", "Garchomp", "Munchlax", "Riolu", "Lucario", "Hippopotas", "Hippowdon", "Skorupi",
    "Drapion", "Croagunk", "Toxicroak", "Carnivine", "Finneon", "Lumineon", "Mantyke", "Snover",
    "Abomasnow", "Weavile", "Magnezone", "Lickilicky", "Rhyperior", "Tangrowth", "Electivire",
    "Magmortar", "Togekiss", "Yanmega", "Leafeon", "Glaceon", "Gliscor", "Mamoswine", "Porygon-Z",
    "Gallade", "Probopass", "Dusknoir", "Froslass", "Rotom", "Uxie", "Mesprit", "Azelf", "Dialga",
    "Palkia", "Heatran", "Regigigas", "Giratina", "Cresselia", "Phione", "Manaphy", "Darkrai",
    "Shaymin", "Arceus",
};
// clang-format on

constexpr int recordNumberOf(int position)
{
    // The extra forms sit at the end of the archive, after the 493 species and the two unused
    // records 494 and 495, but the list shows them next to their base form.
    if (position <= 385) {
        // The list counts from 0 and the records from 1, hence the added 1: position 0 is record 1
        // and position 385 is record 386.
        return position + 1; // Bulbasaur to Deoxys (Normal): the national number
    }
    if (position <= 388) {
        // Subtracting 386, the first position of this group, makes it count from 0: positions 386,
        // 387 and 388 give records 496, 497 and 498.
        return 496 + (position - 386); // Deoxys (Attack), (Defense), (Speed)
    }
    if (position <= 415) {
        // The three extra Deoxys entries push the later species back by three, which turns the + 1
        // above into - 2. Turtwig at position 389 is record 387, and Wormadam (Plant) at 415 is
        // record 413.
        return position - 2; // Turtwig to Wormadam (Plant)
    }
    if (position <= 417) {
        // These two carry on where the Deoxys forms stopped at 498: position 416 is record 499 and
        // 417 is record 500.
        return 499 + (position - 416); // Wormadam (Sandy), (Trash)
    }
    // By now five extra forms precede the entry, so the shift is 1 - 5 = -4. Mothim at position
    // 418 is record 414, right after Wormadam's 413, and Arceus at 497 is record 493. The tests
    // above run in rising order and each relies on the earlier ones having failed, so they cannot
    // be reordered.
    return position - 4; // Mothim to Arceus
}

// Joins each name with its record number and the offset derived from it. It runs at compile time,
// where an index outside kNames would be a compile error and not a stray read.
constexpr std::array<SpeciesEntry, kSpeciesCount> buildTable()
{
    std::array<SpeciesEntry, kSpeciesCount> table{};
    for (int p = 0; p < kSpeciesCount; ++p) {
        // The offset must be computed from the record and not from p, as the two part ways after
        // the first 386 entries.
        const int record = recordNumberOf(p);
        table[static_cast<std::size_t>(p)] = {kNames[static_cast<std::size_t>(p)], record,
                                              diamondPearlRecordOffset(record)};
    }
    return table;
}

// Being constexpr, the table needs no set-up at run time and can be checked by the assertions
// below.
constexpr auto kTable = buildTable();

// The three checks pin the ends of the mapping, so a slip in recordNumberOf or in the offset
// formula stops the build. They agree with records 44 bytes apart: record 1 lies at 4104.
static_assert(kTable[0].recordOffset == 4104);    // Bulbasaur
// Record 496 is 495 records after the first: 4104 + 495 * 44 = 25884.
static_assert(kTable[386].recordOffset == 25884); // Deoxys (Attack)
// Record 493 gives 4104 + 492 * 44 = 25752. That is below the offset of entry 386, which shows
// that offsets do not rise steadily along the list.
static_assert(kTable[497].recordOffset == 25752); // Arceus

} // namespace

const std::array<SpeciesEntry, kSpeciesCount>& speciesTable()
{
    return kTable;
}

// The checked way in for callers outside this file; recordNumberOf itself trusts its argument.
int recordNumberForPosition(int position)
{
    // Without this test a bad position would still yield a plausible number: -1 would give record
    // 0, and 498 would give 494, one of the unused records.
    if (position < 0 || position >= kSpeciesCount) {
        throw std::out_of_range("species list position " + std::to_string(position) +
                                " is outside 0-" + std::to_string(kSpeciesCount - 1));
    }
    return recordNumberOf(position);
}

// Returns the list position and not the record number; recordNumberForPosition makes the step from
// one to the other. Position 0 is a valid hit, so a caller has to test whether the optional holds
// a value, not whether that value is non-zero.
std::optional<int> findSpecies(std::string_view name)
{
    for (int p = 0; p < kSpeciesCount; ++p) {
        // The form is part of the name, so "deoxys (attack)" is found at 386 while "Deoxys" alone
        // equals no entry. The search goes from the front and stops at the first match.
        if (equalIgnoringAsciiCase(kTable[static_cast<std::size_t>(p)].name, name)) {
            return p;
        }
    }
    // An unknown or empty name ends here as an ordinary result, unlike a bad position above, which
    // throws.
    return std::nullopt;
}

} // namespace morvane
