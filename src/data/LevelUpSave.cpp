/*
 * Turns edited level-up lists into bytes of the archive and puts them into the file that holds it.
 * An archive is first read whole into a LevelUpFile, whose bytes serve both as the source of each
 * member and as proof, at save time, that the file has not changed since. A save encodes the
 * changed lists, then either overwrites members where they lie or rebuilds the archive and has the
 * file replaced. Both ways end by bringing the LevelUpFile and the source, or its companion entry,
 * up to date, so that another save can start from them.
 */
#include "LevelUpSave.h"

#include "CompanionFiles.h"
#include "DataFile.h"
#include "FileByteSource.h"
#include "FileLock.h"
#include "FileReplacement.h"
#include "MemoryByteSource.h"
#include "NarcRebuild.h"

#include <stdexcept>
#include <system_error>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using detail::DataFile;
using detail::holdsSource;
using detail::Transfer;

[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw FileAccessError(path, 0, "cannot save the level-up moves", why);
}

// In an in-place save both buffers fill the member's whole space, so writing `old` back restores
// exactly the range that `bytes` covered.
struct MemberWrite
{
    std::int64_t at; // absolute
    Bytes bytes;
    Bytes old;
};

// The file a save writes into, as it was when the archive's place was found: the image (or a
// lone archive opened as the source), or a lone level-up archive beside the species file.
struct SaveTarget
{
    const std::string& path;
    std::optional<FileIdentity>& file; // updated once the lists are written
    const SourceCheck& confirmed;
};

// Opens and locks first, compares second, writes last: a refusal before the write loop leaves the
// file as it was, and its message says so.
void writeInPlace(SaveTarget target, LevelUpFile& file, const std::vector<MemberWrite>& writes)
{
    const std::string& path = target.path;
    std::optional<DataFile> data;
    std::optional<FileLock> lock;
    try {
        data.emplace(path, DataFile::Mode::Update, 0);
        lock.emplace(path);
    } catch (const FileAccessError& error) {
        fail(path, error.reason() + "; nothing was written");
    }
    // The identity comes from the open handle and is taken under the lock, so it describes the
    // very file about to be written. A target without a known identity is refused too, as there is
    // nothing to compare.
    const FileIdentity now = data->identity();
    if (!lock->holds(now) || !target.file || !target.file->sameFileAndSize(now)) {
        fail(path, "the file was replaced or changed in length since it was opened; nothing "
                   "was written, open it again");
    }
    if (!holdsSource(*data, target.confirmed)) {
        fail(path, target.confirmed.changed + "; nothing was written");
    }
    // The whole archive is compared, not just the members to be written: their positions come from
    // the member table in `file.archive`, and a table changed on disk would send the writes to the
    // wrong place. A short read counts as a change.
    Bytes archive(file.archive.size());
    if (data->readAt(file.archiveStart, archive.data(), archive.size()) != archive.size() ||
        archive != file.archive) {
        fail(path, "another program changed the level-up moves since they were read; nothing "
                   "was written, open the file again");
    }
    std::size_t done = 0;
    // Does not return: both ways out end in fail(), so the write loop cannot go on after it. It
    // reads `done` by reference, as it stands at the call. If the second of three members cannot
    // be restored, `i` is 1 and the message says 1 of 3 were put back.
    const auto putBack = [&](const std::string& why) {
        for (std::size_t i = 0; i < done; ++i) {
            const Transfer back =
                data->tryWriteAt(writes[i].at, writes[i].old.data(), writes[i].old.size());
            if (back.error != 0 || back.done != writes[i].old.size()) {
                fail(path, why + ", and the lists already written could not be put back: " +
                               std::to_string(i) + " of " + std::to_string(done) +
                               " were; check the file");
            }
        }
        fail(path, why + "; nothing was saved (the old lists are in place)");
    };
    for (; done < writes.size(); ++done) {
        const MemberWrite& write = writes[done];
        const Transfer written = data->tryWriteAt(write.at, write.bytes.data(), write.bytes.size());
        // Fewer bytes than asked is a failure even without an error code. If the third write
        // fails, `done` goes from 2 to 3, so putBack restores members 0, 1 and 2, the half-written
        // one included.
        if (written.error != 0 || written.done != write.bytes.size()) {
            // A part of this member may be written: it is put back with the others.
            ++done;
            putBack("writing failed: " +
                    std::string(written.error != 0 ? std::generic_category().message(written.error)
                                                   : "short write"));
        }
    }
    // From here on a failure no longer puts the old lists back; the messages say that the new ones
    // were written.
    try {
        data->sync();
    } catch (const FileAccessError& error) {
        fail(path, "the lists were written but could not be synced: " + error.reason());
    }
    for (const MemberWrite& write : writes) {
        Bytes back(write.bytes.size());
        if (data->readAt(write.at, back.data(), back.size()) != back.size() ||
            back != write.bytes) {
            fail(path, "the lists were written but do not read back as written; check the file");
        }
        // `at` is absolute in the file, while `file.archive` begins at the archive: with the
        // archive at 4096 and a member at 64, `at` is 4160 and the copy goes to index 64. `places`
        // stays valid because no member changed its length.
        std::copy(write.bytes.begin(), write.bytes.end(),
                  file.archive.begin() + (write.at - file.archiveStart));
    }
    target.file = data->identity();
}

