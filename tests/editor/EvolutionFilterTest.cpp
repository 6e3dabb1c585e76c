// The species table's evolution filter terms over the test support's evolution file.
#include "DiamondGame.h"
#include "EvolutionFixture.h"
#include "SpeciesFilter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

// The records of the list entries the filter keeps.
std::vector<int> kept(std::string_view text, std::span<const EvolutionRecord> evolutions,
                      std::string* problem = nullptr)
{
    const Game& g = test::dp();
    const SpeciesFilter filter(text, g, evolutions);
    // The evolution records are passed in as a span, and an empty span stands for having no
    // evolution data.
    if (problem != nullptr) {
        *problem = filter.problem();
    }
    std::vector<int> records;
    for (std::size_t entry = 0; entry < g.species.size(); ++entry) {
        // A default species record is enough here, because the tests use only evolution terms,
        // which are decided by the entry and the evolution records.
        if (filter.matches(static_cast<int>(entry), SpeciesRecord{})) {
            records.push_back(g.species[entry].record);
        }
    }
    return records;
}

TEST(EvolutionFilter, MethodsAndWhatASpeciesEvolvesInto)
{
    // The decoded records stay in a local variable for the whole test, as the filter is given only
    // a span over them.
    const auto records = decodeEvolutions(test::evolutionMembers(test::dp()));
    const struct
    {
        const char* filter;
        std::vector<int> records;
    } cases[] = {
        {"evolves:beauty", {349}},
        {"evolves:15", {349}},
        {"evolves:magnetic-field", {82}},
        {"evolves:Moss-Rock", {133}},
        {"evolves:trade", {64}},
        {"evolves-from:eevee", {134, 135, 136, 196, 197, 470, 471}},
        {"evolves-from:Burmy", {413, 414}},
        {"evolves-from:bulbasaur", {2}},
        {"evolves-from:ditto", {}},
        // With the other terms: all must hold.
        {"evolves-from:eevee evolves:trade", {}},
        {"evolves-from:wurmple evolves:level", {266, 268}},
    };
    // The empty problem text matters for the cases that keep nothing: "ditto" is a known species
    // that nothing evolves from, so an empty result is a valid answer there and not a bad term.
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(kept(c.filter, records, &problem), c.records) << c.filter;
        EXPECT_EQ(problem, "") << c.filter;
    }
}

TEST(EvolutionFilter, TermsItCannotUseKeepNothingAndSayWhy)
{
    const auto records = decodeEvolutions(test::evolutionMembers(test::dp()));
    const struct
    {
        const char* filter;
        bool withRecords;
        const char* problem;
    } cases[] = {
        {"evolves:fly", true, "no evolution method \"fly\""},
        {"evolves:none", true, "no evolution method"},
        {"evolves-from:eevie", true, "no species \"eevie\""},
        {"evolves>3", true, "evolves:VALUE"},
        {"evolves:item", false, "no evolution data"},
    };
    // A term that cannot be used must not be skipped, since the filter would then keep the whole
    // list. It keeps no entry, and the problem text has to contain the expected part; the rest of
    // the wording is free.
    for (const auto& c : cases) {
        std::string problem;
        // Both branches are converted to a span by hand because the conditional operator needs one
        // common type. The last case has a valid term and fails only for lack of records.
        EXPECT_TRUE(kept(c.filter,
                         c.withRecords ? std::span<const EvolutionRecord>(records)
                                       : std::span<const EvolutionRecord>(),
                         &problem)
                        .empty())
            << c.filter;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.filter << ": " << problem;
    }
}

} // namespace
} // namespace morvane
