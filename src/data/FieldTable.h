// The one list of the species record's fields: where each lies in the 44 bytes, how it is
// packed, the list that names its values, the largest value its box takes, and the names it
// goes by (the command-line field, the JSON key path, from which the CSV columns follow, the
// table's header, the labels of `show`). The record codec, the command-line tool and the export
// all derive from this table.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct Game;

enum class FieldKind
{
    Number,      // one byte shown as its value
    List,        // a byte or word shown as the entry of a value list
    EffortValue, // two bits of the effort-value word
    Gender,      // 0-254 slider position; 255 means the species has no gender
    HatchSteps,  // one byte in units of 256 steps, shown as steps
    MachineFlag, // one bit of the TM/HM flag bytes
};

// The value lists a field can take its entries from.
enum class ValueList
{
    None,
    Types,
    GrowthRates,
    Items,
    EggGroups,
    Abilities,
    Colors,
};

// The fields in the order the export lists them; the machines follow as TM01 … HM08.
enum class FieldId : int
{
    hp,
    attack,
    defense,
    speed,
    spAttack,
    spDefense,
    type1,
    type2,
    catchRate,
    baseExp,
    growthRate,
    evHp,
    evAttack,
    evDefense,
    evSpeed,
    evSpAttack,
    evSpDefense,
    item1,
    item2,
    gender,
    hatchSteps,
    happiness,
    eggGroup1,
    eggGroup2,
    ability1,
    ability2,
    runChance,
    color,
    firstMachine, // flag 0 (TM01); flag n is firstMachine + n
};

// The six stats in record order, by the names the field names ("hp", "ev.hp") and the export's
// keys use.
inline constexpr std::array<std::string_view, 6> kStatKeys = {"hp",    "attack",   "defense",
                                                              "speed", "spAttack", "spDefense"};

inline constexpr int kMachineCount = 100; // TM01-TM92 are flags 0-91, HM01-HM08 flags 92-99
inline constexpr int kTmCount = 92;
inline constexpr std::size_t kFieldCount =
    static_cast<std::size_t>(FieldId::firstMachine) + kMachineCount;

constexpr FieldId machineField(int flag)
{
    return static_cast<FieldId>(static_cast<int>(FieldId::firstMachine) + flag);
}

struct FieldSpec
{
    FieldId id;
    FieldKind kind;
    int offset; // first byte within the record
    int width;  // bytes holding the field: 1, or 2 for a little-endian word
    int bit;    // lowest bit of the field within those bytes (0 unless packed)
    int bits;   // how many bits the field owns there
    ValueList list;
    int largest;          // the largest value its box takes (for a list: lastListIndex, per game)
    std::string cliName;  // "hp", "ev.hp", "type1", "tm01" …
    std::string jsonPath; // "baseStats.hp", "types.0", "gender.value", "tms" …
    std::string header;   // the species table's column: "HP", "Type 1", "EV SpA", "TM01" …
    std::string toolTip;  // the column's tool tip, when it has one of its own
    // How `show` prints the field: a field with a `showLabel` begins a line of that label, and
    // the fields after it without one join that line ("Base stats", "Types", "TMs" …);
    // `showName`, when there is one, stands before the value within the line ("SP. ATK").
    std::string showLabel;
    std::string showName;
};

// Every field, in FieldId order (kFieldCount rows).
const std::vector<FieldSpec>& fieldTable();
const FieldSpec& fieldSpec(FieldId id);

// The field of a command-line name, compared without regard to ASCII case; nullptr when none.
const FieldSpec* findFieldByName(std::string_view cliName);

// The texts of a value list in this game (empty for ValueList::None). Only the held items
// differ between the games.
std::span<const std::string_view> valueListTexts(ValueList list, const Game& game);
// The last entry of the field's list in this game; for any other field its `largest`.
int lastListIndex(const FieldSpec& field, const Game& game);

// The entry that shows `stored` in this game, or -1 when the list has none (a type above 17, an
// egg group of 0 or above 15, a colour of 11 to 127 or above 138, an item the game does not
// have, …). A colour stored with bit 7 set shows the entry of its low bits.
int listIndexForStored(ValueList list, int stored, const Game& game);
// The value an entry stands for in the record: the egg groups count from 1, the others from 0.
int storedForListIndex(ValueList list, int listIndex);

} // namespace morvane
