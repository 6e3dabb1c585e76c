/*
 * Copies a data file to a backup name without replacing what already has that name. keepBackup
 * looks at the name first: an existing file goes to takeExisting, which accepts or refuses it;
 * otherwise writeTemporaryCopy writes a synced temporary file and nameCopy renames it.
 * makeStageBackup uses the same two steps but tries a series of dated names instead of judging an
 * existing file. Whoever receives the temporary's path must rename or unlink it. Refusals leave as
 * BackupRefused, while a file to be backed up that cannot be opened surfaces as FileAccessError.
 */
#include "BackupCopy.h"

#include "DataFile.h"
#include "FileByteSource.h"
#include "HexFunctions.h"
#include "NdsImage.h"
#include "SpeciesSource.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

using detail::DataFile;
// One MiB per read, the unit for both comparing and copying, so memory use does not grow with the
// file.
constexpr std::size_t kChunk = 1 << 20;
// Far more copies of one second than anyone makes; past this the folder is taken as unusable.
constexpr int kMaxStageNames = 1000;

std::string systemText(int error)
{
    return std::generic_category().message(error);
}

// A path without a slash is its own name: "roms/a.nds" gives "a.nds", and so does "a.nds".
std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result either ends in a slash or is empty, so callers can append a name directly. For
// "roms/a.nds" and no folder it is "roms/"; for "a.nds" it is empty, meaning the current
// directory; folder "out" gives "out/".
std::string folderOf(const std::string& file, const std::string& folder)
{
    if (!folder.empty()) {
        return folder.back() == '/' ? folder : folder + "/";
    }
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Being noreturn lets nameCopy, takeExisting and makeStageBackup end on this call without a return
// value. `error` is 0 where no errno is at hand.
[[noreturn]] void cannotCopy(const std::string& backup, const std::string& why, int error)
{
    throw BackupRefused(BackupRefused::Kind::CannotCopy,
                        "the copy " + backup + " cannot be made: " + why, error);
}

[[noreturn]] void inTheWay(const std::string& backup, const std::string& why)
{
    throw BackupRefused(BackupRefused::Kind::InTheWay,
                        backup + " " + why +
                            "; it was left as it is and is no backup of this file");
}

// Compares sizes first, so files of different length are told apart before the two buffers are
// allocated or a byte is read.
bool sameBytes(DataFile& a, DataFile& b)
{
    const std::int64_t size = a.size();
    if (b.size() != size) {
        return false;
    }
    std::vector<std::uint8_t> left(kChunk);
    std::vector<std::uint8_t> right(kChunk);
    for (std::int64_t at = 0; at < size;) {
        const std::size_t got = a.readAt(at, left.data(), kChunk);
        // `a` decides the length of each piece and `b` must deliver as much. A read of nothing
        // before `size` means the file shrank; counting it as a difference also keeps the loop
        // from standing still.
        if (got == 0 || b.readAt(at, right.data(), got) != got ||
            !std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(got),
                        right.begin())) {
            return false;
        }
        at += static_cast<std::int64_t>(got);
    }
    return true;
}

// The game code of a cartridge image; empty when the file does not read as one.
std::string gameCodeOf(const std::string& path)
{
    // Both failures, not looking like an image and not opening as one, come back as the empty
    // string; takeExisting relies on that to choose between comparing game codes and comparing
    // archives.
    FileByteSource bytes(path);
    if (!NdsImage::looksLikeImage(bytes)) {
        return {};
    }
    const Checked<NdsImage> image = NdsImage::open(bytes);
    return image ? image->header().gameCode : std::string();
}

std::string dateOf(std::int64_t modifiedNs)
{
    // Whole seconds are enough, since the text stops at minutes.
    const std::time_t seconds = static_cast<std::time_t>(modifiedNs / 1000000000);
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&seconds, &local) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) {
        return "an unknown date";
    }
    return text;
}

