// Platinum: Diamond/Pearl's lists with the forms that have records of their own (Giratina,
// Shaymin, Rotom) and three more items.
#include "GameDescriptions.h"

#include <algorithm>
#include <array>

namespace morvane::games {
namespace {

// The forms kept in records of their own, each listed right after its species (whose entry
// may be renamed to tell it from the forms).
struct FormGroup
{
    std::string_view species;
    std::string_view renamed; // the species' own entry; empty when it keeps its name
    std::array<SpeciesListEntry, 5> forms;
    std::size_t formCount;
};

constexpr std::array<FormGroup, 3> kForms{{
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

// The items past Diamond/Pearl's last (464).
constexpr std::array<std::string_view, 3> kNewItems{"Vs. Recorder", "Gracidea", "Secret Key"};
constexpr std::size_t kGriseousOrb = 112; // "???" in Diamond/Pearl

struct Lists
{
    std::vector<SpeciesListEntry> species;
    std::vector<std::string_view> items;
    FamilyLists view;

    Lists()
    {
        const FamilyLists& earlier = diamondPearlLists();
        for (const SpeciesListEntry& entry : earlier.species) {
            const auto group = std::find_if(kForms.begin(), kForms.end(), [&](const FormGroup& g) {
                return g.species == entry.name;
            });
            if (group == kForms.end()) {
                species.push_back(entry);
                continue;
            }
            species.push_back({group->renamed.empty() ? entry.name : group->renamed, entry.record});
            species.insert(species.end(), group->forms.begin(),
                           group->forms.begin() + static_cast<std::ptrdiff_t>(group->formCount));
        }
        items.assign(earlier.items.begin(), earlier.items.end());
        items[kGriseousOrb] = "Griseous Orb";
        items.insert(items.end(), kNewItems.begin(), kNewItems.end());
        view = {species, items, earlier.machineMoves, earlier.machineMoveNumbers};
    }
};

} // namespace

const FamilyLists& platinumLists()
{
    static const Lists lists;
    return lists.view;
}

void addPlatinum(std::vector<Game>& games)
{
    games.push_back(describeGame({.name = "Platinum",
                                  .option = "platinum",
                                  .codePrefix = "CPU",
                                  .speciesPath = "poketool/personal/pl_personal.narc",
                                  .memberCount = 508,
                                  .family = ListFamily::Platinum,
                                  .familyName = "Platinum",
                                  .familyKey = "platinum",
                                  .textPath = "msgdata/pl_msg.narc",
                                  .textBanks = {412, 647, 610, 392},
                                  .evolutionPath = "poketool/personal/evo.narc",
                                  .levelUpPath = "poketool/personal/wotbl.narc"},
                                 platinumLists()));
}

} // namespace morvane::games
