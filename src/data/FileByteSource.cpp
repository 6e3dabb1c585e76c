/*
 * Passes reads and identity queries straight to one read-only DataFile, keeping only the length
 * from the first time it is asked.
 */
#include "FileByteSource.h"

#include "DataFile.h"

namespace morvane {

FileByteSource::FileByteSource(const std::string& path)
    : m_file(std::make_unique<detail::DataFile>(path, detail::DataFile::Mode::Read, 0))
{}

FileByteSource::~FileByteSource() = default;

std::int64_t FileByteSource::size()
{
    // Negative means not asked yet; an empty file's 0 is kept.
    if (m_size < 0) {
        m_size = m_file->size();
    }
    return m_size;
}

FileIdentity FileByteSource::identity() const
{
    return m_file->identity();
}

std::size_t FileByteSource::readAt(std::int64_t offset, std::span<std::uint8_t> bytes)
{
    return m_file->readAt(offset, bytes.data(), bytes.size());
}

} // namespace morvane
