#include "EvolutionSource.h"

#include "CompanionFiles.h"

#include <algorithm>

namespace morvane {

std::optional<std::vector<EvolutionRecord>> evolutionRecordsOf(const SpeciesSource& source,
                                                               std::string* why)
{
    const auto refuse = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    const Game* game = source.listsGame();
    const CompanionState& state = source.companions.state(CompanionKind::Evolutions);
    if (game == nullptr || !state.file) {
        return refuse(!state.unavailable.empty() ? state.unavailable
                      : source.kind == SourceKind::LoneArchive
                          ? std::string("a lone species file holds no evolutions; they are in "
                                        "the game's evolution file, which the cartridge image "
                                        "holds")
                          : std::string("the file holds no evolution data"));
    }
    const Checked<CompanionContents> read = readCompanion(*state.file, *game);
    if (!read) {
        return refuse(read.reason());
    }
    std::vector<EvolutionRecord> records;
    records.reserve(read->members.size());
    for (const std::vector<std::uint8_t>& member : read->members) {
        RecordBytes bytes{};
        if (member.size() != bytes.size()) {
            return refuse(state.file->where + " has a member of " + std::to_string(member.size()) +
                          " bytes, not an evolution record");
        }
        std::copy(member.begin(), member.end(), bytes.begin());
        records.push_back(decodeEvolutions(bytes));
    }
    return records;
}

} // namespace morvane
