/*
 * Produces the exported values of one species and writes them as JSON. writeSpeciesValues walks
 * the field table and hands each value with its dotted path to an ExportValues; JsonValues passes
 * them on to PathWriter, which opens and closes the nested containers. Nothing is reordered on the
 * way, so paths with a common parent must arrive one after another, or that parent would be
 * written twice. close() has to follow the last value to complete the object.
 */
#include "RecordJson.h"

#include "GenderShares.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace morvane::cli {

// A source settled on one game gives that game's name; one that only has lists to go by gives
// their family's name, and one with neither an empty text.
std::string gameLabel(const SpeciesSource& source)
{
    if (const Game* one = source.game()) {
        return std::string(one->name);
    }
    const Game* lists = source.listsGame();
    return lists != nullptr ? std::string(familyName(lists->family)) : std::string();
}

namespace {

bool isPosition(std::string_view segment)
{
    // The empty test is needed because find_first_not_of() also returns npos for an empty segment.
    return !segment.empty() && segment.find_first_not_of("0123456789") == std::string_view::npos;
}

// The segments are views into `path` and last only as long as its characters. An empty path gives
// one empty segment, and a trailing dot adds an empty one at the end.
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

} // namespace

std::vector<PathSegment> pathSegments(std::string_view path)
{
    std::vector<PathSegment> segments;
    for (const std::string_view segment : segmentsOf(path)) {
        PathSegment s{std::string(segment)};
        // Nine digits at most, 999999999, fit an unsigned long of 32 bits, so stoul() cannot
        // throw; a longer run of digits is treated as a key.
        s.isPosition = isPosition(segment) && segment.size() <= 9;
        s.position = s.isPosition ? std::stoul(s.key) : 0;
        segments.push_back(std::move(s));
    }
    return segments;
}

namespace {

// Writes one JSON object whose members are given by dotted key paths in document order
// ("baseStats.hp", "types.0"): the objects and arrays on the way are opened and closed as the
// paths move on. A segment of digits is an array position, any other an object key.
class PathWriter
{
public:
    explicit PathWriter(std::string& out) : m_out(out) { m_out += '{'; }

