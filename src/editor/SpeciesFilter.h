// Which rows the species table's filter box keeps. The filter is a list of terms separated by
// spaces, all of which must hold:
//   plain text   a dex number or range ("25", "1-151"), or a text found in the name, a type or
//                an ability (without regard to case, ' matching ’)
//   KEY:VALUE    a column's value: type:rock (either type), ability:levitate, egg:dragon,
//                item:…, growth:…, color:…, or one field by its command-line name (type2:…,
//                ability1:…); name:TEXT (found in the name); dex:N or dex:N-M
//   evolves:METHOD  the species' evolution record has an entry of that method (its command-line
//                name, evolves:item, or number); evolves-from:SPECIES  it is what that species
//                evolves into (evolves-from:eevee). Both need the game's evolution records.
//   learns:MOVE  the species' level-up list holds the move at any level (learns:earthquake,
//                learns:"leech seed"); needs the game's level-up lists.
//   KEY OP N     a number: hp>100, bst>=500, speed<=30, catchrate=45, ev.attack!=0 (OP one
//                of = : != < <= > >=; bst and total are the six base stats added up)
// A value with spaces is written in double quotes (ability:"rock head") or without its spaces
// (ability:rockhead). A term the filter does not understand keeps no row and says why.
#pragma once

#include "EvolutionRecord.h"
#include "LevelUpMoves.h"
#include "RecordCodec.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

class SpeciesFilter
{
public:
    // Keeps every row.
    SpeciesFilter() = default;
    // The filter for this game's lists (a type or an ability is looked up once, here), and its
    // evolution records and level-up lists (index = species record; empty when the file has
    // none: the terms that need them then keep no row and say why). Keeps views of both.
    SpeciesFilter(std::string_view text, const Game& game,
                  std::span<const EvolutionRecord> evolutions = {},
                  std::span<const LevelUpList> levelUp = {});

    // What the terms of a filter text need beside the species records, so that a caller reads
    // those only for a filter that uses them.
    struct Needs
    {
        bool evolutions = false;
        bool levelUp = false;
    };
    static Needs needs(std::string_view text);

    // Whether entry `entry` of the game's species list, whose record is `record`, is kept.
    bool matches(int entry, const SpeciesRecord& record) const;
    bool keepsAll() const { return m_terms.empty(); }
    // What was not understood, for the user ("unknown column \"foo\""); empty when all was.
    const std::string& problem() const { return m_problem; }

    // One term of the filter, made ready for the rows: a list value looked up once.
    struct Term
    {
        enum class Kind
        {
            Plain,       // dex range or text in the name, a type or an ability
            Dex,         // dex:N-M
            Name,        // name:TEXT
            List,        // one of the list fields holds one of the entries
            Compare,     // a number field (or the stat total) against a number
            EvolvesBy,   // evolves:METHOD (`number` is the method)
            EvolvesFrom, // evolves-from:SPECIES (`number` is that species' record)
            Learns,      // learns:MOVE (`number` is the move)
            Nothing      // not understood: keeps no row
        };
        enum class Op
        {
            Equal,
            NotEqual,
            Less,
            LessOrEqual,
            Greater,
            GreaterOrEqual
        };
        Kind kind = Kind::Nothing;
        std::string text;            // Plain, Name: folded
        std::pair<int, int> range{}; // Plain (when a range), Dex
        bool plainIsRange = false;   // Plain
        std::vector<FieldId> fields; // List: one or two; Compare: one (none: see ofDex)
        std::vector<bool> entries;   // List: the entry indices that match
        bool negate = false;         // List: !=
        Op op = Op::Equal;           // Compare
        int number = 0;              // Compare
        bool ofDex = false;          // Compare: the dex number (else, no field: the stat total)
    };

private:
    const Game* m_game = nullptr;
    std::span<const EvolutionRecord> m_evolutions;
    std::span<const LevelUpList> m_levelUp;
    std::vector<Term> m_terms;
    std::string m_problem;
};

// The same as SpeciesFilter(filter, game).matches(entry, record).
bool matchesFilter(const Game& game, int entry, const SpeciesRecord& record,
                   std::string_view filter);

// The six base stats added up.
int statTotal(const SpeciesRecord& record);

} // namespace morvane
