#include "RecordJson.h"

#include "GenderShares.h"
#include "SpeciesTable.h"

#include <string>
#include <string_view>

namespace morvane::cli {
namespace {

// The node at a dotted key path ("types.0"), made on the way: a segment of digits is an
// array position, any other an object key.
Json& nodeAt(Json& root, std::string_view path)
{
    Json* node = &root;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view segment = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (!segment.empty() && segment.find_first_not_of("0123456789") == std::string_view::npos) {
            const std::size_t index = std::stoul(std::string(segment));
            if (!node->is_array()) {
                *node = Json::array();
            }
            while (node->size() <= index) {
                node->push_back(nullptr);
            }
            node = &(*node)[index];
        } else {
            node = &(*node)[std::string(segment)];
        }
    }
    return *node;
}

// A share caption without its letter and line break: "F\r\n12.2%" gives "12.2%".
std::string share(const std::string& caption)
{
    return caption.substr(caption.find("\r\n") + 2);
}

Json genderJson(const SpeciesRecord& record)
{
    Json gender = {
        {"genderless", record.genderless}, {"value", nullptr}, {"female", ""}, {"male", ""}};
    if (!record.genderless) {
        const int value = record[FieldId::gender];
        gender["value"] = value;
        gender["female"] = share(femaleShareCaption(value, "."));
        gender["male"] = share(maleShareCaption(value, "."));
    }
    return gender;
}

Json listJson(const FieldSpec& field, int index)
{
    Json entry = {{"index", index}, {"text", nullptr}};
    if (index >= 0) {
        entry["text"] = std::string(valueListTexts(field.list)[static_cast<std::size_t>(index)]);
    }
    return entry;
}

} // namespace

Json speciesJson(int position, const SpeciesRecord& record)
{
    const SpeciesEntry& entry = speciesTable().at(static_cast<std::size_t>(position));
    Json species{{"position", position},
                 {"name", std::string(entry.name)},
                 {"record", entry.recordNumber},
                 {"offset", entry.recordOffset}};
    for (const FieldSpec& field : fieldTable()) {
        const int value = record[field.id];
        switch (field.kind) {
        case FieldKind::Number:
        case FieldKind::EffortValue:
        case FieldKind::HatchSteps:
            nodeAt(species, field.jsonPath) = value;
            break;
        case FieldKind::List:
            nodeAt(species, field.jsonPath) = listJson(field, value);
            break;
        case FieldKind::Gender:
            species["gender"] = genderJson(record);
            break;
        case FieldKind::MachineFlag: {
            // Each group lists its checked machines by number within the group: TM 1-92, HM 1-8.
            Json& numbers = nodeAt(species, field.jsonPath);
            if (numbers.is_null()) {
                numbers = Json::array();
            }
            const int flag = static_cast<int>(field.id) - static_cast<int>(FieldId::firstMachine);
            if (value == 1) {
                numbers.push_back(flag < kTmCount ? flag + 1 : flag - kTmCount + 1);
            }
            break;
        }
        }
    }
    return species;
}

} // namespace morvane::cli
