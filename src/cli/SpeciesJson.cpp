/*
 * Turns a species object of the export into field assignments, and a loaded species into a text
 * report. The import path first holds the object against a sample export, which throws on an
 * unknown key or a wrong shape, and then walks the fields in a fixed order through one collector.
 * A value of the wrong kind does not stop that walk: it goes to the caller's list of refused
 * values, so one run can report several. The report path reads the editor's controls instead.
 */
#include "SpeciesJson.h"

#include "BoxNumbers.h"
#include "CliErrors.h"
#include "RecordJson.h"
#include "SpeciesTable.h"
#include "ValueLists.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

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
    // A caption without a line break is returned whole; otherwise the text starts two characters
    // on, past both the carriage return and the line feed.
    const auto lineBreak = caption.find("\r\n");
    return lineBreak == std::string::npos ? caption : caption.substr(lineBreak + 2);
}

// The positions (0-based) within the group of the machines whose boxes are checked.
std::vector<int> checkedMachines(const SpeciesEditor& editor, const MachineGroup& group)
{
    std::vector<int> checked;
    for (int n = 0; n < group.count; ++n) {
        if (editor.machine(group.firstFlag + n).Value == 1) {
            checked.push_back(n);
        }
    }
    return checked;
}

// Gives a JSON value the form a user would type: a string stays as it is and 45 becomes "45".
// Booleans, objects, arrays and numbers with a fraction part are refused, even 45.0, which JSON
// parsing stores as a floating-point number.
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

// Gathers the assignments of one species. It keeps references to the species object and to the
// list of refused values, so both must outlive it, and the pointers that at() returns point into
// that object.
class AssignmentCollector
{
public:
    AssignmentCollector(const Json& species, std::vector<RefusedValue>& refused)
        : m_species(species), m_refused(refused)
    {}

    // The scalar at `path` (an object key, or an array position), when it is there.
    const Json* at(std::initializer_list<Json::object_t::key_type> keys, int position = -1)
    {
        const Json* node = &m_species;
        for (const auto& key : keys) {
            // The key is checked before it is looked up because operator[] on a const Json must
            // not be given a missing key.
            if (!node->is_object() || !node->contains(key)) {
                return nullptr;
            }
            node = &(*node)[key];
        }
        if (position >= 0) {
            if (!node->is_array() || node->size() <= static_cast<std::size_t>(position)) {
                return nullptr;
            }
            node = &(*node)[static_cast<std::size_t>(position)];
        }
        // A null counts as missing, so the callers leave that field as the species has it.
        return node->is_null() ? nullptr : node;
    }

    void scalar(const std::string& field, const Json* value)
    {
        if (value == nullptr) {
            return;
        }
        // The refusal is caught here and filed under the field's export column, so that the
        // remaining fields are still read.
        try {
            m_out.push_back({field, valueText(*value, field)});
        } catch (const Refusal& refusal) {
            m_refused.push_back({exportColumnOf(field), refusal.what()});
        }
    }

