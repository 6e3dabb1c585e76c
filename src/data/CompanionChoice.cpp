/*
 * Treats a whole file as one companion archive: its extent, identity and first bytes are noted
 * first, then the full readCompanion check runs on that description, and only the verdict with its
 * reason is kept.
 */
#include "CompanionChoice.h"

#include "FileByteSource.h"

#include <algorithm>

namespace morvane {
namespace {

// The archive header chunk, what a save into the file confirms it still holds.
constexpr std::int64_t kArchiveHeaderBytes = 16;

} // namespace

CompanionFile companionFileAt(const std::string& path, CompanionKind kind, std::string where)
{
    FileByteSource bytes(path);
    CompanionFile file;
    file.kind = kind;
    file.path = path;
    file.where = std::move(where);
    file.archiveStart = 0;
    file.archiveLength = bytes.size();
    file.file = bytes.identity();
    // Cut to the file's length, so a file shorter than 16 bytes is not asked for more than it has.
    file.confirmed = {{confirmedAt(bytes, 0, std::min(kArchiveHeaderBytes, bytes.size()))},
                      "the file now holds another archive"};
    return file;
}

Checked<CompanionFile> chooseCompanionFile(const std::string& path, CompanionKind kind,
                                           const Game& game)
{
    CompanionFile file = companionFileAt(path, kind, path);
    const Checked<CompanionContents> read = readCompanion(file, game);
    if (!read) {
        return Checked<CompanionFile>::refused(read.reason());
    }
    return file;
}

} // namespace morvane
