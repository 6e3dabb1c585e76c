#include "SpeciesJson.h"

#include "BoxNumbers.h"
#include "CliErrors.h"
#include "FieldBinding.h"
#include "RecordJson.h"
#include "SpeciesTable.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace morvane::cli {
namespace {

// The text of the entry a list shows; nothing while it shows none.
std::optional<std::string> shownText(const SpeciesEditor& editor, ListKind kind,
                                     const ComboBox& list)
{
    if (list.ListIndex < 0) {
        return std::nullopt;
    }
    return std::string(editor.listTexts(kind)[static_cast<std::size_t>(list.ListIndex)]);
}

// A percentage caption without its letter and line break: "F\r\n12.2%" gives "12.2%".
std::string share(const std::string& caption)
{
    const auto lineBreak = caption.find("\r\n");
    return lineBreak == std::string::npos ? caption : caption.substr(lineBreak + 2);
}

// The gender line of `show`: the two shares and the slider's position, or that there is none.
std::string genderText(const EditorState& s)
{
    if (!s.hsGenRat.Enabled) {
        return "none (cannot be edited)";
    }
    return "F " + share(s.lblGenRatio[1].Caption) + "  M " + share(s.lblGenRatio[2].Caption) +
           "  (" + std::to_string(s.hsGenRat.Value) + " of 254)";
}

std::string valueText(const Json& value, const std::string& field)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<long long>());
    }
    throw Refusal(field + ": " + jsonText(value) + " is neither a whole number nor a text");
}

class AssignmentCollector
{
public:
    AssignmentCollector(const Json& species, std::vector<RefusedValue>& refused)
        : m_species(species), m_refused(refused)
    {}

    // The value at a key path of the export ("baseStats.hp"; a segment of digits is an array
    // position: "types.1"), when it is there and not null.
    const Json* at(const std::vector<PathSegment>& path) const
    {
        const Json* node = &m_species;
        for (const PathSegment& segment : path) {
            if (segment.isPosition) {
                if (!node->is_array() || node->size() <= segment.position) {
                    return nullptr;
                }
                node = &(*node)[segment.position];
            } else {
                if (!node->is_object()) {
                    return nullptr;
                }
                const auto found = node->find(segment.key);
                if (found == node->end()) {
                    return nullptr;
                }
                node = &*found;
            }
        }
        return node->is_null() ? nullptr : node;
    }
    const Json* at(const FieldSpec& field) const
    {
        // Each field's path split once, in field order.
        static const std::vector<std::vector<PathSegment>> paths = [] {
            std::vector<std::vector<PathSegment>> all;
            for (const FieldSpec& f : fieldTable()) {
                all.push_back(pathSegments(f.jsonPath));
            }
            return all;
        }();
        return at(paths[static_cast<std::size_t>(field.id)]);
    }

    void scalar(const FieldSpec& field, const Json* value)
    {
        if (value == nullptr) {
            return;
        }
        try {
            m_out.push_back({field.cliName, valueText(*value, field.cliName), {}, &field});
        } catch (const Refusal& refusal) {
            m_refused.push_back({exportColumnOf(field.cliName), refusal.what()});
        }
    }

    // A list entry object: its index, with its text beside it when it has both (which one
    // counts is settled against the loaded species, see resolvedEntry); its text alone when
    // the index is missing or -1 (no selection); nothing, "leave", when it has neither.
    void list(const FieldSpec& field, const Json* entry)
    {
        if (entry == nullptr) {
            return;
        }
        if (!entry->is_object()) {
            scalar(field, entry);
            return;
        }
        const Json* text =
            entry->contains("text") && !(*entry)["text"].is_null() ? &(*entry)["text"] : nullptr;
        const Json* index = entry->contains("index") && (*entry)["index"].is_number_integer()
                                ? &(*entry)["index"]
                                : nullptr;
        if (index != nullptr && index->get<long long>() >= 0) {
            scalar(field, index);
            if (text != nullptr) {
                try {
                    m_out.back().text = valueText(*text, field.cliName);
                } catch (const Refusal& refusal) {
                    m_out.pop_back();
                    m_refused.push_back({exportColumnOf(field.cliName), refusal.what()});
                }
            }
        } else if (text != nullptr) {
            scalar(field, text);
        }
    }

