// The floor of a growth inside a cartridge image: the writes the growth makes with nothing
// around them (the new bytes past the used size, the header's 0x080-0x15F, an 8-byte entry of
// the allocation table, each synced, then the header and the entry read back), into an image
// of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace morvane::bench {

class GrowthFloor
{
public:
    // Writes `bytes` each run, one after the other past the image's used size.
    GrowthFloor(const std::filesystem::path& image, std::vector<std::uint8_t> bytes)
        : m_fd(::open(image.c_str(), O_RDWR)), m_at(0), m_bytes(std::move(bytes))
    {
        if (m_fd < 0) {
            throw std::runtime_error("cannot open " + image.string());
        }
        std::uint8_t used[4];
        if (::pread(m_fd, used, sizeof used, 0x80) != sizeof used) {
            throw std::runtime_error("cannot read " + image.string());
        }
        const off_t end = used[0] | used[1] << 8 | used[2] << 16 | off_t{used[3]} << 24;
        m_at = (end + 0x1FF) / 0x200 * 0x200;
        std::uint8_t table[4];
        if (::pread(m_fd, table, sizeof table, 0x48) != sizeof table) {
            throw std::runtime_error("cannot read " + image.string());
        }
        m_entry = table[0] | table[1] << 8 | table[2] << 16 | off_t{table[3]} << 24;
    }
    ~GrowthFloor() { ::close(m_fd); }
    GrowthFloor(const GrowthFloor&) = delete;
    GrowthFloor& operator=(const GrowthFloor&) = delete;

    // One go, in seconds.
    double run()
    {
        std::uint8_t header[0xE0];
        std::uint8_t entry[8];
        const auto start = std::chrono::steady_clock::now();
        bool ok = ::pread(m_fd, header, sizeof header, 0x80) == sizeof header &&
                  ::pwrite(m_fd, m_bytes.data(), m_bytes.size(), m_at) ==
                      static_cast<ssize_t>(m_bytes.size()) &&
                  ::fsync(m_fd) == 0 &&
                  ::pwrite(m_fd, header, sizeof header, 0x80) == sizeof header &&
                  ::fsync(m_fd) == 0 && ::pread(m_fd, entry, sizeof entry, m_entry) == 8 &&
                  ::pwrite(m_fd, entry, sizeof entry, m_entry) == 8 && ::fsync(m_fd) == 0 &&
                  ::pread(m_fd, header, sizeof header, 0x80) == sizeof header &&
                  ::pread(m_fd, entry, sizeof entry, m_entry) == 8;
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            throw std::runtime_error("the floor's writes failed");
        }
        m_at += static_cast<off_t>(m_bytes.size());
        return std::chrono::duration<double>(end - start).count();
    }

private:
    int m_fd;
    off_t m_at;
    off_t m_entry = 0;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace morvane::bench
