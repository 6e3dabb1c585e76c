// Replacing a file of the game by another, usually longer, one without rewriting the image:
// inside a cartridge image the new bytes go into free space and the file's allocation entry is
// switched to them; a lone archive is written beside itself and renamed over. At every instant
// the file holds either the whole old file or the whole new one.
#pragma once

#include "FileIdentity.h"
#include "HexFunctions.h"
#include "NdsImage.h"
#include "SpeciesSource.h"

#include <cstdint>
#include <span>
#include <string>

namespace morvane {

// A replacement that did not happen as asked, with what became of the file.
class FileReplaceError : public FileAccessError
{
public:
    enum class Kind
    {
        Refused,       // a check before the first write failed: nothing was written
        Unchanged,     // a write failed and was undone: the old file is in use, all as before
        LeftLonger,    // the same, but the image could not be cut back (longer is harmless)
        HeaderUnknown, // the old file is in use, but the header could not be put back for sure
        Undecided,     // the file is either the old or the new one; open it again to see which
        Damaged,       // the allocation entry could be neither written nor put back
        NotReread      // the new file is in place, but the file no longer reads as it did
    };

    FileReplaceError(Kind kind, const std::string& path, const std::string& cause)
        : FileAccessError(path, 0, "cannot replace the file", cause), m_kind(kind)
    {}

    Kind kind() const noexcept { return m_kind; }
    // Whether the image (or the archive) certainly still uses the old file.
    bool oldFileInUse() const noexcept
    {
        return m_kind == Kind::Refused || m_kind == Kind::Unchanged || m_kind == Kind::LeftLonger ||
               m_kind == Kind::HeaderUnknown;
    }

private:
    Kind m_kind;
};

// The file to replace, as the caller read it: the new bytes were made from these, so the file
// must still hold exactly them when the lock is had.
struct FileToReplace
{
    // Inside a cartridge image: the file's path in the image's file system ("a/0/3/3"), found
    // by its allocation index as every file is. Empty for a lone archive: the file itself.
    std::string pathInImage;
    std::span<const std::uint8_t> oldBytes;
    // Whether a lone archive is the species archive, read again as species data afterwards.
    // A lone archive beside the species data (the level-up moves) is not: only its identity
    // and length are taken again, and what else the caller confirms of it is the caller's.
    bool speciesData = true;
};

struct ReplacedFile
{
    FileExtent extent;     // where the new bytes lie in the file now
    bool extended = false; // the image file got longer (a trimmed one, or one without room)
};

// Replaces the file by `newBytes`, holding the file's lock (FileLock) from the first check to
// the read-back. First confirms under the lock that the path still names the file `source` was
// resolved from (same device, inode and length; an image's game code), and that the file to
// replace still holds `file.oldBytes`; refuses otherwise, as every save does.
//
// Inside an image, in this order, each step synced before the next:
//   1. the new bytes go into free space (FreePlace.h), never over anything the image uses; a
//      trimmed image gets longer, within the card's capacity;
//   2. the header's bytes 0x080-0x15F in one pwrite: the new used size and the header CRC
//      that covers it, together in one sector, so the header is never seen half-changed;
//   3. the file's 8-byte allocation entry, the commit (refused up front when the entry would
//      cross a 512-byte sector: a single write must change it);
//   4. the header and the entry read back.
// Until step 3 nothing the image reads points at the new bytes, so a crash or a failure leaves
// the old file in use; step 2 comes before the commit so that the used size already covers the
// new file whenever an entry points at it. A failure at step 1 or 2 is undone (the old header
// put back and synced before the image is cut back to its length, never the other way round: a
// header saying more than the image holds is a cut image); at step 3 or 4 the file is either
// the old or the new one. The old file's bytes are left where they were, unused.
//
// A lone archive: the new bytes go into a temporary file in the same folder with the old file's
// mode, owner and group (refused before writing when they cannot be kept), locked, synced, then
// renamed over the file (a symlink is followed to its target) and the folder synced; a file of
// more than one hard link is refused, since a rename would split it. The old file is never
// changed, and a program waiting for its lock is refused as replaced.
//
// On success `source` is resolved again from the file (new length, and new places when the
// species file itself was replaced). Throws FileReplaceError.
ReplacedFile replaceFile(SpeciesSource& source, const FileToReplace& file,
                         std::span<const std::uint8_t> newBytes);

} // namespace morvane
