#include "DataFile.h"

#include "HexFunctions.h"

#include <cerrno>
#include <climits>
#include <system_error>

namespace morvane::detail {
namespace {

std::string systemReason(int error)
{
    // A refusal without errno (a short write, say) still needs a reason a user can read.
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

} // namespace

DataFile::DataFile(const std::string& path, Mode mode, std::int32_t position)
    : m_path(path), m_position(position)
{
    // "r+b" opens for reading and writing without creating or truncating the file: a path
    // that does not exist stays that way.
    errno = 0;
    m_file = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "r+b");
    if (m_file == nullptr) {
        fail(mode == Mode::Read ? "cannot open for reading" : "cannot open for writing");
    }
}

DataFile::~DataFile()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

void DataFile::fail(const std::string& action) const
{
    throw FileAccessError(m_path, m_position, action, systemReason(errno));
}

void DataFile::seek(std::int64_t offset, int origin)
{
    errno = 0;
    if (offset > static_cast<std::int64_t>(LONG_MAX) ||
        std::fseek(m_file, static_cast<long>(offset), origin) != 0) {
        fail("cannot move to the position");
    }
}

std::size_t DataFile::readAt(std::int64_t offset, std::uint8_t* bytes, std::size_t count)
{
    seek(offset, SEEK_SET);
    errno = 0;
    const std::size_t got = std::fread(bytes, 1, count, m_file);
    // A short read is the end of the file unless the stream says otherwise (a directory, an
    // I/O error): only the former reads as zeros.
    if (got < count && std::ferror(m_file) != 0) {
        fail("cannot read");
    }
    return got;
}

void DataFile::writeAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    seek(offset, SEEK_SET);
    errno = 0;
    if (std::fwrite(bytes, 1, count, m_file) != count || std::fflush(m_file) != 0) {
        fail("cannot write");
    }
}

std::int64_t DataFile::size()
{
    seek(0, SEEK_END);
    errno = 0;
    const long end = std::ftell(m_file);
    if (end < 0) {
        fail("cannot find the end of the file");
    }
    return end;
}

void DataFile::close()
{
    std::FILE* file = m_file;
    m_file = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) {
        fail("cannot close");
    }
}

} // namespace morvane::detail
