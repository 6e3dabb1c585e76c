// Telling the game's archives apart by what they hold: a species file and an evolution file have
// the same shape (501 or 508 members of 44 bytes), and a level-up file the same member count, so
// the member count alone would take one for another. Each member is scored against what every
// member of each kind looks like in the games' own files; an archive is of a kind when nearly every
// member that is not all zero looks like it.
#pragma once

#include "ArchiveLayout.h"
#include "ByteSource.h"
#include "Games.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

enum class ArchiveKind
{
    Unknown, // too few telling members, or neither kind in nearly all of them
    Species,
    Evolutions,
    LevelUpMoves,
};

// "species file", "evolution file", "level-up move file", "file of unknown content".
std::string_view archiveKindName(ArchiveKind kind);

// An evolution member: 44 bytes, methods 0-26, targets 0-493, an entry without a method all
// zero, bytes 42-43 zero.
bool looksLikeEvolutionMember(std::span<const std::uint8_t> member);
// A level-up member: 16-bit words move | level << 9 (moves 1-467, levels 1-100), ended by
// 0xFFFF and padded with zeros to a multiple of 4 bytes, (2n + 5) & ~3 bytes for n moves.
bool looksLikeLevelUpMember(std::span<const std::uint8_t> member);
// A species member of the game: 44 bytes, HP above 0, types, growth rate, egg groups,
// abilities and colour entries of the game's lists, and the four bits after the 100 machine
// flags clear.
bool looksLikeSpeciesMember(std::span<const std::uint8_t> member, const Game& game);

// Counts the members of one archive, given one by one (of any size: the members of an archive
// of lists are told apart from records too), and decides.
class ArchiveContentTally
{
public:
    explicit ArchiveContentTally(const Game& game) : m_game(&game) {}

    void add(std::span<const std::uint8_t> member);

    int members() const { return m_members; }
    int telling() const { return m_telling; } // members that are not all zero
    int evolutionLike() const { return m_evolutionLike; }
    int speciesLike() const { return m_speciesLike; }
    int levelUpLike() const { return m_levelUpLike; }

    // The kind nearly every telling member has (at most one in twenty may differ); Unknown
    // when fewer than 16 members tell (an archive of zeros is any kind) or no kind, or more
    // than one, has that many.
    ArchiveKind verdict() const;

private:
    const Game* m_game;
    int m_members = 0;
    int m_telling = 0;
    int m_evolutionLike = 0;
    int m_speciesLike = 0;
    int m_levelUpLike = 0;
};

// The verdict over an archive's records.
ArchiveKind recogniseArchive(std::span<const RecordBytes> members, const Game& game);

// The verdict over the archive that occupies `length` bytes from `start`, its members read in
// one access: Unknown for what is no sound archive, or whose members are too large to be any
// of these kinds. Throws FileAccessError when the source cannot be read.
ArchiveKind recogniseArchiveAt(ByteSource& source, std::int64_t start, std::int64_t length,
                               const Game& game);

// The refusal when a file of one kind is given where another is wanted: "This is an evolution
// file, not a species file."
std::string wrongKindMessage(ArchiveKind found, ArchiveKind wanted);

} // namespace morvane