    // A list entry object: its index, with its text beside it when it has both (which one
    // counts is settled against the loaded species, see resolvedEntry); its text alone when
    // the index is missing or -1 (no selection); nothing, "leave", when it has neither.
    void list(const std::string& field, const Json* entry)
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
        // An index of 0 or more is a valid integer, so scalar() cannot refuse it and has just
        // added the assignment that m_out.back() reaches below.
        if (index != nullptr && index->get<long long>() >= 0) {
            scalar(field, index);
            if (text != nullptr) {
                try {
                    m_out.back().text = valueText(*text, field);
                } catch (const Refusal& refusal) {
                    // The index alone must not go through when the text beside it is of the wrong
                    // kind, so the assignment is taken back and the field counts as refused.
                    m_out.pop_back();
                    m_refused.push_back({exportColumnOf(field), refusal.what()});
                }
            }
        } else if (text != nullptr) {
            scalar(field, text);
        }
    }

    // The array stands for the whole group: each machine in it is set and the others are cleared.
    // [1, 3] sets the first and third flags and writes 0 for the rest, an empty array clears the
    // group, and a missing key leaves it alone. Repeated numbers do no harm.
    void machines(const MachineGroup& group)
    {
        const std::string key(group.key);
        const int count = group.count;
        const Json* numbers = at({key});
        if (numbers == nullptr) {
            return;
        }
        if (!numbers->is_array()) {
            m_refused.push_back({key, key + ": expected an array of numbers"});
            return;
        }
        std::vector<int> flags(static_cast<std::size_t>(count), 0);
        for (const Json& n : *numbers) {
            // One bad number refuses the group as a whole; no assignment has been added for it
            // yet, so none is left half done.
            if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > count) {
                m_refused.push_back({key, key + ": " + jsonText(n) + " is not a number from 1 to " +
                                              std::to_string(count)});
                return;
            }
            flags[static_cast<std::size_t>(n.get<int>() - 1)] = 1;
        }
        for (int i = 0; i < count; ++i) {
            m_out.push_back({machineFieldName(group.firstFlag + i),
                             std::to_string(flags[static_cast<std::size_t>(i)])});
        }
    }

    // Moves the assignments out, so it is the last call on a collector.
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
void requireExportShape(const Json& node, const Json& shape, const std::string& path,
                        bool inListEntry = false)
{
    // Always throws, so the code after a call to it can rely on the shape that was checked.
    const auto refuse = [&](const std::string& why) { throw Refusal("\"" + path + "\" " + why); };
    if (node.is_null()) {
        if (inListEntry || path == "gender.value") {
            return;
        }
        refuse("is null: give a value, or leave the key out to keep the species' own");
    }
    // Recognised by the two keys in the sample, since the node itself may give just one of them or
    // a bare value. The flag is handed down so that a null index or text is accepted.
    const bool listEntry = shape.is_object() && shape.contains("index") && shape.contains("text");
    if (shape.is_object()) {
        if (listEntry && !node.is_object() && !node.is_array()) {
            return; // a list entry given by its text or index alone
        }
        if (!node.is_object()) {
            refuse("should be an object, as in the export");
        }
        for (const auto& [key, value] : node.items()) {
            // The root has an empty path, so a key there is named alone, as "hp", while a nested
            // one is named in full, as "baseStats.hp".
            if (!shape.contains(key)) {
                throw Refusal("\"" + (path.empty() ? key : path + "." + key) +
                              "\" is not a key of the export");
            }
            requireExportShape(value, shape[key], path.empty() ? key : path + "." + key, listEntry);
        }
    } else if (shape.is_array() && !isMachineList(path)) {
        // A shorter list is accepted, and the entries it lacks are left as they are. Machine lists
        // are exempt because their length differs between species; the collector checks their
        // numbers itself.
        if (!node.is_array() || node.size() > shape.size()) {
            refuse("should be a list of " + std::to_string(shape.size()) +
                   " entries, as in the export");
        }
        for (std::size_t i = 0; i < node.size(); ++i) {
            requireExportShape(node[i], shape[i], path + "." + std::to_string(i));
        }
    }
}

// Joins the shown texts of several lists of one kind, as "Grass / Poison", with a placeholder for
// a list that shows no entry.
std::string joinedEntries(const SpeciesEditor& editor, ListKind kind,
                          std::initializer_list<int> indices)
{
    std::string text;
    for (const int i : indices) {
        const ComboBox& list = editor.comboBox({kind, i});
        if (!text.empty()) {
            text += " / ";
        }
        text += shownText(editor, kind, list).value_or("(no selection)");
    }
    return text;
}

} // namespace

// Compares with the bare group keys, so a path matches only when the machine list stands at the
// top level of the species object.
bool isMachineList(std::string_view key)
{
    return std::any_of(kMachineGroups.begin(), kMachineGroups.end(),
                       [&](const MachineGroup& group) { return group.key == key; });
}

// Built on the first call from a record of zeros and the default game, then kept for the life of
// the program. Its keys and list lengths are what the import is measured against; its values are
// not compared.
const Json& exportShape()
{
    static const Json shape = [] {
        const SpeciesSource any = standardArchiveSource({}, {defaultGame().id});
        return speciesJson(any, 0, decode(RecordBytes{}, *any.listsGame()));
    }();
    return shape;
}