// A lone level-up archive as a source of its own: what the replacement confirms and takes again.
SpeciesSource archiveSource(const CompanionFile& companion)
{
    // The result is a copy, so a replacement that throws leaves the companion entry as it was;
    // describeReplaced carries the new state back only after success.
    SpeciesSource archive;
    archive.path = companion.path;
    archive.kind = SourceKind::LoneArchive;
    archive.archiveStart = companion.archiveStart;
    archive.archiveLength = companion.archiveLength;
    archive.file = companion.file;
    archive.confirmed = companion.confirmed;
    return archive;
}

// The lone archive's companion entry after its file was replaced by `archive`: its new length
// and identity, and the header it now begins with.
void describeReplaced(CompanionFile& companion, const SpeciesSource& replaced,
                      std::span<const std::uint8_t> archive)
{
    companion.archiveStart = 0;
    companion.archiveLength = static_cast<std::int64_t>(archive.size());
    companion.file = replaced.file;
    MemoryByteSource bytes(archive);
    // Each region keeps its offset and length, and only its bytes are taken again. With the old
    // bytes kept, the entry would describe a header the file no longer has.
    for (ConfirmedBytes& region : companion.confirmed.regions) {
        region = confirmedAt(bytes, region.offset, static_cast<std::int64_t>(region.bytes.size()));
    }
}

} // namespace

std::span<const std::uint8_t> LevelUpFile::member(int record) const
{
    // at() throws std::out_of_range for a record outside the table; a negative one becomes a huge
    // index and throws as well. The span points into `archive` and must not be used after that
    // vector is replaced.
    const NarcMember& place = places.at(static_cast<std::size_t>(record));
    return std::span(archive).subspan(static_cast<std::size_t>(place.start),
                                      static_cast<std::size_t>(place.size()));
}

Checked<LevelUpFile> levelUpFile(std::string pathInImage, std::int64_t archiveStart,
                                 std::vector<std::uint8_t> archive, int memberCount)
{
    // The members are located from offset 0 of the bytes in memory, so `places` does not depend on
    // where the archive lies in its file; `archiveStart` is only added when a member is written.
    MemoryByteSource bytes(archive);
    const Checked<std::vector<NarcMember>> places =
        readNarcMembers(bytes, 0, static_cast<std::int64_t>(archive.size()));
    if (!places) {
        return Checked<LevelUpFile>::refused(places.reason());
    }
    // Members are found by species record number, so an archive with another count cannot be
    // matched to the records and is refused whole.
    if (static_cast<int>(places->size()) != memberCount) {
        return Checked<LevelUpFile>::refused(
            "the level-up archive holds " + std::to_string(places->size()) + " members, not the " +
            std::to_string(memberCount) + " of the game's species records");
    }
    // `path` is left empty here; a caller that knows the file fills it in afterwards.
    return LevelUpFile{std::move(pathInImage), {}, archiveStart, std::move(archive), *places};
}