    // Moves to `path`; the value written next belongs there.
    PathWriter& at(std::string_view path)
    {
        // After "baseStats.hp", the path "baseStats.attack" shares one segment, so only a comma
        // and the key "attack" are written. "types.0" then shares none: baseStats is closed,
        // "types" is opened with '[' and its first element gets neither key nor comma.
        const std::vector<std::string_view> segments = segmentsOf(path);
        std::size_t shared = 0;
        // The last segment is left out of the comparison because it names the value itself, which
        // is always written as a new member.
        while (shared + 1 < segments.size() && shared < m_open.size() &&
               m_open[shared] == segments[shared]) {
            ++shared;
        }
        closeDownTo(shared);
        for (std::size_t i = m_open.size(); i < segments.size(); ++i) {
            member(segments[i]);
            if (i + 1 < segments.size()) {
                // The first child decides between array and object, and m_childOf keeps it so that
                // closeDownTo() writes the matching bracket. Array positions are not checked
                // against the order of arrival: elements land in the order they are written.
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
            // Bytes of UTF-8 sequences are 0x80 and above; where char is signed they would be
            // negative and look like control characters without this cast.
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
        if (!isPosition(segment)) {
            m_out += '"';
            // Keys are written unescaped, so a path must not contain quotes, backslashes or
            // control characters.
            m_out += segment;
            m_out += "\":";
        }
    }

    std::string& m_out;
    // These are views into the path that opened each container, so that path has to stay alive
    // until the container is closed.
    std::vector<std::string_view> m_open;    // the containers open below the top object
    std::vector<std::string_view> m_childOf; // for each, the segment of its first member
    // One flag serves all levels: a container that has been left was itself a member of its
    // parent, so the parent is never empty at that point.
    bool m_first = true;
};

// A share caption without its letter and line break: "F\r\n12.2%" gives "12.2%".
std::string share(const std::string& caption)
{
    return caption.substr(caption.find("\r\n") + 2);
}

// The same paths are written whether or not the species has a gender, so the set of keys does not
// depend on the record. The paths that outlive this call go first: the parent object is then
// opened by one of them, and not by the local strings `female` and `male`, which PathWriter would
// still be viewing after they are gone.
void writeGender(ExportValues& out, const FieldSpec& field, const SpeciesRecord& record)
{
    const std::string_view parent =
        std::string_view(field.jsonPath).substr(0, field.jsonPath.rfind('.'));
    const std::string female = std::string(parent) + ".female";
    const std::string male = std::string(parent) + ".male";
    out.literal(kGenderlessPath, record.genderless ? "true" : "false");
    if (record.genderless) {
        out.literal(field.jsonPath, "null");
        out.text(female, "");
        out.text(male, "");
        return;
    }
    const int value = record[field.id];
    out.number(field.jsonPath, value);
    out.text(female, share(femaleShareCaption(value, ".")));
    out.text(male, share(maleShareCaption(value, ".")));
}

// The checked machines of the group whose first flag this field is, in flag order.
void writeMachines(ExportValues& out, const FieldSpec& first, const SpeciesRecord& record)
{
    std::vector<bool> checked;
    // Relies on the machine fields having consecutive ids from firstMachine on.
    const int firstFlag = static_cast<int>(first.id) - static_cast<int>(FieldId::firstMachine);
    for (int flag = firstFlag; flag < kMachineCount; ++flag) {
        const FieldSpec& field = fieldSpec(machineField(flag));
        // A group ends at the first flag with another path, so its flags must be adjacent.
        if (field.jsonPath != first.jsonPath) {
            break;
        }
        checked.push_back(record[field.id] == 1);
    }
    out.machines(first.jsonPath, firstFlag, checked);
}

// The export's values written as one JSON object.
class JsonValues : public ExportValues
{
public:
    explicit JsonValues(std::string& out) : m_writer(out) {}

    void number(std::string_view path, long long value) override
    {
        m_writer.at(path).number(value);
    }
    void text(std::string_view path, std::string_view text) override
    {
        m_writer.at(path).text(text);
    }
    void literal(std::string_view path, std::string_view json) override
    {
        m_writer.at(path).raw(json);
    }
    void listEntry(std::string_view path, int index, const std::string_view* text) override
    {
        // The braces are written raw, so PathWriter does not count this object as open; it has to
        // be complete before the next at().
        m_writer.at(path).raw("{\"index\":");
        m_writer.number(index);
        m_writer.raw(",\"text\":");
        if (text != nullptr) {
            m_writer.text(*text);
        } else {
            m_writer.raw("null");
        }
        m_writer.raw("}");
    }
    void machines(std::string_view group, int, const std::vector<bool>& checked) override
    {
        m_writer.at(group).raw("[");
        bool first = true;
        for (std::size_t n = 0; n < checked.size(); ++n) {
            if (checked[n]) {
                m_writer.raw(first ? "" : ",");
                // Machines are numbered from 1 within their group: flags on, off, on give [1,3],
                // and a group with none checked gives [].
                m_writer.number(static_cast<long long>(n) + 1);
                first = false;
            }
        }
        m_writer.raw("]");
    }
    void close() { m_writer.close(); }

private:
    PathWriter m_writer;
};

} // namespace

void writeSpeciesValues(ExportValues& out, const SpeciesSource& source, int position,
                        const SpeciesRecord& record)
{
    const Game* const game = source.listsGame();
    // The game and the position are checked before the first value is handed to `out`.
    if (game == nullptr) {
        throw std::invalid_argument(source.path + ": the game must be chosen first");
    }
    if (position < 0 || static_cast<std::size_t>(position) >= game->species.size()) {
        throw std::out_of_range("species list position " + std::to_string(position) +
                                " is outside the list");
    }
    const SpeciesListEntry& entry = game->species[static_cast<std::size_t>(position)];
    out.number("position", position);
    out.number("dex", nationalDex(*game, position));
    out.text("name", entry.name);
    out.number("record", entry.record);
    out.number("offset", source.recordPosition(entry.record));
    std::string_view machineGroup;
    for (const FieldSpec& field : fieldTable()) {
        const int value = record[field.id];
        switch (field.kind) {
        case FieldKind::Number:
        case FieldKind::EffortValue:
        case FieldKind::HatchSteps:
            out.number(field.jsonPath, value);
            break;
        case FieldKind::List: {
            // A negative value cannot index the list's texts, so it goes out with a null text: -1
            // gives {"index":-1,"text":null}.
            const std::string_view* text =
                value >= 0 ? &valueListTexts(field.list, *game)[static_cast<std::size_t>(value)]
                           : nullptr;
            out.listEntry(field.jsonPath, value, text);
            break;
        }
        case FieldKind::Gender:
            writeGender(out, field, record);
            break;
        case FieldKind::MachineFlag:
            // The first flag of a group writes the whole group, and the flags after it with the
            // same path are skipped.
            if (field.jsonPath != machineGroup) {
                machineGroup = field.jsonPath;
                writeMachines(out, field, record);
            }
            break;
        }
    }
    // A path of one segment shares no container, so this also closes whatever the last field left
    // open.
    out.text("game", gameLabel(source));
}

// Appends to what `out` already holds and adds no separator, so commas between several species are
// up to the caller.
void appendSpeciesJson(std::string& out, const SpeciesSource& source, int position,
                       const SpeciesRecord& record)
{
    JsonValues values(out);
    writeSpeciesValues(values, source, position, record);
    values.close();
}

Json speciesJson(const SpeciesSource& source, int position, const SpeciesRecord& record)
{
    // Parsing the written text keeps a single writer for both forms, so the Json value and the
    // exported text cannot drift apart.
    std::string text;
    appendSpeciesJson(text, source, position, record);
    return Json::parse(text);
}

} // namespace morvane::cli