// Names a field as the user finds it in an export: a machine flag by its command-line name,
// another field by its JSON path. A name that is not in the field table comes back unchanged.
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
    // Runs before anything is collected: a misspelt key or wrong shape throws for the whole
    // species, whereas a bad value further down is only added to the refused ones.
    requireExportShape(species, exportShape(), "");
    AssignmentCollector c(species, refused);
    for (const std::string_view key : kStatKeys) {
        const std::string stat(key);
        c.scalar(stat, c.at({"baseStats", stat}));
    }
    // Paired fields are read by position in their array: entry 0 is the first field, entry 1 the
    // second.
    c.list("type1", c.at({"types"}, 0));
    c.list("type2", c.at({"types"}, 1));
    c.scalar("catchRate", c.at({"catchRate"}));
    c.scalar("baseExp", c.at({"baseExp"}));
    c.list("growthRate", c.at({"growthRate"}));
    for (const std::string_view key : kStatKeys) {
        const std::string stat(key);
        c.scalar("ev." + stat, c.at({"effortValues", stat}));
    }
    c.list("item1", c.at({"heldItems"}, 0));
    c.list("item2", c.at({"heldItems"}, 1));
    const Json* genderless = c.at({"gender", "genderless"});
    // The ratio is skipped only for a genderless flag that is really true. With the flag missing
    // or false it is read, and a null ratio still adds no assignment.
    if (genderless == nullptr || !genderless->is_boolean() || !genderless->get<bool>()) {
        c.scalar("gender", c.at({"gender", "value"}));
    }
    c.scalar("hatchSteps", c.at({"hatchSteps"}));
    c.scalar("happiness", c.at({"happiness"}));
    c.list("eggGroup1", c.at({"eggGroups"}, 0));
    c.list("eggGroup2", c.at({"eggGroups"}, 1));
    c.list("ability1", c.at({"abilities"}, 0));
    c.list("ability2", c.at({"abilities"}, 1));
    c.scalar("runChance", c.at({"runChance"}));
    c.list("color", c.at({"color"}));
    for (const MachineGroup& group : kMachineGroups) {
        c.machines(group);
    }
    return c.take();
}

// Needs a loaded species, because the current index is used to reach into the species list without
// a check.
std::string speciesText(const SpeciesEditor& editor)
{
    const EditorState& s = editor.state();
    const SpeciesListEntry& entry = editor.speciesList()[static_cast<std::size_t>(s.CurrentIndex)];
    const auto row = [](const char* label, const std::string& value) {
        std::string line = label;
        // Pads the label to 15 columns so that the values line up; a longer label would be cut.
        line.resize(15, ' ');
        return line + value + "\n";
    };
    // Boxes and labels are matched by index, so the labels must follow the order of the boxes,
    // with speed fourth.
    const auto stats = [](const std::array<TextBox, 6>& boxes, std::array<const char*, 6> labels) {
        std::string text;
        for (std::size_t i = 0; i < 6; ++i) {
            if (i > 0) {
                text += "  ";
            }
            text += std::string(labels[i]) + " " + boxes[i].Text;
        }
        return text;
    };
    const auto machineList = [&](const MachineGroup& group) {
        std::string text;
        for (const int n : checkedMachines(editor, group)) {
            if (!text.empty()) {
                text += ' ';
            }
            // The captions are numbered by flag across both groups, hence the group's first flag
            // is added to the position within it.
            text += ValueLists::machineCaptions()[static_cast<std::size_t>(group.firstFlag + n)];
        }
        return text.empty() ? std::string("(none)") : text;
    };
    std::string out = std::string(entry.name) + " (position " + std::to_string(s.CurrentIndex) +
                      ", record " + std::to_string(entry.record) + ", offset " +
                      std::to_string(editor.source().recordPosition(entry.record)) + ")\n";
    out += row("Base stats", stats(s.txtBASE, {"HP", "ATK", "DEF", "SPD", "SP. ATK", "SP. DEF"}));
    out += row("Types", joinedEntries(editor, ListKind::cboTYPE, {0, 1}));
    out += row("Catch rate", s.txtCR.Text);
    out += row("Base exp", s.txtBaseExp.Text);
    out += row("Growth rate", joinedEntries(editor, ListKind::cboExpMax, {0}));
    out += row("Effort values", stats(s.txtEVs, {"HP", "ATK", "DEF", "SPD", "SP.ATK", "SP.DEF"}));
    out += row("Held items", joinedEntries(editor, ListKind::cboITEM, {0, 1}));
    // A disabled ratio control marks a species whose gender cannot be edited, so its captions and
    // value are left out of the text.
    out += row("Gender", s.hsGenRat.Enabled ? "F " + share(s.lblGenRatio[1].Caption) + "  M " +
                                                  share(s.lblGenRatio[2].Caption) + "  (" +
                                                  std::to_string(s.hsGenRat.Value) + " of 254)"
                                            : std::string("none (cannot be edited)"));
    out += row("Hatch steps", s.txtHatch.Text);
    out += row("Happiness", s.txtHappy.Text);
    out += row("Egg groups", joinedEntries(editor, ListKind::cboEGG, {0, 1}));
    out += row("Abilities", joinedEntries(editor, ListKind::cboAB, {0, 1}));
    out += row("Run chance", s.txtSGRC.Text);
    out += row("Colour", joinedEntries(editor, ListKind::cboColor, {0}));
    // Relies on the order of the machine groups: TMs first, then HMs.
    out += row("TMs", machineList(kMachineGroups[0]));
    out += row("HMs", machineList(kMachineGroups[1]));
    return out;
}

} // namespace morvane::cli
