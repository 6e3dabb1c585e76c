// Diamond and Pearl: the lists the window has always shown (SpeciesTable, ValueLists), which
// the later families build on.
#include "GameDescriptions.h"
#include "SpeciesTable.h"
#include "ValueLists.h"

namespace morvane::games {
namespace {

// Builds the lists once from the shared tables and keeps the species entries next to the view made
// from them, so that both live equally long.
struct Lists
{
    std::vector<SpeciesListEntry> species;
    FamilyLists view;

    Lists()
    {
        // Follows the order of the species table, so an index means the same species in both
        // lists.
        for (const SpeciesEntry& entry : speciesTable()) {
            species.push_back({entry.name, entry.recordNumber});
        }
        // Comes after the loop because the view has to be made from the filled vector.
        view = {species, ValueLists::items(), ValueLists::machineMoves(),
                ValueLists::machineMoveNumbers()};
    }
};

// Diamond and Pearl differ in these four arguments alone; the rest is shared.
Game describe(std::string_view name, std::string_view option, std::string_view code,
              std::string_view speciesPath)
{
    return describeGame({.name = name,
                         .option = option,
                         .codePrefix = code,
                         .speciesPath = speciesPath,
                         .memberCount = kDiamondPearlMembers,
                         .family = ListFamily::DiamondPearl,
                         .familyName = "Diamond/Pearl",
                         .familyKey = "diamond-pearl",
                         .textPath = "msgdata/msg.narc",
                         .textBanks = {362, 588, 552, 344},
                         .evolutionPath = "poketool/personal/evo.narc",
                         .levelUpPath = "poketool/personal/wotbl.narc"},
                        diamondPearlLists());
}

} // namespace

const FamilyLists& diamondPearlLists()
{
    // Built on the first call, so no start-up order matters, and the returned reference stays
    // valid.
    static const Lists lists;
    return lists.view;
}

// Appends behind the games already present, Diamond before Pearl.
void addDiamondPearl(std::vector<Game>& games)
{
    games.push_back(describe("Diamond", "diamond", "ADA", "poketool/personal/personal.narc"));
    games.push_back(describe("Pearl", "pearl", "APA", "poketool/personal_pearl/personal.narc"));
}

} // namespace morvane::games
