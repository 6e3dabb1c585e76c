/*
 * Decides what a data file is and where its species records lie, then keeps that answer valid
 * while the file is in use. A file goes down the image path or the lone-archive path, and each
 * ends in a refusal with a reason or a source with positions, candidate games and the bytes to
 * confirm; a lone file can also end as questionable, with standard positions. Resolving by path
 * then adds what an extracted tree tells and the file's identity. confirmFile later compares that
 * identity and resolves again when it differs, accepting the file only if the records lie where
 * they did.
 */
#include "SpeciesSource.h"

#include "ArchiveContent.h"
#include "ExtractedTree.h"
#include "FileByteSource.h"
#include "GameNames.h"
#include "HexFunctions.h"
#include "LittleEndian.h"
#include "NarcArchive.h"
#include "NdsImage.h"
#include "RecordLayout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace morvane {
namespace {

using Status = SourceResolution::Status;

// A refusal carries no source, so the source must be tested before it is used.
SourceResolution refused(std::string reason)
{
    return {Status::Refused, std::nullopt, std::move(reason)};
}

std::string hex(std::int64_t value)
{
    // The longest text is "0x", 16 hex digits and the terminator, 19 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

bool isCandidate(const std::vector<GameId>& candidates, GameId id)
{
    return std::find(candidates.begin(), candidates.end(), id) != candidates.end();
}

// "501 (Diamond, Pearl) or 508 (Platinum, HeartGold, SoulSilver)"
std::string memberCountsText()
{
    std::string text;
    const std::vector<int> counts = speciesMemberCounts();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) {
            // The last count is joined by " or " and the ones before it by commas, so three counts
            // would read "a, b or c".
            text += i + 1 == counts.size() ? " or " : ", ";
        }
        text += std::to_string(counts[i]) + " (" +
                gameNameList(gamesWithMemberCount(counts[i]), ", ") + ")";
    }
    return text;
}

