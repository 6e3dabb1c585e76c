#include "ImportInput.h"

#include "BoxNumbers.h"
#include "CliErrors.h"
#include "CsvTable.h"
#include "SpeciesJson.h"
#include "SpeciesTable.h"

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

std::vector<SpeciesEdit> editsFrom(const std::string& path, const std::string& text)
{
    const auto start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool json =
        path.ends_with(".json") || (!path.ends_with(".csv") && start != std::string::npos &&
                                    (text[start] == '[' || text[start] == '{'));
    std::vector<Json> species;
    if (json) {
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded()) {
            throw Refusal(path + " is not valid JSON");
        }
        if (parsed.is_object()) {
            species.push_back(std::move(parsed));
        } else if (parsed.is_array()) {
            species.assign(parsed.begin(), parsed.end());
        } else {
            throw Refusal(path + " holds neither a species object nor an array of them");
        }
    } else {
        species = speciesFromCsv(text);
    }
    if (species.size() > static_cast<std::size_t>(kSpeciesCount)) {
        throw Refusal(path + " holds " + std::to_string(species.size()) +
                      " entries, more than the " + std::to_string(kSpeciesCount) +
                      " species an export has");
    }
    std::vector<SpeciesEdit> edits;
    for (const Json& s : species) {
        const Json* position = s.is_object() && s.contains("position") ? &s["position"] : nullptr;
        const Json* name = s.is_object() && s.contains("name") ? &s["name"] : nullptr;
        if (position == nullptr && name == nullptr) {
            throw Refusal(path + ": an entry names no species (no \"position\" or \"name\")");
        }
        const auto text = [](const Json& v) {
            return v.is_string() ? v.get<std::string>() : v.dump();
        };
        const int p = positionOf(text(position != nullptr ? *position : *name));
        if (position != nullptr && name != nullptr && positionOf(text(*name)) != p) {
            throw Refusal(path + ": position " + text(*position) + " is not " + text(*name));
        }
        SpeciesEdit edit{p, {}, std::nullopt};
        try {
            edit.assignments = assignmentsFrom(s);
        } catch (const Refusal& refusal) {
            throw Refusal(nameOf(p) + ": " + refusal.what());
        }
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