// An existing file at `backup`: taken as the backup already made, or refused.
BackupCopy takeExisting(DataFile& file, const std::string& backup)
{
    // lstat describes the name itself and the stat below what it leads to; both are needed to tell
    // a link from a file.
    struct stat link
    {};
    if (::lstat(backup.c_str(), &link) != 0) {
        const int error = errno;
        cannotCopy(backup, "it cannot be looked at (" + systemText(error) + ")", error);
    }
    struct stat self
    {};
    // A failure here is no error: a dangling link falls through to the regular-file test and is
    // refused there. Device and inode are compared because a hard link looks like an ordinary
    // regular file to lstat.
    if (::stat(backup.c_str(), &self) == 0) {
        const FileIdentity original = file.identity();
        if (self.st_dev == original.device && self.st_ino == original.inode) {
            // A second name of the file holds its bytes, but no copy of them.
            inTheWay(backup, "is " + file.path() + " itself (a link to it), not a copy");
        }
    }
    if (!S_ISREG(link.st_mode)) {
        inTheWay(backup, S_ISLNK(link.st_mode) ? "is a symbolic link" : "is not a regular file");
    }
    // The refusals thrown inside this block are BackupRefused, which the handler below does not
    // catch, so they reach the caller unchanged.
    try {
        DataFile existing(backup, DataFile::Mode::Read, 0);
        // Identical bytes settle it without looking at what kind of file it is, and without a
        // note.
        if (sameBytes(file, existing)) {
            return {BackupCopy::Status::Kept, backup, {}};
        }
        const BackupCopy kept{BackupCopy::Status::Kept, backup,
                              "keeping the existing backup " + fileName(backup) + " (from " +
                                  dateOf(existing.identity().modifiedNs) + ")"};
        const std::string code = gameCodeOf(file.path());
        // An image is matched by game code alone, so an earlier state of the same game is accepted
        // although its bytes differ.
        if (!code.empty()) {
            const std::string other = gameCodeOf(backup);
            if (other.empty()) {
                inTheWay(backup, "is not a cartridge image");
            }
            if (other != code) {
                inTheWay(backup, "is an image of another game (" + other + ", not " + code + ")");
            }
            return kept;
        }
        // Without a game code the file is judged as a species archive, and the whole candidate
        // lists must be equal; sharing some of the games is not enough.
        const SourceResolution mine = resolveSource(file.path());
        const SourceResolution theirs = resolveSource(backup);
        if (theirs.status != SourceResolution::Status::Opened ||
            theirs.source->kind != SourceKind::LoneArchive) {
            inTheWay(backup, "is not a species archive");
        }
        if (mine.status != SourceResolution::Status::Opened ||
            mine.source->candidates != theirs.source->candidates) {
            inTheWay(backup, "is the species archive of another game");
        }
        return kept;
    } catch (const FileAccessError& error) {
        cannotCopy(backup, "the file of that name cannot be read (" + error.reason() + ")", 0);
    }
}

// Gives the finished copy its name unless that name is taken; false when it is.
bool nameCopy(const std::string& temporary, const std::string& name)
{
    // The test for a free name and the rename are one step in the kernel, so a file created in
    // between cannot be overwritten, as it could be by a plain rename after a check.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        // A file system without that rename: a hard link never replaces either.
        if (::link(temporary.c_str(), name.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return true;
        }
        error = errno;
    }
    // Both routes report a taken name as EEXIST, as `error` holds link's errno once the fallback
    // has run. The temporary is still there then, and the caller may try another name or remove
    // it.
    if (error == EEXIST) {
        return false;
    }
    cannotCopy(name, "it cannot be given its name (" + systemText(error) + ")", error);
}

