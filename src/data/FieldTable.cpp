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
    void byteField(std::string cli, std::string json, FieldKind kind, int offset, int largest)
    {
        add(kind, offset, 1, 0, 8, ValueList::None, largest, std::move(cli), json, {json});
    }
    void listField(std::string cli, std::string json, ValueList list, int offset, int width)
    {
        add(FieldKind::List, offset, width, 0, 8 * width, list, lastIndex(list), std::move(cli),
            json, {json + ".index", json + ".text"});
    }
    void add(FieldKind kind, int offset, int width, int bit, int bits, ValueList list, int largest,
             std::string cli, std::string json, std::vector<std::string> columns)
    {
        const auto id = static_cast<FieldId>(m_rows.size());
        m_rows.push_back({id, kind, offset, width, bit, bits, list, largest, std::move(cli),
                          std::move(json), std::move(columns)});
    }
    std::vector<FieldSpec> take() { return std::move(m_rows); }

private:
    std::vector<FieldSpec> m_rows;
};

std::vector<FieldSpec> buildTable()
{
    TableBuilder t;
    for (int s = 0; s < 6; ++s) {
        const std::string key(kStatKeys[static_cast<std::size_t>(s)]);
        t.byteField(key, "baseStats." + key, FieldKind::Number, L::kBaseStats + s, 255);
    }
    t.listField("type1", "types.0", ValueList::Types, L::kTypes, 1);
    t.listField("type2", "types.1", ValueList::Types, L::kTypes + 1, 1);
    t.byteField("catchRate", "catchRate", FieldKind::Number, L::kCatchRate, 255);
    t.byteField("baseExp", "baseExp", FieldKind::Number, L::kBaseExp, 255);
    t.listField("growthRate", "growthRate", ValueList::GrowthRates, L::kGrowthRate, 1);
    for (int s = 0; s < 6; ++s) {
        const std::string key(kStatKeys[static_cast<std::size_t>(s)]);
        const std::string json = "effortValues." + key;
        t.add(FieldKind::EffortValue, L::kEffortValues, 2, 2 * s, 2, ValueList::None, 3,
              "ev." + key, json, {json});
    }
    t.listField("item1", "heldItems.0", ValueList::Items, L::kHeldItems, 2);
    t.listField("item2", "heldItems.1", ValueList::Items, L::kHeldItems + 2, 2);
    t.add(FieldKind::Gender, L::kGender, 1, 0, 8, ValueList::None, 254, "gender", "gender.value",
          {"gender.genderless", "gender.value", "gender.female", "gender.male"});
    t.byteField("hatchSteps", "hatchSteps", FieldKind::HatchSteps, L::kHatchSteps, 65280);
    t.byteField("happiness", "happiness", FieldKind::Number, L::kHappiness, 255);
    t.listField("eggGroup1", "eggGroups.0", ValueList::EggGroups, L::kEggGroups, 1);
    t.listField("eggGroup2", "eggGroups.1", ValueList::EggGroups, L::kEggGroups + 1, 1);
    t.listField("ability1", "abilities.0", ValueList::Abilities, L::kAbilities, 1);
    t.listField("ability2", "abilities.1", ValueList::Abilities, L::kAbilities + 1, 1);
    t.byteField("runChance", "runChance", FieldKind::Number, L::kRunChance, 255);
    t.listField("color", "color", ValueList::Colors, L::kColor, 1);
    for (int flag = 0; flag < kMachineCount; ++flag) {
        const std::string group = flag < kTmCount ? "tms" : "hms";
        t.add(FieldKind::MachineFlag, L::kTmHmFlags + flag / 8, 1, flag % 8, 1, ValueList::None, 1,
              lowerAscii(ValueLists::machineCaptions()[static_cast<std::size_t>(flag)]), group,
              {group});
    }
    return t.take();
}

} // namespace

const std::vector<FieldSpec>& fieldTable()
{
    static const std::vector<FieldSpec> table = [] {
        std::vector<FieldSpec> rows = buildTable();
        if (rows.size() != kFieldCount) {
            throw std::logic_error("the field table does not match the list of field ids");
        }
        return rows;
    }();
    return table;
}

const FieldSpec& fieldSpec(FieldId id)
{
    return fieldTable().at(static_cast<std::size_t>(id));
}

const FieldSpec* findFieldByName(std::string_view cliName)
{
    static const std::map<std::string, const FieldSpec*, std::less<>> byName = [] {
        std::map<std::string, const FieldSpec*, std::less<>> names;
        for (const FieldSpec& field : fieldTable()) {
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
    throw std::out_of_range("unknown value list");
}

int lastListIndex(const FieldSpec& field, const Game& game)
{
    return field.kind == FieldKind::List
               ? static_cast<int>(valueListTexts(field.list, game).size()) - 1
               : field.largest;
}

int listIndexForStored(ValueList list, int stored, const Game& game)
{
    int index = stored;
    if (list == ValueList::EggGroups) {
        index = stored - 1;
    } else if (list == ValueList::Colors && stored >= 12) {
        index = stored - 128;
    }
    const auto size = static_cast<int>(valueListTexts(list, game).size());
    return index >= 0 && index < size ? index : -1;
}

int storedForListIndex(ValueList list, int listIndex)
{
    return list == ValueList::EggGroups ? listIndex + 1 : listIndex;
}

} // namespace morvane
