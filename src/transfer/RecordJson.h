// A species record in the export's JSON layout, built from the decoded record and the field
// table: the same object the editor's view of the species gives after loading it.
#pragma once

#include "RecordCodec.h"
#include "SpeciesSource.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

using Json = nlohmann::ordered_json;

// Where the export says whether a species has a gender at all, beside its ratio ("gender.value").
inline constexpr std::string_view kGenderlessPath = "gender.genderless";

// A value of the user's input as JSON text for a message: bytes that are not UTF-8 (a CSV cell
// can hold any) are shown as U+FFFD instead of stopping the message.
inline std::string jsonText(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One segment of a dotted key path: an object's key, or (all digits) an array position.
struct PathSegment
{
    std::string key;
    bool isPosition = false;
    std::size_t position = 0;
};
// "types.0.text" as its segments, split once so that each row or entry need not.
std::vector<PathSegment> pathSegments(std::string_view path);

// The values the export gives for one species, in its order, each at its dotted key path
// ("baseStats.hp", "types.0": a segment of digits is an array position). The JSON writes them as
// nested objects and arrays, the CSV as one cell (or column name) each; both are written by
// one walk of the field table, writeSpeciesValues.
class ExportValues
{
public:
    virtual ~ExportValues() = default;
    virtual void number(std::string_view path, long long value) = 0;
    virtual void text(std::string_view path, std::string_view text) = 0;
    // "true", "false" or "null" (a value there is none of: the ratio of a genderless species)
    virtual void literal(std::string_view path, std::string_view json) = 0;
    // A list's entry by its index and its text; -1 and no text when the list shows none.
    virtual void listEntry(std::string_view path, int index, const std::string_view* text) = 0;
    // A group of machines ("tms", "hms", whose first flag is `firstFlag`): checked[n] says
    // whether its machine n + 1 is checked.
    virtual void machines(std::string_view group, int firstFlag,
                          const std::vector<bool>& checked) = 0;
};

// The text of an entry's "game": the game's name, or its family's when a lone archive does not
// tell the two games of a family apart ("Diamond/Pearl").
std::string gameLabel(const SpeciesSource& source);

// Walks the values of entry `position` holding `record`, as appendSpeciesJson describes them.
void writeSpeciesValues(ExportValues& out, const SpeciesSource& source, int position,
                        const SpeciesRecord& record);

// Appends entry `position` of the source's species list holding `record` (decoded with the
// source's lists) as one line of compact JSON, exactly as Json's dump() writes it: "dex" is
// the entry's national dex number (a form has its species'), the record's offset is its place
// in the source's file, and "game" (last) names the source's game (gameLabel). Written
// straight from the field table, without building a Json tree: the export writes one per entry of
// the list. The source must have its lists' game (std::invalid_argument otherwise).
void appendSpeciesJson(std::string& out, const SpeciesSource& source, int position,
                       const SpeciesRecord& record);

// The same object as a Json tree.
Json speciesJson(const SpeciesSource& source, int position, const SpeciesRecord& record);

} // namespace morvane::cli