// Copies the file to a temporary file in `folder`, on the disk, with the file's mode; the
// caller names it. Throws BackupRefused.
std::string writeTemporaryCopy(DataFile& file, const std::string& folder, const std::string& shown)
{
    // The temporary lies in the target folder because neither a rename nor a hard link can cross
    // file systems.
    std::string pattern = folder + "." + fileName(file.path()) + ".XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        cannotCopy(shown, systemText(error), error);
    }
    const std::string temporary(name.data());
    ::close(fd);
    try {
        struct stat mode
        {};
        // mkstemp creates the file with mode 0600, hence the chmod. The mask drops the file type
        // bits: 0100644 becomes 0644.
        if (::fstat(file.descriptor(), &mode) != 0 ||
            ::chmod(temporary.c_str(), mode.st_mode & 07777) != 0) {
            const int error = errno;
            throw FileAccessError(temporary, 0, "cannot set the mode", systemText(error));
        }
        DataFile copy(temporary, DataFile::Mode::Update, 0);
        std::vector<std::uint8_t> bytes(kChunk);
        const std::int64_t size = file.size();
        for (std::int64_t at = 0; at < size;) {
            const std::size_t got = file.readAt(at, bytes.data(), kChunk);
            // The size was taken once before the loop; a file that shrinks since then would
            // otherwise be read at the same offset forever.
            if (got == 0) {
                throw FileAccessError(file.path(), 0, "cannot read the file whole",
                                      "it became shorter while it was copied");
            }
            const detail::Transfer written = copy.tryWriteAt(at, bytes.data(), got);
            if (written.done != got) {
                // A short write without an errno is reported as a full disk.
                const int error = written.error != 0 ? written.error : ENOSPC;
                ::unlink(temporary.c_str());
                cannotCopy(shown, systemText(error), error);
            }
            at += static_cast<std::int64_t>(got);
        }
        // The data must be on the disk before the file gets its name, or a crash could leave a
        // backup name on incomplete contents.
        copy.sync();
        copy.close();
    } catch (const FileAccessError& error) {
        ::unlink(temporary.c_str());
        cannotCopy(shown, error.reason(), 0);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    return temporary;
}

// The new name is an entry in the folder, so syncing the file alone does not secure it. Failures
// are ignored: the copy already stands under its name.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The suffix is appended, not exchanged: "a.nds" becomes "a.nds.bak".
std::string backupPathFor(const std::string& file, const std::string& folder)
{
    return folderOf(file, folder) + fileName(file) + ".bak";
}

BackupCopy keepBackup(const std::string& file, const std::string& folder)
{
    const std::string backup = backupPathFor(file, folder);
    DataFile source(file, DataFile::Mode::Read, 0);
    struct stat there
    {};
    // lstat also sees a dangling link, so that name counts as taken. If lstat fails for some other
    // reason than absence, the copy is attempted and nameCopy still will not replace anything.
    if (::lstat(backup.c_str(), &there) == 0) {
        return takeExisting(source, backup);
    }
    const std::string temporary = writeTemporaryCopy(source, folderOf(file, folder), backup);
    bool named = false;
    try {
        named = nameCopy(temporary, backup);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (!named) {
        // Made meanwhile by someone else: it stays theirs, and is judged as any other.
        ::unlink(temporary.c_str());
        return takeExisting(source, backup);
    }
    syncFolder(folderOf(file, folder));
    return {BackupCopy::Status::Made, backup, {}};
}

BackupCopy makeStageBackup(const std::string& file, const std::string& folder, std::time_t when)
{
    DataFile source(file, DataFile::Mode::Read, 0);
    std::tm local{};
    char stamp[32] = {};
    if (::localtime_r(&when, &local) == nullptr ||
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) {
        cannotCopy(backupPathFor(file, folder), "the time cannot be read", 0);
    }
    const std::string stem = folderOf(file, folder) + fileName(file) + "." + stamp;
    // The bytes are copied once; only the name is tried again in the loop.
    const std::string temporary = writeTemporaryCopy(source, folderOf(file, folder), stem + ".bak");
    try {
        for (int n = 1; n <= kMaxStageNames; ++n) {
            // The first try has no number, the second ends in "-2.bak", the last in "-1000.bak".
            std::string name = stem;
            if (n > 1) {
                name += '-';
                name += std::to_string(n);
            }
            name += ".bak";
            if (nameCopy(temporary, name)) {
                syncFolder(folderOf(file, folder));
                return {BackupCopy::Status::Made, name, {}};
            }
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ::unlink(temporary.c_str());
    cannotCopy(stem + ".bak", "every name of that second is taken", EEXIST);
}

} // namespace morvane
