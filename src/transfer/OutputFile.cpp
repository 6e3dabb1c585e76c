/*
 * Sends bytes either straight to a target that is not a regular file or into a temporary file that
 * a rename puts in the target's place. The constructor chooses between the two, write() appends,
 * readBack() returns bytes already written, and commit() must come last because it closes the
 * output. m_temporary names the file to clean up: refuse() removes it on a failure, the destructor
 * when commit() was not reached.
 */
#include "OutputFile.h"

#include "CliErrors.h"
#include "DataFile.h"
#include "HexFunctions.h"
#include "LinkTarget.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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

// rename() replaces a name and not what a link points to, so an unresolved link would itself be
// replaced and its target left old.
fs::path resolved(const fs::path& out)
{
    if (const std::optional<fs::path> target = linkTarget(out)) {
        return *target;
    }
    throw Refusal("cannot write " + out.string() + ": too many levels of symbolic links");
}

// mkstemp() creates files for the owner alone, so the usual mode is worked out here: a mask of 022
// gives 0644. The mask can only be read by setting it, hence the second call that puts it back.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& out) : m_out(out)
{
    const fs::path target = resolved(out);
    m_target = target.string();
    struct stat info
    {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // m_file stays null on this path, which is what direct() tests.
        m_direct.open(out, std::ios::binary | std::ios::trunc);
        if (!m_direct) {
            throw Refusal("cannot write " + out);
        }
        return;
    }
    const mode_t mode = exists ? (info.st_mode & 07777) : newFileMode();
    // The temporary file shares the target's folder because rename() cannot cross file systems. A
    // bare "out.json" has no parent path and gives "./.out.json.XXXXXX".
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string base = ".";
    base.append(target.filename().string()).append(".XXXXXX");
    const std::string pattern = (folder / base).string();
    // mkstemp() writes the chosen name over the X's, so it needs a writable buffer ending in a
    // null character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        throw Refusal("cannot write " + out + ": cannot create a temporary file beside it: " +
                      systemText(errno) + "; " + out + " was left as it was");
    }
    m_temporary = name.data();
    const int modeSet = ::fchmod(fd, mode);
    // Saved at once, since close() may change errno.
    const int modeError = errno;
    ::close(fd);
    // The destructor does not run for a constructor that throws, so refuse() has to remove the
    // temporary file here.
    try {
        if (modeSet != 0) {
            throw FileAccessError(m_temporary, 0, "cannot set the mode", systemText(modeError));
        }
        m_file = std::make_unique<detail::DataFile>(m_temporary, detail::DataFile::Mode::Update, 0);
    } catch (const FileAccessError& error) {
        refuse(error.reason());
    }
}

OutputFile::~OutputFile()
{
    if (!m_committed && !m_temporary.empty()) {
        m_file.reset();
        ::unlink(m_temporary.c_str());
    }
}

void OutputFile::refuse(const std::string& reason)
{
    if (!m_temporary.empty()) {
        m_file.reset();
        ::unlink(m_temporary.c_str());
        // Cleared so that the destructor does not unlink the same name a second time.
        m_temporary.clear();
    }
    throw Refusal("cannot write " + m_out + ": " + reason + "; " + m_out + " was left as it was");
}

void OutputFile::write(std::span<const std::uint8_t> bytes)
{
    if (direct()) {
        m_direct.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        if (!m_direct) {
            throw Refusal("cannot write " + m_out);
        }
        return;
    }
    if (!m_file) {
        refuse("the output was already given up");
    }
    try {
        m_file->writeAt(static_cast<std::int64_t>(m_size), bytes.data(), bytes.size());
    } catch (const FileAccessError& error) {
        refuse(error.reason());
    }
    // Advanced only after a successful write, so it is also the offset of the next one.
    m_size += bytes.size();
}

void OutputFile::readBack(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    try {
        if (!m_file || m_file->readAt(static_cast<std::int64_t>(offset), bytes.data(),
                                      bytes.size()) != bytes.size()) {
            refuse("the temporary file did not hold what was written to it");
        }
    } catch (const FileAccessError& error) {
        refuse(error.reason());
    }
}

void OutputFile::commit()
{
    if (direct()) {
        // Closing flushes the stream's buffer, so a failed last write may only show here.
        m_direct.close();
        if (!m_direct) {
            throw Refusal("cannot write " + m_out);
        }
        m_committed = true;
        return;
    }
    try {
        // Opened again: another program may have written the temporary file by its name.
        m_file.reset();
        detail::DataFile file(m_temporary, detail::DataFile::Mode::Update, 0);
        // Synced before the rename, so that the target's name does not come to stand for data that
        // is not on the disk yet.
        file.sync();
        file.close();
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            throw FileAccessError(m_target, 0, "cannot replace the file", systemText(errno));
        }
    } catch (const FileAccessError& error) {
        refuse(error.reason());
    }
    m_committed = true;
}

void writeOutputFile(const std::string& out, const std::string& text)
{
    OutputFile file(out);
    file.write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size()));
    file.commit();
}

} // namespace morvane::cli
