// A file on disk as a ByteSource, opened for reading once for the source's lifetime. The one
// place where the format readers touch the operating system.
#pragma once

#include "ByteSource.h"
#include "FileIdentity.h"

#include <memory>
#include <string>

namespace morvane {

namespace detail {
class DataFile;
}

class FileByteSource : public ByteSource
{
public:
    // Throws FileAccessError when the file cannot be opened for reading.
    explicit FileByteSource(const std::string& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    std::int64_t size() override;
    std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> bytes) override;
    // The file that is open, as it is now (device, inode, length).
    FileIdentity identity() const;

private:
    std::unique_ptr<detail::DataFile> m_file;
    std::int64_t m_size = -1; // asked once: the readers check every offset against it
};

} // namespace morvane
