/*
 * Writes a species record as one JSON object, straight into a string. appendSpeciesJson walks the
 * field table and hands the dotted paths to PathWriter, which opens and closes the nested objects
 * and arrays, while small helpers write the values that need more than a number. The paths must
 * come grouped: a container that was left cannot be reopened, only begun again under the same key.
 * speciesJson parses this same text, so the string and the Json value come from one piece of code.
 */
#include "RecordJson.h"

#include "CliSource.h"
#include "GenderShares.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace morvane::cli {
namespace {

bool isPosition(std::string_view segment)
{
    return !segment.empty() && segment.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<std::string_view> segmentsOf(std::string_view path)
{
    std::vector<std::string_view> segments;
    while (true) {
        const std::size_t dot = path.find('.');
        segments.push_back(path.substr(0, dot));
        if (dot == std::string_view::npos) {
            return segments;
        }
        path.remove_prefix(dot + 1);
    }
}

// Writes one JSON object whose members are given by dotted key paths in document order
// ("baseStats.hp", "types.0"): the objects and arrays on the way are opened and closed as the
// paths move on. A segment of digits is an array position, any other an object key.
class PathWriter
{
public:
    // The opening brace is written here, so close() has to be called once at the end to complete
    // the object.
    explicit PathWriter(std::string& out) : m_out(out) { m_out += '{'; }

    // Moves to `path`; the value written next belongs there.
    PathWriter& at(std::string_view path)
    {
        const std::vector<std::string_view> segments = segmentsOf(path);
        std::size_t shared = 0;
        // The last segment is the member itself and is not matched as a container, hence shared +
        // 1. After "baseStats.hp", the path "baseStats.speed" shares one container and adds a
        // member to it; "types.0" shares none, so baseStats is closed and "types":[ is opened.
        while (shared + 1 < segments.size() && shared < m_open.size() &&
               m_open[shared] == segments[shared]) {
            ++shared;
        }
        closeDownTo(shared);
        for (std::size_t i = m_open.size(); i < segments.size(); ++i) {
            member(segments[i]);
            if (i + 1 < segments.size()) {
                // The next segment decides the container's kind: digits mean an array. It is kept
                // in m_childOf because closeDownTo needs it to choose the matching bracket.
                m_out += isPosition(segments[i + 1]) ? '[' : '{';
                m_open.push_back(segments[i]);
                m_childOf.push_back(segments[i + 1]);
                m_first = true;
            }
        }
        return *this;
    }

    void number(long long value) { m_out += std::to_string(value); }
    void raw(std::string_view text) { m_out += text; }
    void text(std::string_view text)
    {
        m_out += '"';
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                m_out += '\\';
                m_out += c;
            } else if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                m_out += escaped;
            } else {
                m_out += c;
            }
        }
        m_out += '"';
    }

    void close()
    {
        closeDownTo(0);
        m_out += '}';
    }

private:
    void closeDownTo(std::size_t depth)
    {
        while (m_open.size() > depth) {
            m_out += isPosition(m_childOf.back()) ? ']' : '}';
            m_open.pop_back();
            m_childOf.pop_back();
            m_first = false; // the closed container was a member of its parent
        }
    }

    // Starts the next member of the innermost container: its key, unless it is an array.
    void member(std::string_view segment)
    {
        if (!m_first) {
            m_out += ',';
        }
        m_first = false;
        // The key is written without escaping, so a path must not hold quotes or backslashes.
        if (!isPosition(segment)) {
            m_out += '"';
            m_out += segment;
            m_out += "\":";
        }
    }

    std::string& m_out;
    // These are views into the paths given to at(), so that text must outlive the containers it
    // opened.
    std::vector<std::string_view> m_open;    // the containers open below the top object
    std::vector<std::string_view> m_childOf; // for each, the segment of its first member
    bool m_first = true;
};

// A share caption without its letter and line break: "F\r\n12.2%" gives "12.2%".
std::string share(const std::string& caption)
{
    return caption.substr(caption.find("\r\n") + 2);
}

