// Where the species records of an opened file live: resolved once at Open from the file's
// content (a lone species archive or a cartridge image), then the only place record positions
// come from.
#pragma once

#include "ByteSource.h"
#include "CompanionFiles.h"
#include "FileIdentity.h"
#include "Games.h"
#include "SourceCheck.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class GameNames;

enum class SourceKind
{
    LoneArchive,
    CartridgeImage
};

struct SpeciesSource
{
    std::string path;
    SourceKind kind = SourceKind::LoneArchive;
    std::int64_t archiveStart = 0;  // the species archive's first byte in the file
    std::int64_t archiveLength = 0; // its length in bytes
    std::int64_t firstRecord = 0;   // record 0's first byte, absolute in the file
    int memberCount = 0;
    // The game, or the games the file could be: an image names one by its code; a lone
    // archive of 501 members is Diamond or Pearl, of 508 Platinum, HeartGold or SoulSilver.
    std::vector<GameId> candidates;
    std::string gameCode;    // images: the header's code ("ADAE"); empty for a lone archive
    std::string speciesPath; // images: the species file inside the image; else empty
    // The file the source was resolved from; none for a source made without reading one.
    std::optional<FileIdentity> file;
    // What a save confirms under the lock before writing: the bytes that say what the file is,
    // as they were read when it was resolved. Empty for a source made without reading a file.
    SourceCheck confirmed;
    // The game's files beside the species file (evolutions, level-up moves, the message
    // archive), located at open and read only when a view asks for them. An image's are found
    // by the game's paths in it.
    Companions companions = {};
    // A lone species file of a tree extracted from an image: the tree's root, where its
    // companions were found at the game's paths; empty otherwise.
    std::string treeRoot = {};
    // The game's own names once read and chosen: the lists then follow them.
    std::shared_ptr<const GameNames> names = {};

    // Whether the two put the species records at the same places of their files.
    bool samePlaces(const SpeciesSource& other) const;
    // Checks that `now`, the file at the path as a read saw it, is the file this source was
    // resolved from. Another file put there, or a change of length, is resolved again and taken
    // when it is a game's species data with its records at the same places (the same file put
    // back, say); otherwise throws FileAccessError, since these positions may mean other bytes
    // there and nothing may be read as species data or written at them.
    void confirmFile(const FileIdentity& now);
    // Resolves the file again (after a notice that another program changed it) and takes it
    // as confirmFile does; throws FileAccessError when it is no longer this game's species
    // data at these places.
    void resolveAgain();

    // The absolute byte of the record's first byte; a record outside 0 to memberCount - 1
    // throws std::out_of_range.
    std::int64_t recordPosition(int record) const;

    // The one game, when the candidates are one; else nullptr.
    const Game* game() const;
    // The game whose lists (species, items, moves) apply: defined when all candidates share
    // a list family (a lone Diamond/Pearl archive), nullptr when the user must choose. With
    // the game's own names taken, the game with them.
    const Game* listsGame() const;
    // The lists' game of a source that an editor takes: std::invalid_argument when the game
    // must be chosen first, or when the records lie beyond the first 2 GB of the file (the
    // record routines count positions in 32 bits).
    const Game& editedGame() const;
    // Whether the candidates span list families (a lone 508-member archive): the window asks
    // Platinum or HeartGold/SoulSilver, the command line needs --game.
    bool needsGameChoice() const { return listsGame() == nullptr; }
    // The same source taken as this game; nullopt when the game is not a candidate.
    std::optional<SpeciesSource> asGame(GameId id) const;

    // One line for the status bar and `check`, e.g. "Diamond cartridge image ADAE, species file
    // at 0x1A2B00, 501 records" or "Diamond/Pearl species archive, 501 records".
    std::string describe() const;
};

struct SourceResolution
{
    enum class Status
    {
        Opened,       // `source` is sound and its game known or to be chosen among candidates
        Questionable, // a lone file that is not the species archive of a game: ask
                      // "Open it anyway?" (or --force); `source` then holds the
                      // Diamond/Pearl positions such an open has always used
        Refused       // nothing may be read as species data; `source` is empty
    };

    Status status = Status::Refused;
    std::optional<SpeciesSource> source;
    std::string reason; // empty when Opened: one or two sentences for the user
};

// A lone archive of the candidates' member count taken at the positions of the games' own
// layout, without reading the file: what "Open it anyway?" and `--force` use. The candidates
// must all have one member count; an empty list throws std::invalid_argument.
SpeciesSource standardArchiveSource(std::string path, std::vector<GameId> candidates,
                                    std::int64_t length = 0);
// The same for the games of the first description's family (Diamond and Pearl): the source
// before any file is open.
SpeciesSource defaultArchiveSource(std::string path = {});

// Opens the file once and resolves it by its content, never by its name or extension:
// a cartridge header is read as an image (the species file chosen by the game code, never by
// the name personal.narc), anything else as a lone archive. A requested game (--game, the
// window's choice) must agree with the image's code or the archive's member count.
// Images are never Questionable: a damaged image or one of another game is Refused.
// Throws FileAccessError when the file cannot be opened or read.
SourceResolution resolveSource(const std::string& path,
                               std::optional<GameId> requested = std::nullopt);
// The same on bytes from any source; `path` only labels the result.
SourceResolution resolveSource(ByteSource& bytes, const std::string& path,
                               std::optional<GameId> requested = std::nullopt);

} // namespace morvane
