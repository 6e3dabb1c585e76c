// Test helper: a second, deliberately separate reader of cartridge images, sharing no code with
// the program's own (no header of src/), so that a fault in the program's reader cannot hide
// the same fault in what it wrote. It walks the header, the file name table and the allocation
// table, checks the header CRC, and takes out every file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace morvane::test {

struct PlainImage
{
    std::string fault;     // empty when the image could be walked; else what stopped the walk
    bool crcValid = false; // the CRC at 0x15E is the one of bytes 0x000-0x15D
    std::uint32_t usedSize = 0;
    // Every file by its path ("a/0/0/2"); files that no directory names (the overlays) as
    // "#<id>".
    std::map<std::string, std::vector<std::uint8_t>> files;
};

PlainImage readPlainImage(const std::vector<std::uint8_t>& image);

} // namespace morvane::test