// The code as the header holds it, bytes outside printable ASCII as \xNN.
std::string shownCode(ByteSource& bytes)
{
    std::array<std::uint8_t, 4> code{};
    bytes.readAt(12, code);
    std::string shown;
    for (const std::uint8_t c : code) {
        // The bytes 41 00 in hex are shown as A\x00, so a damaged code stays readable in the
        // message and puts no control characters into it.
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    return shown;
}

// "1,477"
std::string grouped(int value)
{
    std::string digits = std::to_string(value);
    // Commas go in from the right, so the positions still to come are not shifted: 1234567 gets
    // one at 4, then one at 1. The index is signed because a number of one or two digits starts
    // below zero, which ends the loop at once.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// A file positively recognised as another of the game's archives (an evolution or level-up file
// has the species file's member count) is refused by its kind, never opened as species data.
std::optional<std::string> whyOtherKind(ByteSource& bytes, std::int64_t start, std::int64_t length,
                                        const Game& judged)
{
    // Only these two kinds lead to a refusal. For any other answer nothing is returned, and the
    // caller's own archive checks decide.
    const ArchiveKind kind = recogniseArchiveAt(bytes, start, length, judged);
    if (kind == ArchiveKind::Evolutions || kind == ArchiveKind::LevelUpMoves) {
        return wrongKindMessage(kind, ArchiveKind::Species);
    }
    return std::nullopt;
}

// Nothing here ends as questionable: an image gives positions found through its own tables or is
// refused. Each check relies on the ones before it, as the code picks the game, the game gives the
// path, the path gives the file id, and the id gives the extent.
SourceResolution resolveImage(ByteSource& bytes, const std::string& path,
                              std::optional<GameId> requested)
{
    const Checked<NdsImage> image = NdsImage::open(bytes);
    if (!image) {
        return refused(image.reason());
    }
    const std::string& code = image->header().gameCode;
    const Game* const g = gameForCode(code);
    if (g == nullptr) {
        return refused("This is a cartridge image of another game, code " + shownCode(bytes) +
                       ": Morvane edits the species of " + gameNameList(allGamePointers(), " or ") +
                       ". Nothing is read or written as species data.");
    }
    const std::string prefix = std::string(g->name) + " cartridge image (game code " + code + "): ";
    if (requested && *requested != g->id) {
        return refused(prefix + "it is not " + std::string(game(*requested).name) +
                       ", as was asked.");
    }
    const Checked<int> id = image->findFileId(g->speciesPath);
    if (!id) {
        return refused(prefix + id.reason());
    }
    const Checked<FileExtent> file = image->fileExtent(*id);
    if (!file) {
        return refused(prefix + file.reason());
    }
    const std::string speciesFile = "The species file " + std::string(g->speciesPath);
    // The kind is judged before the records are counted, because an evolution archive with the
    // same member count would pass the count checks below.
    if (const auto other = whyOtherKind(bytes, file->start, file->size(), *g)) {
        return refused(prefix + speciesFile + " is not species data. " + *other);
    }
    const Checked<NarcContents> archive = readNarc(bytes, file->start, file->size());
    if (!archive) {
        return refused(prefix + speciesFile + " is damaged. " + archive.reason());
    }
    // Fewer and more records are both refused, each with its own message, so past these two checks
    // the count is exactly the game's.
    if (archive->memberCount < g->memberCount) {
        return refused(prefix + speciesFile + " holds " + std::to_string(archive->memberCount) +
                       " records, but " + std::string(g->name) + "'s holds " +
                       std::to_string(g->memberCount) + ".");
    }
    if (archive->memberCount > g->memberCount) {
        return refused(prefix + "this image's species data has " + grouped(archive->memberCount) +
                       " records: an expanded game, whose records Morvane does not know (" +
                       std::string(g->name) + "'s own has " + std::to_string(g->memberCount) +
                       "). Nothing is read or written at the standard positions.");
    }
    // Asked at resolving, even for a caller that only wants to read, so that an image the program
    // could not save into is not opened at all.
    if (const std::optional<std::string> why = image->whyNotWritable(*id)) {
        return refused(prefix + *why);
    }
    // Every command and the window take the same answer here, rather than some reading what
    // the record routines (positions in 32 bits) cannot reach.
    if (file->start + archive->recordsEnd() > std::numeric_limits<std::int32_t>::max()) {
        return refused(prefix + "its species records lie at " + hex(file->start) +
                       ", beyond the first 2 GB of the file, where Morvane cannot read or write "
                       "records.");
    }
    // archive->firstRecord counts from the start of the archive, so the archive's place in the
    // image is added to get a file position. The confirmed bytes are the game code, the species
    // file's 8-byte allocation entry (file id 5 has its entry 40 bytes into the table) and
    // everything in the archive before its first record. The initialisers are positional and must
    // keep the order of the fields.
    SpeciesSource source{
        path,
        SourceKind::CartridgeImage,
        file->start,
        file->size(),
        file->start + archive->firstRecord,
        archive->memberCount,
        {g->id},
        code,
        std::string(g->speciesPath),
        std::nullopt,
        {{confirmedAt(bytes, 0x0C, 4),
          confirmedAt(bytes, image->header().allocationOffset + 8 * std::int64_t{*id}, 8),
          confirmedAt(bytes, file->start, archive->firstRecord)},
         "the file now holds another game's image"}};
    source.companions = locateImageCompanions(*image, bytes, path, *g);
    return {Status::Opened, std::move(source), {}};
}

// A lone file that is not a game's species archive: an "Open it anyway" uses the positions of
// the first game's archive (Diamond/Pearl's), as the program always has. Asking for a game of
// another family rules it out.
SourceResolution questionable(std::int64_t length, const std::string& path,
                              std::optional<GameId> requested, std::string reason)
{
    // The source goes back together with the reason, for the caller to ask before using it. A
    // requested game among the default candidates becomes the only one; any other is refused.
    std::vector<GameId> candidates = defaultArchiveSource().candidates;
    if (requested) {
        if (!isCandidate(candidates, *requested)) {
            return refused(reason + " It is not a " + std::string(game(*requested).name) +
                           " species archive.");
        }
        candidates = {*requested};
    }
    // These positions are computed from the game's member count, not read from the file, and the
    // source has no bytes to confirm.
    SpeciesSource source = standardArchiveSource(path, std::move(candidates), length);
    return {Status::Questionable, std::move(source), std::move(reason)};
}

SourceResolution resolveLone(ByteSource& bytes, const std::string& path,
                             std::optional<GameId> requested)
{
    const std::int64_t length = bytes.size();
    // Judging the kind takes a game; when none was asked for, Diamond is used.
    if (const auto other =
            whyOtherKind(bytes, 0, length, game(requested.value_or(GameId::Diamond)))) {
        return refused(*other);
    }
    const Checked<NarcContents> archive = readNarc(bytes, 0, length);
    if (!archive) {
        return questionable(length, path, requested, archive.reason());
    }
    const int count = archive->memberCount;
    const std::vector<const Game*> games = gamesWithMemberCount(count);
    // With a game requested, an unknown count goes on to the refusal below instead: the candidates
    // are empty then, so the requested game cannot be among them.
    if (games.empty() && !requested) {
        return questionable(length, path, requested,
                            "The archive holds " + std::to_string(count) +
                                " members, but the species archive of every game holds " +
                                memberCountsText() + ".");
    }
    std::vector<GameId> candidates;
    for (const Game* g : games) {
        candidates.push_back(g->id);
    }
    // The member count alone can leave several games: 508 leaves Platinum, HeartGold and
    // SoulSilver, and a request for Platinum narrows them to that one.
    if (requested) {
        if (!isCandidate(candidates, *requested)) {
            const Game& asked = game(*requested);
            return refused("The archive holds " + std::to_string(count) + " members, but " +
                           std::string(asked.name) + "'s species archive holds " +
                           std::to_string(asked.memberCount) + ".");
        }
        candidates = {*requested};
    }
    // The archive starts at byte 0 of the file, so its first record's offset is already a file
    // position. No game code exists to confirm, only the bytes before the records.
    SpeciesSource source{path,
                         SourceKind::LoneArchive,
                         0,
                         length,
                         archive->firstRecord,
                         count,
                         std::move(candidates),
                         {},
                         {},
                         std::nullopt,
                         {{confirmedAt(bytes, 0, archive->firstRecord)},
                          "the file now holds another species archive"}};
    return {Status::Opened, std::move(source), {}};
}

// A file is read as an image when it starts like one, or when it carries one of our games'
// codes where an image has it even if the title is damaged: such a file must never reach the
// "Open it anyway?" of a lone archive, which would write at the archive's positions.
bool readsAsImage(ByteSource& bytes)
{
    if (NdsImage::looksLikeImage(bytes)) {
        return true;
    }
    std::array<std::uint8_t, 16> start{};
    // A file shorter than an image header, or one that starts with the NARC magic, is left to the
    // lone-archive path whatever its bytes at 12 say.
    if (bytes.size() < NdsImage::kHeaderSize || bytes.readAt(0, start) != start.size() ||
        LittleEndian::isMagic(start, 0, "NARC")) {
        return false;
    }
    // Only the first three characters of the code are looked up; in a DS header the fourth is the
    // region.
    return gameForCode(std::string_view(reinterpret_cast<const char*>(start.data()) + 12, 3)) !=
           nullptr;
}

} // namespace

// `record` is 0-based and the result is a 0-based file offset: with the first record at 1000,
// record 3 lies at 1000 + 3 * 44 = 1132. The product is taken in 64 bits.
std::int64_t SpeciesSource::recordPosition(int record) const
{
    if (record < 0 || record >= memberCount) {
        throw std::out_of_range("record " + std::to_string(record) + " is outside 0-" +
                                std::to_string(memberCount - 1));
    }
    return firstRecord + std::int64_t{RecordLayout::kRecordSize} * record;
}

// Null while several games are still possible, and also when there are no candidates.
const Game* SpeciesSource::game() const
{
    return candidates.size() == 1 ? &morvane::game(candidates.front()) : nullptr;
}

// Names that were set decide first, whatever the candidates are. Otherwise the candidates must all
// be of one family, and the first answers for them: Diamond and Pearl together give the first of
// the two, while a mix of families gives null until a game is chosen.
const Game* SpeciesSource::listsGame() const
{
    if (names != nullptr) {
        return &names->game();
    }
    if (candidates.empty()) {
        return nullptr;
    }
    const Game& first = morvane::game(candidates.front());
    const bool oneFamily = std::all_of(candidates.begin(), candidates.end(), [&](GameId id) {
        return morvane::game(id).family == first.family;
    });
    return oneFamily ? &first : nullptr;
}

const Game& SpeciesSource::editedGame() const
{
    const Game* const lists = listsGame();
    if (lists == nullptr) {
        throw std::invalid_argument("the game of the file must be chosen first");
    }
    // `end` is the offset just past the last record, which is also the 1-based position of its
    // last byte. The byte-access routines take such positions in 32 bits.
    const std::int64_t end = firstRecord + std::int64_t{RecordLayout::kRecordSize} * memberCount;
    if (firstRecord < 0 || end >= std::numeric_limits<std::int32_t>::max()) {
        throw std::invalid_argument("the species records lie beyond the first 2 GB of the file");
    }
    return *lists;
}

// Returns a narrowed copy and leaves this source as it was. The positions, companions, file
// identity and confirmed bytes are carried over, and the file is not read again.
std::optional<SpeciesSource> SpeciesSource::asGame(GameId id) const
{
    if (!isCandidate(candidates, id)) {
        return std::nullopt;
    }
    SpeciesSource narrowed = *this;
    narrowed.candidates = {id};
    return narrowed;
}

std::string SpeciesSource::describe() const
{
    const std::string records = std::to_string(memberCount) + " records";
    if (kind == SourceKind::CartridgeImage) {
        const Game* g = game();
        return std::string(g != nullptr ? g->name : "Unknown") + " cartridge image " + gameCode +
               ", species file at " + hex(archiveStart) + ", " + records;
    }
    // The name is as exact as the candidates allow: the one game, else the family, else the
    // possible games joined by " or ".
    std::string name;
    if (const Game* g = game()) {
        name = g->name;
    } else if (const Game* lists = listsGame()) {
        name = familyName(lists->family);
    } else {
        std::vector<const Game*> games;
        for (GameId id : candidates) {
            games.push_back(&morvane::game(id));
        }
        name = gameNameList(games, " or ");
    }
    std::string text = name + " species archive, " + records;
    if (!treeRoot.empty()) {
        text += ", " + describeTreeCompanions(companions, treeRoot);
    }
    return text;
}

SpeciesSource standardArchiveSource(std::string path, std::vector<GameId> candidates,
                                    std::int64_t length)
{
    if (candidates.empty()) {
        throw std::invalid_argument("a species source needs a game");
    }
    // The first candidate's count sets the position and number of records for all of them, so the
    // candidates passed in must share one member count. It is taken before the vector is moved
    // into the source.
    const int count = morvane::game(candidates.front()).memberCount;
    return {std::move(path),
            SourceKind::LoneArchive,
            0,
            length,
            standardFirstRecord(count),
            count,
            std::move(candidates),
            {},
            {},
            std::nullopt,
            {}};
}

SpeciesSource defaultArchiveSource(std::string path)
{
    return standardArchiveSource(std::move(path), gamesOfFamily(defaultGame().family));
}

// Works on any byte source and takes `path` only as text for the source and its messages. It looks
// for no extracted tree and sets no file identity; the overload that opens the path does both.
SourceResolution resolveSource(ByteSource& bytes, const std::string& path,
                               std::optional<GameId> requested)
{
    if (readsAsImage(bytes)) {
        return resolveImage(bytes, path, requested);
    }
    return resolveLone(bytes, path, requested);
}

namespace {

// A lone species file of an extracted tree: the tree's game narrows the candidates, a decoy is
// refused, and the companions are found at the game's paths under the tree's root.
void takeTree(SourceResolution& resolution, const std::string& path)
{
    // A questionable file is left alone here, so a tree around it neither narrows its games nor
    // gives it companions.
    if (resolution.status != Status::Opened || resolution.source->kind != SourceKind::LoneArchive) {
        return;
    }
    const std::optional<Checked<ExtractedTree>> tree = findExtractedTree(path);
    // Two levels of absence: an empty optional means the file is in no tree and the resolution
    // stands, while a tree that holds an error turns it into a refusal.
    if (!tree) {
        return;
    }
    if (!*tree) {
        resolution = refused(tree->reason());
        return;
    }
    SpeciesSource& source = *resolution.source;
    std::vector<GameId> both;
    // Keeps the games that both the tree and the file allow: a HeartGold and SoulSilver tree
    // around a 508-member archive drops Platinum.
    for (const GameId id : (*tree)->candidates) {
        if (isCandidate(source.candidates, id)) {
            both.push_back(id);
        }
    }
    if (both.empty()) {
        resolution = refused(
            "The folder " + (*tree)->root + " holds the files of " +
            std::string(game((*tree)->candidates.front()).name) + ", whose species file has " +
            std::to_string(game((*tree)->candidates.front()).memberCount) +
            " records, but this one has " + std::to_string(source.memberCount) + ".");
        return;
    }
    source.candidates = both;
    source.treeRoot = (*tree)->root;
    // The games left share their companions' paths (Diamond and Pearl, HeartGold and
    // SoulSilver); found once for all of them.
    source.companions = locateTreeCompanions(source.treeRoot, game(both.front()));
}

} // namespace

SourceResolution resolveSource(const std::string& path, std::optional<GameId> requested)
{
    FileByteSource file(path);
    SourceResolution resolution = resolveSource(file, path, requested);
    takeTree(resolution, path);
    if (resolution.source) {
        // The identity comes from the reader that supplied the bytes, not from a new look at the
        // path, so it belongs to the file that was resolved. This follows takeTree, which can
        // still replace the resolution with a refusal that has no source.
        resolution.source->file = file.identity();
        if (resolution.source->kind == SourceKind::CartridgeImage) {
            // An image's companions lie inside the same file, so they take its identity.
            for (CompanionState& state : resolution.source->companions.states) {
                if (state.file) {
                    state.file->file = resolution.source->file;
                }
            }
        }
    }
    return resolution;
}

// Compares places only. The path, the candidates and the game code are left out, and resolveAgain
// compares the code itself.
bool SpeciesSource::samePlaces(const SpeciesSource& other) const
{
    return kind == other.kind && archiveStart == other.archiveStart &&
           archiveLength == other.archiveLength && firstRecord == other.firstRecord &&
           memberCount == other.memberCount;
}

void SpeciesSource::confirmFile(const FileIdentity& now)
{
    // A source without a recorded identity has nothing to compare and passes. An unchanged file
    // and size also end here, without resolving again.
    if (!file || file->sameFileAndSize(now)) {
        return;
    }
    resolveAgain();
}

void SpeciesSource::resolveAgain()
{
    const Game* const one = game();
    // A game already settled is asked for again, so that a lone archive several games could own
    // does not become ambiguous.
    const SourceResolution again =
        resolveSource(path, one != nullptr ? std::optional(one->id) : std::nullopt);
    // The status is tested first because a refusal has no source to look into. A questionable
    // result does not pass either, even with equal positions.
    if (again.status == SourceResolution::Status::Opened && samePlaces(*again.source) &&
        again.source->gameCode == gameCode) {
        // Only what describes the file's present state is renewed; the chosen candidates, names
        // and tree root stay as they were.
        file = again.source->file;
        confirmed = again.source->confirmed;
        // The image's companions are found in it again (a grown file may have moved); those
        // given from outside a lone archive stay.
        if (kind == SourceKind::CartridgeImage) {
            companions = again.source->companions;
        }
        return;
    }
    // An image of another game at the same path says so.
    const bool otherImage =
        kind == SourceKind::CartridgeImage && again.source && again.source->gameCode != gameCode;
    // An opened result failed on its places or its game code, so the text is chosen here;
    // otherwise the resolver's own reason is passed on.
    const std::string now =
        again.status == SourceResolution::Status::Opened
            ? (otherImage ? "it now holds another game's image" : "its records lie elsewhere now")
            : again.reason;
    throw FileAccessError(path, 0, "the file is no longer the one that was opened",
                          "another file was put in its place, or it was rewritten or cut (" + now +
                              "); open it again");
}

} // namespace morvane
