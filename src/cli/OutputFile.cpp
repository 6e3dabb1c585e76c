/*
 * Replaces a regular file in one step: the text goes into a temporary file in the target's own
 * folder, is synced, and is then renamed over the target, so a reader finds the old content or the
 * new and not a mixture. Links are resolved first, so that the rename hits the real file and not
 * the link. Targets that exist but are not regular files are written in place instead.
 */
#include "OutputFile.h"

#include "CliErrors.h"
#include "DataFile.h"
#include "HexFunctions.h"
#include "LinkTarget.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace morvane::cli {
namespace {

namespace fs = std::filesystem;

std::string systemText(int error)
{
    return std::generic_category().message(error);
}

fs::path resolved(const fs::path& out)
{
    if (const std::optional<fs::path> target = linkTarget(out)) {
        return *target;
    }
    throw Refusal("cannot write " + out.string() + ": too many levels of symbolic links");
}

mode_t newFileMode()
{
    // umask can be read only by setting it, so it is set to 0 and put straight back. With a mask
    // of 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void writeDirectly(const std::string& out, const std::string& text)
{
    std::ofstream target(out, std::ios::binary | std::ios::trunc);
    target << text;
    target.close();
    if (!target) {
        throw Refusal("cannot write " + out);
    }
}

} // namespace

void writeOutputFile(const std::string& out, const std::string& text)
{
    const fs::path target = resolved(out);
    struct stat info
    {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        writeDirectly(out, text);
        return;
    }
    const mode_t mode = exists ? (info.st_mode & 07777) : newFileMode();
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string base = ".";
    base.append(target.filename().string()).append(".XXXXXX");
    const std::string pattern = (folder / base).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        throw Refusal("cannot write " + out + ": cannot create a temporary file beside it: " +
                      systemText(errno) + "; " + out + " was left as it was");
    }
    const std::string temporary(name.data());
    // mkstemp creates the file with mode 0600, so the wanted mode has to be set separately. The
    // error number is kept because close may change errno.
    const int modeSet = ::fchmod(fd, mode);
    const int modeError = errno;
    ::close(fd);
    try {
        if (modeSet != 0) {
            throw FileAccessError(temporary, 0, "cannot set the mode", systemText(modeError));
        }
        detail::DataFile file(temporary, detail::DataFile::Mode::Update, 0);
        file.writeAt(0, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        // Synced before the rename, so that the target's name does not come to point at content
        // that has not reached the disk.
        file.sync();
        file.close();
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            throw FileAccessError(target.string(), 0, "cannot replace the file", systemText(errno));
        }
    } catch (const FileAccessError& error) {
        ::unlink(temporary.c_str());
        throw Refusal("cannot write " + out + ": " + error.reason() + "; " + out +
                      " was left as it was");
    }
}

} // namespace morvane::cli
