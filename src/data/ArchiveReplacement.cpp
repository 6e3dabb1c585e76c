// replaceFile for a lone archive: a new file written beside the old one and renamed over it.
#include "AccessLog.h"
#include "FileReplacementSteps.h"
#include "LinkTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvane::detail {
namespace {

namespace fs = std::filesystem;

// The file behind the links, so that a link stays a link.
std::string followLinks(const std::string& path)
{
    // An empty result means the links could not be followed to an end, so there is no file to
    // replace. Without this step the rename would replace the link itself and leave the file
    // behind it old.
    const std::optional<fs::path> target = linkTarget(path);
    if (!target) {
        failReplace(ReplaceKind::Refused, path,
                    "too many levels of symbolic links; nothing was written");
    }
    return target->string();
}

// A bare file name has an empty parent, which could not be opened as a folder later; "." stands
// for it.
fs::path folderOf(const fs::path& file)
{
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// The new file beside the old one, removed again unless it was renamed over it.
class TemporaryFile
{
public:
    // The new file has to lie in the target's own folder, because rename cannot move a file across
    // file systems. For "data/a.narc" the pattern is "data/.a.narc.XXXXXX".
    explicit TemporaryFile(const fs::path& target)
    {
        std::string base = "."; // appended, not "." + name: GCC 12 warns on that falsely
        base.append(target.filename().string()).append(".XXXXXX");
        const std::string pattern = (folderOf(target) / base).string();
        // mkstemp overwrites the six X in place, so it needs a writable buffer with its own
        // terminating zero; the finished name is read back from that buffer.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_fd = ::mkstemp(name.data());
        if (m_fd < 0) {
            failReplace(ReplaceKind::Refused, target.string(),
                        "cannot create a new file beside it: " + systemText(errno) +
                            "; nothing was written");
        }
        m_path = name.data();
    }
    ~TemporaryFile()
    {
        // Runs on every early exit by exception, so a failed replacement leaves no stray file.
        // Each half is skipped once closeDescriptor or keep has reset its member.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }
    // A copy would close the same descriptor and unlink the same file a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return m_path; }
    int descriptor() const { return m_fd; }
    // Closes the descriptor the file was made with; the writes go through a DataFile.
    void closeDescriptor()
    {
        ::close(m_fd);
        m_fd = -1;
    }
    // It was renamed over the old file: it is that file now.
    void keep() { m_path.clear(); }

private:
    // -1 means no open descriptor, and an empty path means nothing to remove.
    int m_fd = -1;
    std::string m_path;
};

// The old file's owner, group and mode on the new one; the owner first, since changing it may
// clear the set-id bits of the mode.
void keepOwnerAndMode(TemporaryFile& temporary, const std::string& target, const struct stat& old)
{
    const auto refuse = [&target](const std::string& why) {
        failReplace(ReplaceKind::Refused, target, why + "; nothing was written");
    };
    int error = 0;
    struct stat made
    {};
    // A planned fault stands in for the real calls: neither fstat nor fchown runs, and its error
    // takes the same path as a real one.
    if (const FaultPlan* fault = plannedFaultFor(FaultPlan::Access::KeepOwner)) {
        error = fault->error;
    } else if (::fstat(temporary.descriptor(), &made) != 0) {
        // fchown is reached only when the owner or group differs, so a user replacing their own
        // file does not depend on the right to change owners.
        error = errno;
    } else if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
               ::fchown(temporary.descriptor(), old.st_uid, old.st_gid) != 0) {
        error = errno;
    }
    if (error != 0) {
        refuse("a new file cannot be given its owner and group (user " +
               std::to_string(old.st_uid) + ", group " + std::to_string(old.st_gid) +
               "): " + systemText(error));
    }
    // mkstemp makes the file readable and writable by its owner alone, so the old mode must be set
    // explicitly. The mask drops the file type and keeps permissions, set-id and sticky bits:
    // 0100644 becomes 0644.
    if (::fchmod(temporary.descriptor(), old.st_mode & 07777) != 0) {
        refuse("a new file cannot be given its permissions: " + systemText(errno));
    }
}

void renameOver(const std::string& from, const std::string& to)
{
    int error = 0;
    if (const FaultPlan* fault = plannedFaultFor(FaultPlan::Access::Rename)) {
        error = fault->error;
    } else if (::rename(from.c_str(), to.c_str()) != 0) {
        error = errno;
    }
    // Recorded on success and failure alike, with error 0 for success, and before the throw that
    // would skip it.
    recordAccess({RecordedAccess::Kind::Rename, from, to, 0, {}, error});
    if (error != 0) {
        // A failed rename leaves the target name on the old file, hence Unchanged; the temporary
        // file is then removed by its destructor.
        failReplace(ReplaceKind::Unchanged, to,
                    "cannot rename the new file over it: " + systemText(error) +
                        "; the file was left as it was");
    }
}

// What a rename changed reaches the disk only with its folder.
void syncFolder(const fs::path& folder, const std::string& target)
{
    int error = 0;
    if (const FaultPlan* fault = plannedFaultFor(FaultPlan::Access::SyncFolder)) {
        error = fault->error;
    } else {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            // errno is saved here because the close below may overwrite it.
            error = errno;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    recordAccess({RecordedAccess::Kind::SyncFolder, folder.string(), {}, 0, {}, error});
    if (error != 0) {
        // The rename has already happened, so this can no longer be reported as Unchanged.
        failReplace(ReplaceKind::Undecided, target,
                    "the new file was put in its place, but its folder cannot be flushed to the "
                    "disk (" +
                        systemText(error) +
                        "): after a crash the old one may be back; the file is either the old "
                        "or the new one, open it again to see which");
    }
}

void readBackArchive(const std::string& target, std::span<const std::uint8_t> bytes)
{
    std::string why;
    try {
        DataFile now(target, DataFile::Mode::Read, 0);
        // One byte more than expected is asked for, so that a longer file shows. With 100 bytes
        // written, a file of 101 fills the buffer and the lengths differ; a shorter one shrinks it
        // in the resize.
        std::vector<std::uint8_t> read(bytes.size() + 1);
        read.resize(now.readAt(0, read.data(), read.size()));
        if (std::equal(read.begin(), read.end(), bytes.begin(), bytes.end())) {
            return;
        }
        why = "it reads back other bytes than were written";
    } catch (const FileAccessError& error) {
        why = "reading it back failed: " + error.reason();
    }
    // Reached by both a mismatch and a failed read; only a full match returns early.
    failReplace(ReplaceKind::Undecided, target,
                "the new file was put in its place, but " + why +
                    "; the file is either the old or the new one, open it again to see which");
}

} // namespace

// The order carries the guarantees: everything that can refuse comes before the rename, and
// failures after it are reported as Undecided or NotReread instead of Unchanged.
ReplacedFile replaceArchive(SpeciesSource& source, const FileToReplace& file,
                            std::span<const std::uint8_t> newBytes)
{
    if (!file.pathInImage.empty()) {
        failReplace(ReplaceKind::Refused, source.path,
                    "a lone archive holds no file " + file.pathInImage + "; nothing was written");
    }
    const std::string target = followLinks(source.path);
    LockedFile locked;
    lockForReplace(locked, target, source);
    // Filled by fstat below; its link count, owner and mode are used after the try block.
    struct stat old
    {};
    std::vector<std::uint8_t> now(static_cast<std::size_t>(locked.identity.size));
    try {
        if (::fstat(locked.file->descriptor(), &old) != 0) {
            locked.file->fail("cannot find the owner of the file", errno);
        }
        // Shrunk to what was really read, so a file cut short is compared at its true length.
        now.resize(locked.file->readAt(0, now.data(), now.size()));
    } catch (const FileAccessError& error) {
        failReplace(ReplaceKind::Refused, target,
                    "before writing, " + error.reason() + "; nothing was written");
    }
    // A rename redirects one name only; the other names would go on pointing at the old inode.
    if (old.st_nlink > 1) {
        failReplace(ReplaceKind::Refused, target,
                    "the file has " + std::to_string(old.st_nlink) +
                        " hard links, and putting a new file in its place would leave the "
                        "others holding the old one; nothing was written");
    }
    // Compared under the lock and before the temporary file exists, so a refusal here leaves
    // nothing to clean up.
    requireOldBytes(target, now, file.oldBytes, "The archive");

    TemporaryFile temporary(target);
    keepOwnerAndMode(temporary, target, old);
    temporary.closeDescriptor();
    const auto undone = [&target](const std::string& why) {
        failReplace(ReplaceKind::Unchanged, target, why + "; the file was left as it was");
    };
    // Locked before anyone can find it under the file's name, and until the end: a program
    // that opens the file after the rename waits for this save to end.
    std::optional<FileLock> newLock;
    // The contents are synced before the rename. In the other order a crash could leave the file's
    // name on a new file whose bytes never reached the disk.
    try {
        newLock.emplace(temporary.path());
        DataFile written(temporary.path(), DataFile::Mode::Update, 0);
        written.writeAt(0, newBytes.data(), newBytes.size());
        written.sync();
        written.close();
    } catch (const FileAccessError& error) {
        undone("cannot write the new file beside it (" + error.reason() + ")");
    }
    renameOver(temporary.path(), target);
    // Must directly follow the rename: the temporary name is gone, and a later failure must not
    // make the destructor unlink by it.
    temporary.keep();
    syncFolder(folderOf(target), target);
    readBackArchive(target, newBytes);
    // The source still describes the old file, whose inode the rename replaced. Species data is
    // read again in full; for other data only the identity and the length are brought up to date.
    if (file.speciesData) {
        rereadSource(source);
    } else {
        try {
            source.file = DataFile(target, DataFile::Mode::Read, 0).identity();
            source.archiveLength = static_cast<std::int64_t>(newBytes.size());
        } catch (const FileAccessError& error) {
            failReplace(ReplaceKind::NotReread, target,
                        "the new file is in place, but reading it again failed: " + error.reason() +
                            "; open the file again");
        }
    }
    // The range runs from 0 over the whole new length, since the archive is the entire file.
    return {{0, static_cast<std::int64_t>(newBytes.size())}, false};
}

} // namespace morvane::detail
