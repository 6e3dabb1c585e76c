/*
 * Builds one line of text for each companion kind by walking kCompanionKinds and looking up its
 * state in the source. A kind without a file gets its reason, and a Located check stops at the
 * place where the file lies. Otherwise readCompanion reads the archive, and its outcome ends the
 * line.
 */
#include "CompanionReport.h"

#include "HexFunctions.h"
#include "SpeciesSource.h"

namespace morvane {

std::vector<std::string> companionReport(const SpeciesSource& source, CompanionCheck check)
{
    std::vector<std::string> lines;
    // The source's own game comes first, then the one its lists give. Both may be null, which only
    // matters once an archive is to be read.
    const Game* const game = source.game() != nullptr ? source.game() : source.listsGame();
    for (const CompanionKind kind : kCompanionKinds) {
        const CompanionState& state = source.companions.state(kind);
        std::string line = std::string(companionKindName(kind)) + ": ";
        if (!state.file) {
            line += "none" + (state.unavailable.empty() ? std::string(" found")
                                                        : " (" + state.unavailable + ")");
            lines.push_back(std::move(line));
            continue;
        }
        line += state.file->where;
        if (check == CompanionCheck::Located) {
            lines.push_back(line + ", found");
            continue;
        }
        if (game == nullptr) {
            lines.push_back(line + ", not checked until the game is chosen");
            continue;
        }
        // A refused archive comes back as a result with a reason, an unreadable file as an
        // exception. Catching it inside the loop lets the remaining kinds still get their lines.
        try {
            const Checked<CompanionContents> read = readCompanion(*state.file, *game);
            if (read) {
                line += ", " + std::to_string(read->members.size()) +
                        (kind == CompanionKind::Text ? " banks" : " members") + ", sound";
            } else {
                line += ", not usable: " + read.reason();
            }
        } catch (const FileAccessError& error) {
            line += ", cannot be read: " + std::string(error.what());
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace morvane
