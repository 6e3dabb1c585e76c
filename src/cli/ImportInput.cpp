/*
 * Reads an import file or the standard input and turns it into one SpeciesEdit for each species
 * named. readImportText bounds the size while reading; editsFrom then takes the text as JSON or
 * CSV and brings both to the same list of JSON entries, so the checks after that point are shared.
 * Each entry must belong to the file's list family, name one species and name it once. The first
 * problem throws Refusal, so the caller gets either the complete list of edits or none.
 */
#include "ImportInput.h"

#include "AsciiCase.h"
#include "BoxNumbers.h"
#include "CliErrors.h"
#include "CsvTable.h"
#include "SpeciesJson.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

namespace morvane::cli {
namespace {

std::string tooLarge(const std::string& path)
{
    return path + " is larger than " + std::to_string(kMaxImportBytes / (1024 * 1024)) +
           " MB, far more than an export; nothing was read";
}

// Appends at most `limit` + 1 bytes from the stream, so that "too large" can be told.
void readLimited(std::istream& in, std::string& text, const std::string& path)
{
    char chunk[65536];
    // The last chunk is usually short, which makes read fail although bytes arrived; gcount lets
    // them in. The next read gets nothing and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so the text grows past the limit by at most one chunk of 64 KB.
        // This holds for pipes too, whose size cannot be asked beforehand.
        if (text.size() > kMaxImportBytes) {
            throw Refusal(tooLarge(path));
        }
    }
}

// The list family an entry's "game" names: a game ("Platinum", "platinum") or a family
// ("Diamond/Pearl").
std::optional<ListFamily> familyNamed(std::string_view text)
{
    for (const Game& game : allGames()) {
        // Both spellings lead to a family, since only the family decides which lists apply: an
        // export of one game can be imported into another game of its family.
        if (equalIgnoringAsciiCase(text, game.name) ||
            equalIgnoringAsciiCase(text, familyName(game.family))) {
            return game.family;
        }
    }
    return std::nullopt;
}

// An entry whose game has other lists than the file's would name other species and items by
// the same positions and indices.
void requireSameLists(const Json& entry, const Game& game, const std::string& where)
{
    if (!entry.contains("game")) {
        return; // taken as the file's game
    }
    const Json& given = entry["game"];
    // A string is used without its quotes so that it can match a name; a number or another value
    // is turned into its JSON text, matches no game and is refused below.
    const std::string text = given.is_string() ? given.get<std::string>() : jsonText(given);
    const std::optional<ListFamily> family = familyNamed(text);
    if (!family) {
        std::string games;
        for (const Game& g : allGames()) {
            games += (games.empty() ? "" : ", ") + std::string(g.name);
        }
        throw Refusal(where + ": \"game\" is " + jsonText(given) + ", which is none of " + games +
                      "; nothing was written");
    }
    if (*family != game.family) {
        throw Refusal(where + ": the entry is of " + std::string(familyName(*family)) +
                      ", whose species and item lists differ from those of " +
                      std::string(familyName(game.family)) +
                      ", the file's game; nothing was "
                      "written");
    }
}

} // namespace

std::string readImportText(const std::string& path, std::istream& in)
{
    std::string text;
    if (path == "-") {
        readLimited(in, text, "the standard input");
        return text;
    }
    std::error_code error;
    // An error here is not reported: a path that does not exist is neither a regular file nor a
    // folder, and opening it fails below with the plain message.
    const auto status = std::filesystem::status(path, error);
    // Refuses a large regular file before reading any of it; readLimited still guards the other
    // kinds.
    if (std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(path, error) > kMaxImportBytes) {
        throw Refusal(tooLarge(path));
    }
    // Asked before opening because some platforms open a folder without complaint and fail only on
    // reading.
    if (std::filesystem::is_directory(status)) {
        throw Refusal("cannot read " + path + ": it is a folder");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Refusal("cannot read " + path);
    }
    readLimited(file, text, path);
    // Reaching the end sets the eof and fail bits as well, so only bad() tells a real read error
    // from a normal end.
    if (file.bad()) {
        throw Refusal("cannot read " + path);
    }
    return text;
}

