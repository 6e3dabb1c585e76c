/*
 * Finds a game's companion archives inside an image and reads a companion's members into memory
 * once they pass the checks. Locating only notes where each archive lies and which bytes identify
 * it; nothing in the archive is judged until readCompanion is given that description. Reading
 * works from the outside in: range, size, archive structure, member count, then the members' bytes
 * and what they appear to hold. Input that does not fit comes back as a reason in words, either in
 * the companion's state or as a refused result.
 */
#include "CompanionFiles.h"

#include "ArchiveContent.h"
#include "FileByteSource.h"
#include "Games.h"
#include "NdsImage.h"

#include <algorithm>

namespace morvane {

namespace {

// The archive header chunk: magic, byte order, version, file size, header size, chunk count.
constexpr std::int64_t kArchiveHeaderBytes = 16;
// No message archive of the games holds more than about a thousand banks of a few kilobytes;
// an archive announcing far more is refused rather than read into memory.
constexpr std::int64_t kMaxCompanionBytes = 64 * 1024 * 1024;

// Why a file recognised as `found` cannot be taken as a companion of this kind; nothing when it
// can. A file of no telling content (an archive of zeros) is taken: it may be what the game holds.
std::optional<std::string> wrongKind(ArchiveKind found, CompanionKind kind)
{
    // Every kind but Evolutions maps to LevelUpMoves here, so Text must not reach this function;
    // readCompanion keeps it out.
    const ArchiveKind wanted =
        kind == CompanionKind::Evolutions ? ArchiveKind::Evolutions : ArchiveKind::LevelUpMoves;
    if (found == ArchiveKind::Unknown || found == wanted) {
        return std::nullopt;
    }
    return wrongKindMessage(found, wanted);
}

} // namespace

std::string_view companionKindName(CompanionKind kind)
{
    switch (kind) {
    case CompanionKind::Evolutions:
        return "evolutions";
    case CompanionKind::LevelUpMoves:
        return "level-up moves";
    case CompanionKind::Text:
        return "text";
    }
    return "companion";
}

std::string_view companionGamePath(const Game& game, CompanionKind kind)
{
    switch (kind) {
    case CompanionKind::Evolutions:
        return game.evolutionPath;
    case CompanionKind::LevelUpMoves:
        return game.levelUpPath;
    case CompanionKind::Text:
        return game.textPath;
    }
    return {};
}

std::optional<int> companionMemberCount(const Game& game, CompanionKind kind)
{
    // Without a count, readCompanion skips its member check, so a text archive may hold any number
    // of members.
    if (kind == CompanionKind::Text) {
        return std::nullopt;
    }
    return game.memberCount;
}

Companions locateImageCompanions(const NdsImage& image, ByteSource& bytes,
                                 const std::string& imagePath, const Game& game)
{
    Companions companions;
    for (const CompanionKind kind : kCompanionKinds) {
        // Each kind gets its own outcome, either a file or a reason in unavailable, so one missing
        // or damaged archive does not stop the others from being found.
        CompanionState& state = companions.state(kind);
        const std::string gamePath(companionGamePath(game, kind));
        const Checked<int> id = image.findFileId(gamePath);
        if (!id) {
            state.unavailable = "The image has no " + gamePath + ". " + id.reason();
            continue;
        }
        const Checked<FileExtent> extent = image.fileExtent(*id);
        if (!extent) {
            state.unavailable = "The " + std::string(companionKindName(kind)) + " file " +
                                gamePath + " is damaged. " + extent.reason();
            continue;
        }
        CompanionFile file;
        file.kind = kind;
        file.path = imagePath;
        file.where = gamePath + " in the image";
        file.archiveStart = extent->start;
        file.archiveLength = extent->size();
        // Three places tie the description to this image: four bytes of its header, the file's own
        // 8-byte allocation entry, and the start of the archive. The entry is found by file id, so
        // id 10 is at allocationOffset + 80. The id is widened to 64 bits before the
        // multiplication, and the last piece is cut short for an archive under 16 bytes.
        file.confirmed = {
            {confirmedAt(bytes, 0x0C, 4),
             confirmedAt(bytes, image.header().allocationOffset + 8 * std::int64_t{*id}, 8),
             confirmedAt(bytes, extent->start, std::min(kArchiveHeaderBytes, extent->size()))},
            "the file now holds another game's image"};
        state.file = std::move(file);
    }
    return companions;
}

Companions locateImageCompanions(ByteSource& image, const std::string& imagePath, const Game& game)
{
    const Checked<NdsImage> opened = NdsImage::open(image);
    if (!opened) {
        Companions companions;
        // An image that cannot be opened has no companions at all, so every kind carries the same
        // reason.
        for (CompanionState& state : companions.states) {
            state.unavailable = opened.reason();
        }
        return companions;
    }
    return locateImageCompanions(*opened, image, imagePath, game);
}

Checked<CompanionContents> readCompanion(ByteSource& bytes, const CompanionFile& companion,
                                         const Game& game)
{
    using Result = Checked<CompanionContents>;
    const std::string name =
        "The " + std::string(companionKindName(companion.kind)) + " file " + companion.where;
    // Comes before any read, since the extent may have been noted earlier and the file may have
    // become shorter since. An empty archive is refused here too.
    if (companion.archiveStart < 0 || companion.archiveLength <= 0 ||
        companion.archiveStart + companion.archiveLength > bytes.size()) {
        return Result::refused(name + " does not lie inside its file.");
    }
    // Exactly 67108864 bytes still pass; one more is refused before any member is loaded.
    if (companion.archiveLength > kMaxCompanionBytes) {
        return Result::refused(name + " is larger than any game's (" +
                               std::to_string(companion.archiveLength) + " bytes).");
    }
    const Checked<std::vector<NarcMember>> places =
        readNarcMembers(bytes, companion.archiveStart, companion.archiveLength);
    if (!places) {
        return Result::refused(name + " is damaged. " + places.reason());
    }
    const std::optional<int> count = companionMemberCount(game, companion.kind);
    // Tells another game's archive from this one's before the members are read; a kind without a
    // count passes.
    if (count && static_cast<int>(places->size()) != *count) {
        return Result::refused(name + " holds " + std::to_string(places->size()) +
                               " members, but " + std::string(game.name) + "'s holds " +
                               std::to_string(*count) + ".");
    }
    CompanionContents contents{*places, {}};
    contents.members.reserve(places->size());
    ArchiveContentTally tally(game);
    for (const NarcMember& place : *places) {
        std::vector<std::uint8_t> member(static_cast<std::size_t>(place.size()));
        // readAt returns fewer bytes only at the end of the file, so a short count means the
        // member is incomplete. A member of size 0 reads 0 bytes and passes.
        if (bytes.readAt(place.start, member) != member.size()) {
            return Result::refused(name + " is cut short.");
        }
        if (companion.kind != CompanionKind::Text) {
            tally.add(member);
        }
        contents.members.push_back(std::move(member));
    }
    if (companion.kind != CompanionKind::Text) {
        // Asked only after the loop, so the verdict rests on all members and not on the first few.
        // An Unknown verdict gives no reason to refuse.
        if (const std::optional<std::string> why = wrongKind(tally.verdict(), companion.kind)) {
            return Result::refused(name + ": " + *why);
        }
    }
    return contents;
}

Checked<CompanionContents> readCompanion(const CompanionFile& companion, const Game& game)
{
    FileByteSource file(companion.path);
    // The identity is there for a companion that is a file of its own, as companionFileAt sets it.
    // locateImageCompanions leaves it unset, and then this check is skipped. Where it is set, a
    // replaced or resized file is refused before the old extent is used on it.
    if (companion.file && !companion.file->sameFileAndSize(file.identity())) {
        return Checked<CompanionContents>::refused(
            "The " + std::string(companionKindName(companion.kind)) + " file " + companion.where +
            " changed since it was opened; open the file again.");
    }
    return readCompanion(file, companion, game);
}

} // namespace morvane
