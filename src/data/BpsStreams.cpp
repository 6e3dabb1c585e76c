/*
 * Hands out a file's bytes as views into a fixed buffer, front to back or at any place, and
 * computes a CRC-32 over a file's beginning. Every read goes through readExactly, so a file that
 * ends too soon throws instead of leaving old bytes in the buffer. A view is good only until the
 * next view call on the same reader, which may overwrite the buffer.
 */
#include "BpsStreams.h"

#include "Crc32.h"
#include "HexFunctions.h"

#include <algorithm>
#include <cstring>

namespace morvane::bps::detail {
namespace {

[[noreturn]] void changedWhileRead(const morvane::detail::DataFile& file)
{
    throw FileAccessError(file.path(), 0, "the file changed size while it was read");
}

} // namespace

void readExactly(morvane::detail::DataFile& file, std::uint64_t offset, std::uint8_t* bytes,
                 std::size_t count)
{
    if (file.readAt(static_cast<std::int64_t>(offset), bytes, count) != count) {
        changedWhileRead(file);
    }
}

std::uint32_t crcOf(morvane::detail::DataFile& file, std::uint64_t length)
{
    std::vector<std::uint8_t> buffer(kSequentialChunk);
    std::uint32_t crc = 0;
    // The running value goes back into crc32 with each piece, so the pieces give one CRC; a length
    // of 0 gives 0.
    for (std::uint64_t at = 0; at < length;) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - at));
        readExactly(file, at, buffer.data(), count);
        crc = crc32(crc, buffer.data(), count);
        at += count;
    }
    return crc;
}

SequentialReader::SequentialReader(morvane::detail::DataFile& file, std::uint64_t size)
    : m_file(file), m_size(size), m_buffer(kSequentialChunk)
{}

void SequentialReader::fill()
{
    const std::size_t room = static_cast<std::size_t>(
        std::min<std::uint64_t>(m_buffer.size() - m_length, m_size - m_base - m_length));
    std::uint8_t* at = m_buffer.data() + m_length;
    readExactly(m_file, m_base + m_length, at, room);
    m_length += room;
}

std::span<const std::uint8_t> SequentialReader::view(std::uint64_t pos, std::size_t want)
{
    // Moved past what was read (the other file's copies went further): read through to pos.
    while (pos > m_base + m_length && m_base + m_length < m_size) {
        m_base += m_length;
        m_length = 0;
        fill();
    }
    const std::uint64_t end = m_base + m_length;
    // The unread tail moves to the front and fill reads on behind it, so no byte is read twice.
    // With 1048576 bytes buffered from 0, pos 1048570 and want 16 keep 6 bytes and make room for
    // 1048570 more.
    if (pos + want > end && end < m_size) {
        const auto keep = static_cast<std::size_t>(end - pos);
        std::memmove(m_buffer.data(), m_buffer.data() + (pos - m_base), keep);
        m_base = pos;
        m_length = keep;
        fill();
    }
    return std::span<const std::uint8_t>(m_buffer).subspan(static_cast<std::size_t>(pos - m_base),
                                                           m_length - (pos - m_base));
}

void SequentialReader::finish()
{
    // readExactly notices only missing bytes; comparing the sizes also catches a file that grew.
    if (static_cast<std::uint64_t>(m_file.size()) != m_size) {
        changedWhileRead(m_file);
    }
}

RandomReader::RandomReader(morvane::detail::DataFile& file, std::uint64_t size)
    : m_file(file), m_size(size), m_buffer(kRandomChunk)
{}

std::span<const std::uint8_t> RandomReader::view(std::uint64_t pos, std::size_t want)
{
    const std::uint64_t end = m_base + m_length;
    // Cut to the file's end, or views near it would reload each time: in a file of 100000 bytes,
    // pos 90000 with want 20000 loads the last 10000, and pos 95000 is then served from them.
    const std::uint64_t needed = std::min<std::uint64_t>(pos + want, m_size);
    if (pos < m_base || needed > end) {
        m_base = pos;
        m_length = static_cast<std::size_t>(std::min<std::uint64_t>(m_buffer.size(), m_size - pos));
        readExactly(m_file, m_base, m_buffer.data(), m_length);
    }
    return std::span<const std::uint8_t>(m_buffer).subspan(static_cast<std::size_t>(pos - m_base),
                                                           m_length - (pos - m_base));
}

} // namespace morvane::bps::detail
