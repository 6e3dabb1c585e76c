/*
 * Keeps a byte-for-byte copy of a file beside it under the name FILE.bak, or confirms that the one
 * already there will do. backUp looks for an existing backup first and compares it; otherwise it
 * fills a temporary file and links that to the final name. If another process takes the name in
 * between, control goes back to the same comparison. Failures reach the caller as Refusal, with
 * the system's reason in the text.
 */
#include "Backup.h"

#include "CliErrors.h"
#include "DataFile.h"
#include "HexFunctions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace morvane::cli {
namespace {

using detail::DataFile;
// 1 << 20 is 1048576 bytes. A copy holds one such buffer and a comparison two, whatever the size
// of the file.
constexpr std::size_t kChunk = 1 << 20;

std::string systemText(int error)
{
    return std::generic_category().message(error);
}

// Unequal sizes settle the answer without reading. Two empty files count as the same, since the
// loop never runs.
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
        // A read of 0 bytes before the expected end means the file shrank, and it must end the
        // loop or `at` would stand still. The second file has to deliver exactly `got` bytes, so
        // that no stale part of its buffer is compared.
        if (got == 0 || b.readAt(at, right.data(), got) != got ||
            !std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(got),
                        right.begin())) {
            return false;
        }
        at += static_cast<std::int64_t>(got);
    }
    return true;
}

// Refuses unless the existing backup holds exactly the file's bytes.
void requireSameBackup(DataFile& file, const std::string& backup)
{
    try {
        DataFile existing(backup, DataFile::Mode::Read, 0);
        const FileIdentity a = existing.identity();
        const FileIdentity b = file.identity();
        if (a.device == b.device && a.inode == b.inode) {
            // A link to the file itself holds its bytes, but no copy of them.
            throw Refusal(backup + " is " + file.path() +
                          " itself (a link to it), not a copy; nothing was written. Move it "
                          "away or leave out --backup.");
        }
        if (sameBytes(file, existing)) {
            return;
        }
    } catch (const FileAccessError& error) {
        throw Refusal(backup + " exists and cannot be compared (" + error.reason() +
                      "); nothing was written. Move it away or leave out --backup.");
    }
    throw Refusal(backup + " exists and holds other bytes than " + file.path() +
                  "; it was not replaced and nothing was written. Move it away or leave out "
                  "--backup.");
}

// The size is taken once, so bytes appended during the copy are left out, while a file that
// shrinks is an error.
void copyInto(DataFile& from, DataFile& to)
{
    std::vector<std::uint8_t> bytes(kChunk);
    const std::int64_t size = from.size();
    for (std::int64_t at = 0; at < size;) {
        const std::size_t got = from.readAt(at, bytes.data(), kChunk);
        if (got == 0) {
            throw FileAccessError(from.path(), 0, "cannot read the file whole",
                                  "it became shorter while it was copied");
        }
        to.writeAt(at, bytes.data(), got);
        at += static_cast<std::int64_t>(got);
    }
    to.sync();
}

} // namespace

std::optional<std::string> backUp(const std::string& file)
{
    const std::string backup = file + ".bak";
    DataFile source(file, DataFile::Mode::Read, 0);
    std::error_code ignored;
    // symlink_status looks at the name itself, so a link that leads nowhere still counts as an
    // existing backup.
    if (std::filesystem::exists(std::filesystem::symlink_status(backup, ignored))) {
        requireSameBackup(source, backup);
        return std::nullopt;
    }
    const std::string failed = "cannot make the backup " + backup + ": ";
    std::string pattern = backup + ".XXXXXX";
    // mkstemp writes the chosen name over the six X's, so it needs a writable buffer ending in a
    // null byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        throw Refusal(failed + systemText(errno) + "; nothing was written");
    }
    const std::string temporary(name.data());
    struct stat info
    {};
    // mkstemp creates the file for its owner alone. The mask drops the file type: 0100644 & 07777
    // gives 0644.
    const int modeSet =
        ::fstat(source.descriptor(), &info) == 0 ? ::fchmod(fd, info.st_mode & 07777) : -1;
    // Kept before close, which may change errno.
    const int modeError = errno;
    ::close(fd);
    try {
        if (modeSet != 0) {
            throw FileAccessError(temporary, 0, "cannot set the mode", systemText(modeError));
        }
        DataFile copy(temporary, DataFile::Mode::Update, 0);
        copyInto(source, copy);
        copy.close();
        // link() never replaces: a FILE.bak made meanwhile by someone else stays theirs.
        if (::link(temporary.c_str(), backup.c_str()) != 0) {
            const int error = errno;
            if (error == EEXIST) {
                ::unlink(temporary.c_str());
                requireSameBackup(source, backup);
                return std::nullopt;
            }
            throw FileAccessError(backup, 0, "cannot create the file", systemText(error));
        }
    } catch (const FileAccessError& error) {
        ::unlink(temporary.c_str());
        throw Refusal(failed + error.reason() + "; nothing was written");
    }
    ::unlink(temporary.c_str());
    return backup;
}

} // namespace morvane::cli
