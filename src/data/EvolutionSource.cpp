/*
 * Turns the evolution file a source has located into decoded records: the file is read into
 * members, and each member is checked for size, copied and decoded. The result is all or nothing,
 * so one bad member refuses the whole archive. The records-only function takes the same path and
 * keeps just the decoded part.
 */
#include "EvolutionSource.h"

#include <algorithm>

namespace morvane {

std::optional<EvolutionArchive> evolutionArchiveOf(const SpeciesSource& source, std::string* why)
{
    // Writes `why` only on a refusal and only when the caller passed one; after a success it still
    // holds what it held before.
    const auto refuse = [why](std::string reason) -> std::optional<EvolutionArchive> {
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
    EvolutionArchive archive{{}, {}, {}, *state.file};
    for (std::size_t i = 0; i < read->members.size(); ++i) {
        const std::vector<std::uint8_t>& member = read->members[i];
        RecordBytes bytes{};
        // The exact size keeps the copy inside the fixed array. Skipping an odd member instead
        // would shift the index of each later record.
        if (member.size() != bytes.size()) {
            return refuse(state.file->where + " has a member of " + std::to_string(member.size()) +
                          " bytes, not an evolution record");
        }
        std::copy(member.begin(), member.end(), bytes.begin());
        archive.records.push_back(decodeEvolutions(bytes));
        archive.bytes.push_back(bytes);
        archive.offsets.push_back(read->places.at(i).start);
    }
    return archive;
}

std::optional<std::vector<EvolutionRecord>> evolutionRecordsOf(const SpeciesSource& source,
                                                               std::string* why)
{
    auto archive = evolutionArchiveOf(source, why);
    if (!archive) {
        return std::nullopt;
    }
    // A member of a local is not moved implicitly, so without the move the vector would be copied.
    return std::move(archive->records);
}

} // namespace morvane
