// Saving level-up lists into the archive that holds them. A list that fits its member's space
// is written there, padded with 0x0000 as the games pad; when one needs more room the archive
// is rebuilt (its member table and every later member's position) and the whole file replaced
// through replaceFile, in the image's free space or beside a lone archive. Either way all of
// the lists or none of them are saved.
#pragma once

#include "ByteSource.h"
#include "Checked.h"
#include "LevelUpMoves.h"
#include "NarcArchive.h"
#include "SpeciesSource.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace morvane {

// The level-up archive as it was read: where it lies, its bytes, its members' places.
struct LevelUpFile
{
    // The file's path inside the image ("a/0/3/3"); empty when the archive is a file of its
    // own, the one the save's source names.
    std::string pathInImage;
    // The file that holds it, when known; a save refuses a source of another file.
    std::string path;
    std::int64_t archiveStart = 0;     // absolute in the file
    std::vector<std::uint8_t> archive; // all of it
    std::vector<NarcMember> places;    // each member's bytes, counted from the archive's start

    int memberCount() const { return static_cast<int>(places.size()); }
    std::span<const std::uint8_t> member(int record) const;
    LevelUpList list(int record) const { return decodeLevelUp(member(record)); }
};

// The archive's bytes read as one; refused when they are not an archive of `memberCount`
// members (each inside its data block).
Checked<LevelUpFile> levelUpFile(std::string pathInImage, std::int64_t archiveStart,
                                 std::vector<std::uint8_t> archive, int memberCount);
// The same, read from the source: `length` bytes at `start`.
Checked<LevelUpFile> readLevelUpFile(ByteSource& source, std::string pathInImage,
                                     std::int64_t start, std::int64_t length, int memberCount);

// The level-up archive of an opened image (SpeciesSource::companions), read and checked as the
// game's: refused with the reason when the image has none or it is not sound. Throws
// FileAccessError when the file cannot be read.
Checked<LevelUpFile> readLevelUpFile(const SpeciesSource& source);

struct LevelUpSaved
{
    std::size_t written = 0; // the lists written (a list as it was read is not)
    bool moved = false;      // the file grew and was replaced (in an image: moved inside it)
};

// What the window and the command line say when a save moved the file.
std::string levelUpMovedNote(const SpeciesSource& source);

// Saves these lists (species record → entries) into the archive. `source` names the file that
// holds it, as it was resolved: the image, or for a lone archive the archive itself. A `file`
// whose path is another file than the source's is the source's level-up companion, a lone
// archive beside the species file (an extracted tree's, one the user chose): it must be the
// archive that companion locates, and it is checked, written and replaced as itself, the
// species file left alone.
//
// When every list fits its member's space: under the file's lock, checks that it is the file
// `source` was resolved from (same device, inode and length, its confirmed bytes) and that the
// archive still holds exactly the bytes of `file`; then writes each changed member in one
// pwrite, syncs and reads them back. A write that fails puts back what was already written.
// Otherwise: the archive rebuilt with the new members replaces the file (FileReplacement.h).
//
// On success `file` holds the new archive and its places, and `source` the file as it is now
// (for a companion beside it, its level-up entry: the file's identity, length and header).
// Throws FileAccessError (FileReplaceError after a replacement) saying what became of the
// data; std::invalid_argument, before anything is read, for a record outside the archive or a
// list of more than 20 moves longer than the one read.
LevelUpSaved saveLevelUpLists(SpeciesSource& source, LevelUpFile& file,
                              const std::map<int, std::vector<LevelUpEntry>>& lists);

} // namespace morvane
