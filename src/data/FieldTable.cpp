/*
 * Builds the one table that describes the fields of a species record: where each is stored, its
 * limits and the names it goes by. The rows are added in a fixed order, each taking its position
 * as its id, and the finished table is built once and then shared by the lookups by id and by
 * name. The value list functions below translate between stored numbers and list positions, which
 * differ for some lists and depend on the game for others.
 */
#include "FieldTable.h"

#include "AsciiCase.h"
#include "Games.h"
#include "RecordLayout.h"
#include "ValueLists.h"

#include <map>
#include <stdexcept>

namespace morvane {
namespace {

namespace L = RecordLayout;

// The field table's own `largest` of a list: its last index in the first game (Diamond and
// Pearl), the games the table's limits have always described.
int lastIndex(ValueList list)
{
    return static_cast<int>(valueListTexts(list, defaultGame()).size()) - 1;
}

class TableBuilder
{
public:
    FieldSpec& byteField(std::string cli, std::string json, FieldKind kind, int offset, int largest)
    {
        return add(kind, offset, 1, 0, 8, ValueList::None, largest, std::move(cli),
                   std::move(json));
    }
    FieldSpec& listField(std::string cli, std::string json, ValueList list, int offset, int width)
    {
        // The bit count follows the width, so a two-byte list such as the items uses all 16 bits.
        return add(FieldKind::List, offset, width, 0, 8 * width, list, lastIndex(list),
                   std::move(cli), std::move(json));
    }
    FieldSpec& add(FieldKind kind, int offset, int width, int bit, int bits, ValueList list,
                   int largest, std::string cli, std::string json)
    {
        // The id is the row's position, so the order of the calls in buildTable must match the
        // order of FieldId. A row put in the wrong place would give its own id and the following
        // ones to the wrong fields.
        const auto id = static_cast<FieldId>(m_rows.size());
        // The reference points into the growing vector, so it may be used only until the next row
        // is added, which can move the rows.
        return m_rows.emplace_back(FieldSpec{id,
                                             kind,
                                             offset,
                                             width,
                                             bit,
                                             bits,
                                             list,
                                             largest,
                                             std::move(cli),
                                             std::move(json),
                                             {},
                                             {},
                                             {},
                                             {}});
    }
    std::vector<FieldSpec> take() { return std::move(m_rows); }

private:
    std::vector<FieldSpec> m_rows;
};

// The table's short names of the six stats, in record order, and the names `show` gives them
// on its lines of base stats and of effort values.
constexpr std::array<std::string_view, 6> kStatHeaders = {"HP", "Atk", "Def", "Spe", "SpA", "SpD"};
// These names pair with kStatKeys by index, so the order of the arrays must stay the same.
constexpr std::array<std::string_view, 6> kShownStats = {"HP",  "ATK",     "DEF",
                                                         "SPD", "SP. ATK", "SP. DEF"};
constexpr std::array<std::string_view, 6> kShownEffortValues = {"HP",  "ATK",    "DEF",
                                                                "SPD", "SP.ATK", "SP.DEF"};

FieldSpec& labelled(FieldSpec& field, std::string header, std::string toolTip = {})
{
    field.header = std::move(header);
    field.toolTip = std::move(toolTip);
    // The same field is returned, so the call can be nested inside shown().
    return field;
}

// The line of `show` that the field begins (an empty label: it joins the line before) and the
// name it goes by within the line.
void shown(FieldSpec& field, std::string label, std::string_view name = {})
{
    field.showLabel = std::move(label);
    field.showName = std::string(name);
}

// A field with a line of its own in `show`, labelled as its column is.
void ownLine(FieldSpec& field, std::string header, std::string toolTip = {})
{
    // The header is passed on as a copy because it is needed a second time as the label.
    shown(labelled(field, header, std::move(toolTip)), header);
}

// Two list fields side by side ("type1" and "type2", "types.0" and "types.1", "Type 1" and
// "Type 2"), sharing a line of `show`.
void listPair(TableBuilder& t, const std::string& cli, const std::string& json, ValueList list,
              int offset, int width, const std::string& header, std::string showLabel)
{
    // For the held items, two bytes wide, the first pass makes "item1" at the offset and the
    // second "item2" two bytes further on. The command-line name and header count from 1, the JSON
    // name from 0.
    for (int n = 0; n < 2; ++n) {
        const std::string number = std::to_string(n + 1);
        shown(labelled(t.listField(cli + number, json + "." + std::to_string(n), list,
                                   offset + n * width, width),
                       header + " " + number),
              n == 0 ? std::move(showLabel) : std::string());
    }
}

std::vector<FieldSpec> buildTable()
{
    TableBuilder t;
    // The six base stats are consecutive bytes. Only the first carries a label, so the others join
    // its line.
    for (std::size_t s = 0; s < 6; ++s) {
        const std::string key(kStatKeys[s]);
        shown(labelled(t.byteField(key, "baseStats." + key, FieldKind::Number,
                                   L::kBaseStats + static_cast<int>(s), 255),
                       std::string(kStatHeaders[s])),
              s == 0 ? "Base stats" : "", kShownStats[s]);
    }
    listPair(t, "type", "types", ValueList::Types, L::kTypes, 1, "Type", "Types");
    ownLine(t.byteField("catchRate", "catchRate", FieldKind::Number, L::kCatchRate, 255),
            "Catch rate");
    ownLine(t.byteField("baseExp", "baseExp", FieldKind::Number, L::kBaseExp, 255), "Base exp");
    ownLine(t.listField("growthRate", "growthRate", ValueList::GrowthRates, L::kGrowthRate, 1),
            "Growth rate");
    for (std::size_t s = 0; s < 6; ++s) {
        const std::string key(kStatKeys[s]);
        // The effort values share one 16-bit word, two bits each: the fourth stat, Spe, has s = 3
        // and so bits 6 and 7. Two bits hold at most 3, hence the limit.
        shown(labelled(t.add(FieldKind::EffortValue, L::kEffortValues, 2, 2 * static_cast<int>(s),
                             2, ValueList::None, 3, "ev." + key, "effortValues." + key),
                       "EV " + std::string(kStatHeaders[s])),
              s == 0 ? "Effort values" : "", kShownEffortValues[s]);
    }
    listPair(t, "item", "heldItems", ValueList::Items, L::kHeldItems, 2, "Item", "Held items");
    // The numeric limit is 254, one less than the byte can hold; genderless is given as a word.
    ownLine(t.add(FieldKind::Gender, L::kGender, 1, 0, 8, ValueList::None, 254, "gender",
                  "gender.value"),
            "Gender", "The female share in 254ths (0-254), or \"genderless\"");
    // The limit is larger than one byte can store, so it applies to the field's value and not to
    // the stored byte.
    ownLine(t.byteField("hatchSteps", "hatchSteps", FieldKind::HatchSteps, L::kHatchSteps, 65280),
            "Hatch steps");
    ownLine(t.byteField("happiness", "happiness", FieldKind::Number, L::kHappiness, 255),
            "Happiness");
    listPair(t, "eggGroup", "eggGroups", ValueList::EggGroups, L::kEggGroups, 1, "Egg group",
             "Egg groups");
    listPair(t, "ability", "abilities", ValueList::Abilities, L::kAbilities, 1, "Ability",
             "Abilities");
    ownLine(t.byteField("runChance", "runChance", FieldKind::Number, L::kRunChance, 255),
            "Run chance", "Great Marsh run chance");
    ownLine(t.listField("color", "color", ValueList::Colors, L::kColor, 1), "Colour");
    // Eight flags go into each byte, the lowest bit first: flag 10 is bit 2 of the second byte.
    // The JSON name is that of the group, so it is shared by many rows, unlike the caption used on
    // the command line.
    for (int flag = 0; flag < kMachineCount; ++flag) {
        const std::string group = flag < kTmCount ? "tms" : "hms";
        const std::string caption(ValueLists::machineCaptions()[static_cast<std::size_t>(flag)]);
        // A machine's tool tip is its move, which is the game's. The TMs and the HMs each have
        // their line in `show`, which lists the checked ones by caption.
        shown(labelled(t.add(FieldKind::MachineFlag, L::kTmHmFlags + flag / 8, 1, flag % 8, 1,
                             ValueList::None, 1, lowerAscii(caption), group),
                       caption),
              flag == 0          ? "TMs"
              : flag == kTmCount ? "HMs"
                                 : "");
    }
    return t.take();
}

} // namespace

const std::vector<FieldSpec>& fieldTable()
{
    // The table is built on the first call and not changed afterwards, so references and pointers
    // to its rows stay valid.
    static const std::vector<FieldSpec> table = [] {
        std::vector<FieldSpec> rows = buildTable();
        // Only the number of rows is compared. Their order is up to buildTable.
        if (rows.size() != kFieldCount) {
            throw std::logic_error("the field table does not match the list of field ids");
        }
        return rows;
    }();
    return table;
}

const FieldSpec& fieldSpec(FieldId id)
{
    // An id outside the table throws std::out_of_range.
    return fieldTable().at(static_cast<std::size_t>(id));
}

const FieldSpec* findFieldByName(std::string_view cliName)
{
    static const std::map<std::string, const FieldSpec*, std::less<>> byName = [] {
        std::map<std::string, const FieldSpec*, std::less<>> names;
        for (const FieldSpec& field : fieldTable()) {
            // Names are lowered here and again at lookup, which makes the search ignore case. The
            // pointers lead into the shared table, and if two rows had the same name the first
            // would keep it.
            names.emplace(lowerAscii(field.cliName), &field);
        }
        return names;
    }();
    const auto found = byName.find(lowerAscii(cliName));
    return found == byName.end() ? nullptr : found->second;
}

std::span<const std::string_view> valueListTexts(ValueList list, const Game& game)
{
    switch (list) {
    case ValueList::None:
        return {};
    case ValueList::Types:
        return ValueLists::types();
    case ValueList::GrowthRates:
        return ValueLists::growthRates();
    case ValueList::Items:
        return game.items;
    case ValueList::EggGroups:
        return ValueLists::eggGroups();
    case ValueList::Abilities:
        return game.abilities;
    case ValueList::Colors:
        return ValueLists::colors();
    }
    // Reached only by a value that is not one of the enumerators. Without a default label, the
    // compiler can warn when a new list is not handled above.
    throw std::out_of_range("unknown value list");
}

int lastListIndex(const FieldSpec& field, const Game& game)
{
    // The row's own `largest` was taken from the default game, so for a list the limit is worked
    // out again from this game's texts.
    return field.kind == FieldKind::List
               ? static_cast<int>(valueListTexts(field.list, game).size()) - 1
               : field.largest;
}

int listIndexForStored(ValueList list, int stored, const Game& game)
{
    int index = stored;
    if (list == ValueList::EggGroups) {
        // Egg groups are stored from 1: a stored 1 is index 0, and a stored 0 becomes -1, which
        // the range test turns into "not in the list".
        index = stored - 1;
    } else if (list == ValueList::Colors && stored >= 12) {
        // A colour may be stored with 128 added: 131 becomes index 3. Values from 12 to 127 turn
        // negative here and so give -1.
        index = stored - 128;
    }
    const auto size = static_cast<int>(valueListTexts(list, game).size());
    return index >= 0 && index < size ? index : -1;
}

int storedForListIndex(ValueList list, int listIndex)
{
    // Undoes the shift of the egg groups only. A colour is written as its plain index, so one read
    // from 131 becomes 3. The index is not checked against the list here.
    return list == ValueList::EggGroups ? listIndex + 1 : listIndex;
}

} // namespace morvane
