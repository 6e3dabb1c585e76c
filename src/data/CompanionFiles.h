// The game's files beside the species file: its evolutions, its level-up moves and its own text.
// Each is found by its path in the game's file system (the game description says where), located
// when the species file is opened and read only when a view asks for it, so that a missing or
// damaged companion makes only its own views unavailable, never the whole file.
#pragma once

#include "ByteSource.h"
#include "Checked.h"
#include "FileIdentity.h"
#include "NarcArchive.h"
#include "SourceCheck.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct Game;
class NdsImage;

enum class CompanionKind
{
    Evolutions,
    LevelUpMoves,
    Text
};

inline constexpr std::array<CompanionKind, 3> kCompanionKinds = {
    CompanionKind::Evolutions, CompanionKind::LevelUpMoves, CompanionKind::Text};

// "evolutions", "level-up moves", "text".
std::string_view companionKindName(CompanionKind kind);
// The companion's path in the game's file system ("poketool/personal/evo.narc", "a/0/3/4").
std::string_view companionGamePath(const Game& game, CompanionKind kind);
// The member count a companion of this kind must have in this game: the species file's for
// evolutions and level-up moves; nothing for the text, which is checked by its banks.
std::optional<int> companionMemberCount(const Game& game, CompanionKind kind);

// Where one companion archive lies: in the image (`path` is the image), or a file of its own.
struct CompanionFile
{
    CompanionKind kind = CompanionKind::Evolutions;
    std::string path;              // the file that holds it
    std::string where;             // for the user: "poketool/personal/evo.narc in the image"
    std::int64_t archiveStart = 0; // the archive's first byte in that file
    std::int64_t archiveLength = 0;
    // The file as it was when the companion was located; none for one made without reading.
    std::optional<FileIdentity> file;
    // What a save into it confirms under the lock before writing (the image's game code, the
    // companion's allocation entry, its archive header), as they were when located.
    SourceCheck confirmed;
};

// One kind's state: located, or why there is none.
struct CompanionState
{
    std::optional<CompanionFile> file;
    std::string unavailable; // empty when `file` is located; else the reason, for the user
};

struct Companions
{
    std::array<CompanionState, 3> states; // in the order of kCompanionKinds

    const CompanionState& state(CompanionKind kind) const
    {
        return states[static_cast<std::size_t>(kind)];
    }
    CompanionState& state(CompanionKind kind) { return states[static_cast<std::size_t>(kind)]; }
    // The located file of this kind; nullptr when there is none.
    const CompanionFile* find(CompanionKind kind) const
    {
        const CompanionState& s = state(kind);
        return s.file ? &*s.file : nullptr;
    }
};

// Locates every companion of the game in an image already opened and checked as the game's:
// each file found by its game path, inside the image, without reading the archives' members.
// A path the image does not hold leaves that kind unavailable with the reason.
// Throws FileAccessError when the image cannot be read.
Companions locateImageCompanions(ByteSource& image, const std::string& imagePath, const Game& game);
// The same on an image the caller has opened already.
Companions locateImageCompanions(const NdsImage& image, ByteSource& bytes,
                                 const std::string& imagePath, const Game& game);

// A companion's members as read: their bytes and where each lies in the file.
struct CompanionContents
{
    std::vector<NarcMember> places; // absolute in the file, in member order
    std::vector<std::vector<std::uint8_t>> members;
};

// A companion's members, read and checked when a view first needs them: the archive is valid and
// lies inside its file, has the member count its kind needs in the game, and its content is not
// recognised as another kind (a species file given as the evolutions is refused with its name).
// The text's members are its banks, of any size. Throws FileAccessError when the file cannot be
// read.
Checked<CompanionContents> readCompanion(ByteSource& file, const CompanionFile& companion,
                                         const Game& game);
// The same, opening the companion's file.
Checked<CompanionContents> readCompanion(const CompanionFile& companion, const Game& game);

} // namespace morvane