void writeGender(PathWriter& w, const SpeciesRecord& record)
{
    w.at("gender.genderless").raw(record.genderless ? "true" : "false");
    // The same members are written in either case, so a reader finds them for a genderless species
    // too, as null and empty strings.
    if (record.genderless) {
        w.at("gender.value").raw("null");
        w.at("gender.female").text("");
        w.at("gender.male").text("");
        return;
    }
    const int value = record[FieldId::gender];
    w.at("gender.value").number(value);
    w.at("gender.female").text(share(femaleShareCaption(value, ".")));
    w.at("gender.male").text(share(maleShareCaption(value, ".")));
}

void writeListEntry(PathWriter& w, const FieldSpec& field, int index, const Game& game)
{
    // The object is written raw, as one finished value, so PathWriter does not count it among its
    // open containers. An index of -1 gives {"index":-1,"text":null}.
    w.raw("{\"index\":");
    w.number(index);
    w.raw(",\"text\":");
    if (index >= 0) {
        w.text(valueListTexts(field.list, game)[static_cast<std::size_t>(index)]);
    } else {
        w.raw("null");
    }
    w.raw("}");
}

// The group's checked machines by number within the group (TM 1-92, HM 1-8), as an array.
void writeMachines(PathWriter& w, const SpeciesRecord& record, std::string_view group)
{
    w.raw("[");
    bool first = true;
    for (int flag = 0, number = 1; flag < kMachineCount; ++flag) {
        const FieldSpec& field = fieldSpec(machineField(flag));
        if (field.jsonPath != group) {
            continue;
        }
        if (record[field.id] == 1) {
            w.raw(first ? "" : ",");
            w.number(number);
            first = false;
        }
        // Counted for each machine of the group, checked or not, so the numbers stay fixed: with
        // only the first and third checked, the array is [1,3].
        ++number;
    }
    w.raw("]");
}

} // namespace

void appendSpeciesJson(std::string& out, const SpeciesSource& source, int position,
                       const SpeciesRecord& record)
{
    const Game* const game = source.listsGame();
    // This check and the next come before PathWriter adds its brace, so `out` is unchanged when
    // they throw.
    if (game == nullptr) {
        throw std::invalid_argument(source.path + ": the game must be chosen first");
    }
    if (position < 0 || static_cast<std::size_t>(position) >= game->species.size()) {
        throw std::out_of_range("species list position " + std::to_string(position) +
                                " is outside the list");
    }
    const SpeciesListEntry& entry = game->species[static_cast<std::size_t>(position)];
    PathWriter w(out);
    w.at("position").number(position);
    w.at("dex").number(nationalDex(*game, position));
    w.at("name").text(entry.name);
    w.at("record").number(entry.record);
    w.at("offset").number(source.recordPosition(entry.record));
    std::string_view machineGroup;
    for (const FieldSpec& field : fieldTable()) {
        const int value = record[field.id];
        switch (field.kind) {
        case FieldKind::Number:
        case FieldKind::EffortValue:
        case FieldKind::HatchSteps:
            w.at(field.jsonPath).number(value);
            break;
        case FieldKind::List:
            writeListEntry(w.at(field.jsonPath), field, value, *game);
            break;
        case FieldKind::Gender:
            writeGender(w, record);
            break;
        case FieldKind::MachineFlag:
            // Each machine has its own field, but the group is written whole at its first one.
            // This relies on the table keeping a group's fields together; if they were split, the
            // array would be written twice.
            if (field.jsonPath != machineGroup) {
                machineGroup = field.jsonPath;
                writeMachines(w.at(machineGroup), record, machineGroup);
            }
            break;
        }
    }
    w.at("game").text(gameLabel(source));
    w.close();
}

Json speciesJson(const SpeciesSource& source, int position, const SpeciesRecord& record)
{
    std::string text;
    appendSpeciesJson(text, source, position, record);
    return Json::parse(text);
}

} // namespace morvane::cli
