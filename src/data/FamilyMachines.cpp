/*
 * Compares each species with the records it evolves into and lists the machines lost on the way.
 * For each species it gathers the direct targets with their forms, removes repeats, then tests the
 * machine flags of both records. Only single steps are compared, so a gap further along shows up
 * under the species in between.
 */
#include "FamilyMachines.h"

#include "EvolutionFamily.h"
#include "FieldTable.h"
#include "RecordCodec.h"

#include <algorithm>

namespace morvane {
namespace {

bool canLearn(const RecordBytes& record, int machine)
{
    return storedBits(record, fieldSpec(machineField(machine))) != 0;
}

} // namespace

std::vector<MachineGap> familyMachineGaps(std::span<const RecordBytes> species,
                                          std::span<const EvolutionRecord> evolutions,
                                          const Game& game)
{
    const int count = static_cast<int>(std::min(species.size(), evolutions.size()));
    std::vector<MachineGap> gaps;
    for (int from = 0; from < count; ++from) {
        std::vector<int> targets;
        for (const EvolutionLink& link : evolvesInto(evolutions, from)) {
            for (const int form : recordsOfSameSpecies(game, link.to)) {
                targets.push_back(form);
            }
        }
        // Sorting gives the promised order and puts equal records side by side, which unique
        // needs. Two links to one species would otherwise report its gaps twice.
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        const RecordBytes& learner = species[static_cast<std::size_t>(from)];
        for (const int to : targets) {
            // Adding forms can bring back the species itself. A target needs only a species
            // record, so the bound is that archive's size and not `count`.
            if (to == from || to >= static_cast<int>(species.size())) {
                continue;
            }
            const RecordBytes& evolved = species[static_cast<std::size_t>(to)];
            for (int machine = 0; machine < kMachineCount; ++machine) {
                if (canLearn(learner, machine) && !canLearn(evolved, machine)) {
                    gaps.push_back({from, to, machine});
                }
            }
        }
    }
    return gaps;
}

} // namespace morvane