std::vector<SpeciesEdit> editsFrom(const std::string& path, const std::string& text,
                                   const Game& game)
{
    const auto start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    // The file's ending decides first, and only a path with neither ending, such as "-", is judged
    // by its first character. A text of blanks alone has none and is taken as CSV, so text[start]
    // is not reached.
    const bool json =
        path.ends_with(".json") || (!path.ends_with(".csv") && start != std::string::npos &&
                                    (text[start] == '[' || text[start] == '{'));
    std::vector<Json> species;
    if (json) {
        // The nesting is bounded while parsing, before anything walks the values: each level
        // costs a frame of the walks that follow, and a file of brackets alone would exhaust
        // the stack. The export is three levels deep; the bound leaves room for more.
        const auto bounded = [&path](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxJsonDepth) {
                throw Refusal(path + " nests its values more than " +
                              std::to_string(kMaxJsonDepth) +
                              " levels deep; an export's entries are 3 levels deep");
            }
            return true;
        };
        // The false turns syntax errors into a discarded value instead of an exception. It does
        // not hold back the Refusal thrown by the callback, which leaves the parser as it is.
        Json parsed = Json::parse(text, bounded, false);
        if (parsed.is_discarded()) {
            throw Refusal(path + " is not valid JSON");
        }
        if (parsed.is_object()) {
            // A single species object is treated as an array of one.
            species.push_back(std::move(parsed));
        } else if (parsed.is_array()) {
            species.assign(parsed.begin(), parsed.end());
        } else {
            throw Refusal(path + " holds neither a species object nor an array of them");
        }
    } else {
        species = speciesFromCsv(text);
    }
    if (species.size() > game.species.size()) {
        throw Refusal(path + " holds " + std::to_string(species.size()) +
                      " entries, more than the " + std::to_string(game.species.size()) +
                      " species an export has");
    }
    std::vector<SpeciesEdit> edits;
    // Each entry is planned from the record as read, so a second entry of one species would
    // write over the first's values.
    std::vector<bool> named(game.species.size(), false);
    for (const Json& s : species) {
        // An entry that is no object leaves both pointers null and is refused just below, so the
        // code after that may rely on s being an object. The contains test must come first, as []
        // on a const value needs an existing key.
        const Json* position = s.is_object() && s.contains("position") ? &s["position"] : nullptr;
        const Json* name = s.is_object() && s.contains("name") ? &s["name"] : nullptr;
        if (position == nullptr && name == nullptr) {
            throw Refusal(path + ": an entry names no species (no \"position\" or \"name\")");
        }
        const auto text = [](const Json& v) {
            return v.is_string() ? v.get<std::string>() : jsonText(v);
        };
        // Must come before positionOf: a position from another family's list would quietly find a
        // different species in this one.
        requireSameLists(s, game,
                         path + ": entry " + text(position != nullptr ? *position : *name));
        const int p = positionOf(text(position != nullptr ? *position : *name), game);
        // When both are given the position is used and the name serves as a check, which catches
        // rows whose columns were shifted or sorted apart.
        if (position != nullptr && name != nullptr && positionOf(text(*name), game) != p) {
            throw Refusal(path + ": position " + text(*position) + " is not " + text(*name));
        }
        // Marked by position, so a species given once by number and once by name is still found to
        // be a duplicate.
        if (named.at(static_cast<std::size_t>(p))) {
            throw Refusal(path + ": " + nameOf(p, game) +
                          " comes twice; give each species once; nothing was written");
        }
        named[static_cast<std::size_t>(p)] = true;
        SpeciesEdit edit{p, {}, std::nullopt};
        // assignmentsFrom is not told the species, so its refusal is thrown again with the name in
        // front.
        try {
            edit.assignments = assignmentsFrom(s);
        } catch (const Refusal& refusal) {
            throw Refusal(nameOf(p, game) + ": " + refusal.what());
        }
        // genderless stays empty unless the entry has a true or false for it, which keeps "not
        // mentioned" apart from false.
        if (const Json* gender = s.contains("gender") ? &s["gender"] : nullptr;
            gender != nullptr && gender->is_object() && gender->contains("genderless") &&
            (*gender)["genderless"].is_boolean()) {
            edit.genderless = (*gender)["genderless"].get<bool>();
        }
        edits.push_back(std::move(edit));
    }
    return edits;
}

} // namespace morvane::cli