    void machines(const MachineGroup& group)
    {
        const std::string key(group.key);
        const int count = group.count;
        const Json* numbers = at(fieldSpec(machineField(group.firstFlag)));
        if (numbers == nullptr) {
            return;
        }
        if (!numbers->is_array()) {
            m_refused.push_back({key, key + ": expected an array of numbers"});
            return;
        }
        std::vector<int> flags(static_cast<std::size_t>(count), 0);
        for (const Json& n : *numbers) {
            if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > count) {
                m_refused.push_back({key, key + ": " + jsonText(n) + " is not a number from 1 to " +
                                              std::to_string(count)});
                return;
            }
            flags[static_cast<std::size_t>(n.get<int>() - 1)] = 1;
        }
        for (int i = 0; i < count; ++i) {
            const FieldSpec& field = fieldSpec(machineField(group.firstFlag + i));
            m_out.push_back(
                {field.cliName, flags[static_cast<std::size_t>(i)] ? "1" : "0", {}, &field});
        }
    }

    std::vector<Assignment> take() { return std::move(m_out); }

private:
    const Json& m_species;
    std::vector<RefusedValue>& m_refused;
    std::vector<Assignment> m_out;
};

// A key that the export never writes is most likely a misspelt one ("hp" for "baseStats.hp"),
// and a group of the wrong shape would be skipped: either way a quiet import would report
// success for an edit that never happened. The export itself is the measure: `shape` is what
// it writes at `path`.
// A null is a value the export writes only where there is none (a genderless species' ratio, the
// text of a list entry without one); anywhere else it would be skipped and the import report
// success for a value it never wrote.
// `path` is the node's key path; it grows and shrinks back as the walk goes down and up.
void requireExportShape(const Json& node, const Json& shape, std::string& path,
                        bool inListEntry = false)
{
    const auto refuse = [&](const std::string& why) { throw Refusal("\"" + path + "\" " + why); };
    if (node.is_null()) {
        if (inListEntry || path == fieldSpec(FieldId::gender).jsonPath) {
            return;
        }
        refuse("is null: give a value, or leave the key out to keep the species' own");
    }
    const bool listEntry = shape.is_object() && shape.contains("index") && shape.contains("text");
    if (shape.is_object()) {
        if (listEntry && !node.is_object() && !node.is_array()) {
            return; // a list entry given by its text or index alone
        }
        if (!node.is_object()) {
            refuse("should be an object, as in the export");
        }
        const std::size_t length = path.size();
        for (const auto& [key, value] : node.items()) {
            if (!path.empty()) {
                path += '.';
            }
            path += key;
            const auto known = shape.find(key);
            if (known == shape.end()) {
                throw Refusal("\"" + path + "\" is not a key of the export");
            }
            requireExportShape(value, *known, path, listEntry);
            path.resize(length);
        }
    } else if (shape.is_array() && !isMachineList(path)) {
        if (!node.is_array() || node.size() > shape.size()) {
            refuse("should be a list of " + std::to_string(shape.size()) +
                   " entries, as in the export");
        }
        const std::size_t length = path.size();
        for (std::size_t i = 0; i < node.size(); ++i) {
            path += '.';
            path += std::to_string(i);
            requireExportShape(node[i], shape[i], path);
            path.resize(length);
        }
    }
}

} // namespace

bool isMachineList(std::string_view key)
{
    return std::any_of(kMachineGroups.begin(), kMachineGroups.end(),
                       [&](const MachineGroup& group) { return group.key == key; });
}

