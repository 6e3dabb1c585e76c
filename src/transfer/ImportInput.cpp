#include "ImportInput.h"

#include "AsciiCase.h"
#include "BoxNumbers.h"
#include "CliErrors.h"
#include "CliEvolutions.h"
#include "CsvTable.h"
#include "LevelUpJson.h"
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
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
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
        if (equalIgnoringAsciiCase(text, game.name) ||
            equalIgnoringAsciiCase(text, familyName(game.family))) {
            return game.family;
        }
    }
    return std::nullopt;
}

// An entry whose game has other lists than the file's would name other species and items by
// the same positions and indices.
void requireSameLists(const Json& entry, const Game& game)
{
    if (!entry.contains("game")) {
        return; // taken as the file's game
    }
    const Json& given = entry["game"];
    const std::string text = given.is_string() ? given.get<std::string>() : jsonText(given);
    const std::optional<ListFamily> family = familyNamed(text);
    if (!family) {
        std::string games;
        for (const Game& g : allGames()) {
            games += (games.empty() ? "" : ", ") + std::string(g.name);
        }
        throw Refusal("\"game\" is " + jsonText(given) + ", which is none of " + games);
    }
    if (*family != game.family) {
        throw Refusal("the entry is of " + std::string(familyName(*family)) +
                      ", whose species and item lists differ from those of " +
                      std::string(familyName(game.family)) + ", the file's game");
    }
}

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are none (a stray
// continuation byte, a sequence cut short, too long a form, a surrogate, past U+10FFFF).
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

// A text in another encoding (a spreadsheet's Windows-1252 "Poké Ball") would be refused cell
// by cell as entries no list has; it is refused once, naming the first line that shows it.
void requireUtf8(const std::string& path, std::string_view text)
{
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Length(text, i);
        if (length == 0) {
            const std::size_t lineEnd = std::min(text.find('\n', i), text.size());
            std::string shown;
            for (std::size_t j = lineStart; j < lineEnd && shown.size() < 80;) {
                const std::size_t n = utf8Length(text, j);
                shown += n == 0 ? std::string("\uFFFD") : std::string(text.substr(j, n));
                j += n == 0 ? 1 : n;
            }
            if (!shown.empty() && shown.back() == '\r') {
                shown.pop_back();
            }
            throw Refusal(path + " is not UTF-8 text: line " + std::to_string(line) +
                          " holds a byte that is not (" + shown +
                          "); save it as UTF-8 (a spreadsheet's \"CSV UTF-8\") and import it "
                          "again. Nothing was written.");
        }
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
        i += length;
    }
}

// The text of an entry's position, name or dex value for a message.
std::string entryText(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : jsonText(value);
}

const Json* member(const Json& entry, const char* key)
{
    return entry.is_object() && entry.contains(key) ? &entry[key] : nullptr;
}

// The list position an entry names by its position, name or dex number (all that it gives
// must agree). Throws Refusal otherwise.
int entryPosition(const Json& entry, const Game& game, std::vector<std::string>& notes)
{
    const Json* position = member(entry, "position");
    const Json* name = member(entry, "name");
    const Json* dex = member(entry, "dex");
    if (position == nullptr && name == nullptr && dex == nullptr) {
        throw Refusal("the entry names no species (no \"position\", \"name\" or \"dex\")");
    }
    requireSameLists(entry, game);
    const int p = position != nullptr ? positionOf(entryText(*position), game)
                  : name != nullptr   ? positionOf(entryText(*name), game, &notes)
                                      : positionOf("dex:" + entryText(*dex), game);
    if (position != nullptr && name != nullptr && positionOf(entryText(*name), game) != p) {
        throw Refusal("position " + entryText(*position) + " is not " + entryText(*name));
    }
    if (dex != nullptr && entryText(*dex) != std::to_string(nationalDex(game, p))) {
        throw Refusal("dex " + entryText(*dex) + " is not " + nameOf(p, game) + " (dex " +
                      std::to_string(nationalDex(game, p)) + ")");
    }
    return p;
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
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(path, error) > kMaxImportBytes) {
        throw Refusal(tooLarge(path));
    }
    if (std::filesystem::is_directory(status)) {
        throw Refusal("cannot read " + path + ": it is a folder");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Refusal("cannot read " + path);
    }
    readLimited(file, text, path);
    if (file.bad()) {
        throw Refusal("cannot read " + path);
    }
    return text;
}

ImportEdits editsFrom(const std::string& path, const std::string& text, const Game& game)
{
    requireUtf8(path, text);
    const auto start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool json =
        path.ends_with(".json") || (!path.ends_with(".csv") && start != std::string::npos &&
                                    (text[start] == '[' || text[start] == '{'));
    std::vector<CsvSpecies> species;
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
        Json parsed = Json::parse(text, bounded, false);
        if (parsed.is_discarded()) {
            throw Refusal(path + " is not valid JSON");
        }
        if (parsed.is_object()) {
            species.push_back({std::move(parsed), {}});
        } else if (parsed.is_array()) {
            for (Json& entry : parsed) {
                species.push_back({std::move(entry), {}});
            }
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
    ImportEdits out;
    // Each entry is planned from the record as read, so a second entry of one species would
    // write over the first's values.
    std::vector<bool> named(game.species.size(), false);
    for (std::size_t i = 0; i < species.size(); ++i) {
        Json& s = species[i].species;
        // The evolution entries are no species field: taken out here, entered by the command.
        std::optional<Json> evolutions;
        std::optional<Json> levelUp;
        if (s.is_object()) {
            evolutions = takeEvolutionInput(s);
            if (const auto at = s.find(std::string(kLevelUpKey)); at != s.end()) {
                levelUp = std::move(*at);
                s.erase(at);
            }
        }
        const std::string origin = json ? "entry " + std::to_string(i + 1)
                                        : "row " + std::to_string(i + 2); // the header is row 1
        int p = -1;
        std::vector<std::string> notes;
        try {
            p = entryPosition(s, game, notes);
            for (const std::string& note : notes) {
                out.notes.push_back(path + " " + origin + ": " + note);
            }
        } catch (const Refusal& refusal) {
            out.refused.push_back(path + " " + origin + ": " + refusal.what());
            continue;
        }
        const std::string who = nameOf(p, game) + " (" + origin + ")";
        if (named.at(static_cast<std::size_t>(p))) {
            out.refused.push_back(who + ": " + nameOf(p, game) +
                                  " comes twice; give each species once");
            continue;
        }
        named[static_cast<std::size_t>(p)] = true;
        SpeciesEdit edit{p, {}, std::nullopt, origin, std::move(species[i].refused)};
        try {
            edit.assignments = assignmentsFrom(s, edit.refused);
        } catch (const Refusal& refusal) {
            out.refused.push_back(who + ": " + refusal.what());
            continue;
        }
        if (const Json* gender = s.contains("gender") ? &s["gender"] : nullptr;
            gender != nullptr && gender->is_object() && gender->contains("genderless") &&
            (*gender)["genderless"].is_boolean()) {
            edit.genderless = (*gender)["genderless"].get<bool>();
        }
        if (evolutions) {
            out.evolutions.emplace_back(p, std::move(*evolutions));
        }
        if (levelUp) {
            out.levelUp.emplace_back(p, std::move(*levelUp));
        }
        out.edits.push_back(std::move(edit));
    }
    return out;
}

void refuseImportedValues(std::string refused)
{
    if (!refused.empty() && refused.back() == '.') {
        refused.pop_back();
    }
    throw Refusal(refused + ". Nothing was written.");
}

} // namespace morvane::cli