Checked<LevelUpFile> readLevelUpFile(ByteSource& source, std::string pathInImage,
                                     std::int64_t start, std::int64_t length, int memberCount)
{
    // Subtracting avoids the overflow that `start + length` could have. In a file of 1000 bytes a
    // start of 900 leaves 100, so a length of 101 is refused, and that before a buffer of that
    // length is allocated.
    if (start < 0 || length < 0 || length > source.size() - start) {
        return Checked<LevelUpFile>::refused("the level-up archive lies past the end of the file");
    }
    Bytes archive(static_cast<std::size_t>(length));
    if (source.readAt(start, archive) != archive.size()) {
        return Checked<LevelUpFile>::refused("the level-up archive is cut short");
    }
    return levelUpFile(std::move(pathInImage), start, std::move(archive), memberCount);
}

Checked<LevelUpFile> readLevelUpFile(const SpeciesSource& source)
{
    using Result = Checked<LevelUpFile>;
    const CompanionState& state = source.companions.state(CompanionKind::LevelUpMoves);
    // The lists' game: a lone Diamond/Pearl file is either, and both read the same level-up
    // file (an image names its one game).
    const Game* const game = source.listsGame();
    if (!state.file || game == nullptr) {
        return Result::refused(state.unavailable.empty()
                                   ? "the level-up moves are read from a cartridge image"
                                   : state.unavailable);
    }
    const CompanionFile& companion = *state.file;
    FileByteSource bytes(companion.path);
    // Only the verdict of this check is used; the archive's bytes are then read through the same
    // byte source.
    const Checked<CompanionContents> checked = readCompanion(bytes, companion, *game);
    if (!checked) {
        return Result::refused(checked.reason());
    }
    // The companion may lie in a file of its own even when the source is an image. It then gets no
    // path inside the image, and a later save treats it as a lone archive.
    const bool inImage = source.kind == SourceKind::CartridgeImage && companion.path == source.path;
    Checked<LevelUpFile> file = readLevelUpFile(
        bytes, inImage ? std::string(companionGamePath(*game, CompanionKind::LevelUpMoves)) : "",
        companion.archiveStart, companion.archiveLength, game->memberCount);
    if (!file) {
        return file;
    }
    LevelUpFile read = std::move(file).take();
    // saveLevelUpLists compares this path with the source's to decide which file it has to write.
    read.path = companion.path;
    return read;
}

std::string levelUpMovedNote(const SpeciesSource& source)
{
    return source.kind == SourceKind::CartridgeImage
               ? "the level-up file grew and was moved inside the image; the old copy stays unused"
               : "the level-up file grew and was written anew";
}

