// One short-lived open of the data file, closed on every path out. Internal to the data layer:
// the byte routines and the layout check use it so that every failure reads the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace morvane::detail {

class DataFile
{
public:
    enum class Mode
    {
        Read,
        Update
    };

    // Opens an existing file; Update never creates one. Throws FileAccessError.
    // `position` only labels the error messages (0: the file as a whole).
    DataFile(const std::string& path, Mode mode, std::int32_t position);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Reads up to `count` bytes at the 0-based offset; returns how many there were (fewer at
    // the end of the file). Throws FileAccessError when the system refuses the read.
    std::size_t readAt(std::int64_t offset, std::uint8_t* bytes, std::size_t count);
    // Writes the bytes at the 0-based offset, extending the file when it lies past the end.
    void writeAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t count);
    // The file's length in bytes.
    std::int64_t size();
    // Closes the file, reporting a failure to flush what was written. The destructor closes
    // quietly when an error is already on its way.
    void close();

private:
    [[noreturn]] void fail(const std::string& action) const;
    void seek(std::int64_t offset, int origin);

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::int32_t m_position;
};

} // namespace morvane::detail