const Json& exportShape()
{
    static const Json shape = [] {
        const SpeciesSource any = standardArchiveSource({}, {defaultGame().id});
        return speciesJson(any, 0, decode(RecordBytes{}, *any.listsGame()));
    }();
    return shape;
}

std::string exportColumnOf(const std::string& field)
{
    const FieldSpec* spec = findFieldByName(field);
    if (spec == nullptr) {
        return field;
    }
    return spec->kind == FieldKind::MachineFlag ? spec->cliName : spec->jsonPath;
}

std::vector<Assignment> assignmentsFrom(const Json& species, std::vector<RefusedValue>& refused)
{
    if (!species.is_object()) {
        throw Refusal("expected an object for each species, found " + jsonText(species));
    }
    std::string path;
    requireExportShape(species, exportShape(), path);
    AssignmentCollector c(species, refused);
    for (const FieldSpec& field : fieldTable()) {
        switch (field.kind) {
        case FieldKind::Number:
        case FieldKind::EffortValue:
        case FieldKind::HatchSteps:
            c.scalar(field, c.at(field));
            break;
        case FieldKind::List:
            c.list(field, c.at(field));
            break;
        case FieldKind::Gender:
            // The ratio of a species the input calls genderless is no value to enter.
            static const std::vector<PathSegment> genderlessPath = pathSegments(kGenderlessPath);
            if (const Json* genderless = c.at(genderlessPath);
                genderless == nullptr || !genderless->is_boolean() || !genderless->get<bool>()) {
                c.scalar(field, c.at(field));
            }
            break;
        case FieldKind::MachineFlag:
            // A group's flags come together, from its one list of numbers.
            for (const MachineGroup& group : kMachineGroups) {
                if (field.id == machineField(group.firstFlag)) {
                    c.machines(group);
                }
            }
            break;
        }
    }
    return c.take();
}

std::string speciesText(const SpeciesEditor& editor)
{
    const EditorState& s = editor.state();
    const SpeciesListEntry& entry = editor.speciesList()[static_cast<std::size_t>(s.CurrentIndex)];
    std::string out = std::string(entry.name) + " (position " + std::to_string(s.CurrentIndex) +
                      ", record " + std::to_string(entry.record) + ", offset " +
                      std::to_string(editor.source().recordPosition(entry.record)) + ")\n";
    // One line per labelled field, the fields after it without a label of their own joining it.
    const FieldSpec* lineField = nullptr;
    std::string line;
    const auto endLine = [&] {
        if (lineField == nullptr) {
            return;
        }
        if (line.empty() && lineField->kind == FieldKind::MachineFlag) {
            line = "(none)";
        }
        std::string label = lineField->showLabel;
        label.resize(15, ' ');
        out += label + line + "\n";
    };
    for (const FieldSpec& field : fieldTable()) {
        if (!field.showLabel.empty()) {
            endLine();
            lineField = &field;
            line.clear();
        }
        const FieldControl control = controlOf(field);
        if (const auto* box = std::get_if<TextBoxId>(&control)) {
            if (!line.empty()) {
                line += "  ";
            }
            if (!field.showName.empty()) {
                line += field.showName + " ";
            }
            line += editor.textBox(*box).Text;
        } else if (const auto* list = std::get_if<ListBoxId>(&control)) {
            if (!line.empty()) {
                line += " / ";
            }
            line +=
                shownText(editor, list->kind, editor.comboBox(*list)).value_or("(no selection)");
        } else if (std::holds_alternative<GenderSlider>(control)) {
            line += genderText(s);
        } else if (const auto& where = std::get<MachineBox>(control);
                   editor.checkArray(where.array)[static_cast<std::size_t>(where.index)].Value ==
                   1) {
            if (!line.empty()) {
                line += ' ';
            }
            line += field.header;
        }
    }
    endLine();
    return out;
}

} // namespace morvane::cli