// Every list is checked and encoded before the file is opened, so an invalid one throws with
// nothing written. One list that outgrows its space sends all the changed ones through the
// rebuild; the two ways are never mixed in one save.
LevelUpSaved saveLevelUpLists(SpeciesSource& source, LevelUpFile& file,
                              const std::map<int, std::vector<LevelUpEntry>>& lists)
{
    // A level-up archive in a file of its own beside the species file (an extracted tree's, or
    // one the user chose): the companion the source located, checked and replaced as itself.
    const bool beside = !file.path.empty() && file.path != source.path;
    CompanionState& state = source.companions.state(CompanionKind::LevelUpMoves);
    // Past this check a companion beside the species file is known to have an entry, which is why
    // the code below uses `state.file` without testing it again.
    if (beside && (!state.file || state.file->path != file.path ||
                   state.file->archiveStart != file.archiveStart ||
                   state.file->archiveLength != static_cast<std::int64_t>(file.archive.size()))) {
        fail(file.path, "it is not the level-up file the species file was opened with; nothing "
                        "was written, open the file again");
    }
    std::map<int, Bytes> members;
    bool grows = false;
    for (const auto& [record, entries] : lists) {
        if (record < 0 || record >= file.memberCount()) {
            throw std::invalid_argument("the level-up archive has no member " +
                                        std::to_string(record));
        }
        // A list as it was read is not written again: a member the games would not write
        // (no end, odd padding) stays as it is unless its list is edited.
        if (entries == file.list(record).entries) {
            continue;
        }
        // A list read with more than 20 may be shortened, never lengthened.
        if (entries.size() > static_cast<std::size_t>(kLevelUpLimit) &&
            entries.size() > file.list(record).entries.size()) {
            throw std::invalid_argument("a level-up list holds at most 20 moves");
        }
        const auto space =
            static_cast<std::size_t>(file.places[static_cast<std::size_t>(record)].size());
        Bytes bytes = levelUpMember(entries, space);
        // A 12-byte member has room for five moves: five words and the marker. A sixth makes 14
        // bytes, padded to 16, and the archive has to grow.
        grows = grows || bytes.size() > space;
        members.emplace(record, std::move(bytes));
    }
    // When no list differs from what was read, the file is not even opened.
    if (members.empty()) {
        return {};
    }
    const std::string& path = beside ? file.path : source.path;
    if (!grows) {
        std::vector<MemberWrite> writes;
        for (auto& [record, bytes] : members) {
            const std::span<const std::uint8_t> old = file.member(record);
            const std::int64_t at =
                file.archiveStart + file.places[static_cast<std::size_t>(record)].start;
            // The old bytes are copied because writeInPlace overwrites `file.archive`, which the
            // span points into. Moving `bytes` out leaves the map's entries in place, so
            // `members.size()` below still counts the lists written.
            writes.push_back({at, std::move(bytes), Bytes(old.begin(), old.end())});
        }
        if (beside) {
            writeInPlace({path, state.file->file, state.file->confirmed}, file, writes);
        } else {
            writeInPlace({path, source.file, source.confirmed}, file, writes);
        }
        return {members.size(), false};
    }
    Checked<Bytes> rebuilt = rebuildNarc(file.archive, members);
    if (!rebuilt) {
        fail(path, rebuilt.reason() + "; nothing was written");
    }
    ReplacedFile replaced;
    if (beside) {
        SpeciesSource archive = archiveSource(*state.file);
        replaced = replaceFile(archive, {"", file.archive, false}, *rebuilt);
        describeReplaced(*state.file, archive, *rebuilt);
    } else {
        // The source is resolved again from the file; what was taken into it besides the file
        // (the game's own names, companions of files of their own) stays.
        const std::shared_ptr<const GameNames> names = source.names;
        // These are copies, as replaceFile fills `source` anew. Companions inside the source's own
        // file are not restored, since their positions may have changed, and neither is the
        // level-up entry, which has just been replaced.
        const Companions companions = source.companions;
        replaced = replaceFile(source, {file.pathInImage, file.archive, !file.pathInImage.empty()},
                               *rebuilt);
        source.names = names;
        for (const CompanionKind kind : kCompanionKinds) {
            const CompanionFile* const own = companions.find(kind);
            if (kind != CompanionKind::LevelUpMoves && own != nullptr && own->path != source.path) {
                source.companions.state(kind) = companions.state(kind);
            }
        }
    }
    // The new member table is read from the rebuilt bytes rather than worked out from the old one.
    // A refusal is a logic error, not a file error, because the bytes were produced just above.
    Checked<LevelUpFile> after = levelUpFile(file.pathInImage, replaced.extent.start,
                                             std::move(rebuilt).take(), file.memberCount());
    if (!after) {
        throw std::logic_error("a rebuilt archive does not read: " + after.reason());
    }
    // levelUpFile leaves `path` empty, and with an empty path the next save would take a
    // companion's archive for one inside the source's file.
    std::string keptPath = file.path;
    file = std::move(after).take();
    file.path = std::move(keptPath);
    return {members.size(), true};
}

} // namespace morvane
