// A species record in the export's JSON layout, built from the decoded record and the field
// table: the same object the editor's view of the species gives after loading it.
#pragma once

#include "RecordCodec.h"
#include "SpeciesSource.h"

#include <nlohmann/json.hpp>
#include <string>

namespace morvane::cli {

using Json = nlohmann::ordered_json;

// A value of the user's input as JSON text for a message: bytes that are not UTF-8 (a CSV cell
// can hold any) are shown as U+FFFD instead of stopping the message.
inline std::string jsonText(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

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
