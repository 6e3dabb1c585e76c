// Test helpers for replacing a file inside an image: a Diamond image on disk holding a
// level-up-like file to grow, the source resolved from it, and the checks every state of the
// image must pass, made with the program's reader and with the independent one.
#pragma once

#include "FileReplacement.h"
#include "GameImages.h"
#include "MemoryByteSource.h"
#include "NarcFixture.h"
#include "NdsImage.h"
#include "PlainImageReader.h"
#include "SpeciesSource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane::test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr const char* kGrown = "poketool/personal/wotbl.narc";

// Bytes that say which file and which version they are.
inline Bytes patterned(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    }
    return bytes;
}

inline NdsImageBuilder growableImage(std::size_t oldSize = 1500)
{
    return std::move(gameImage(game(GameId::Diamond)).file(kGrown, patterned(oldSize, 0x31)));
}

struct GrowthCase
{
    TempDir dir;
    std::filesystem::path path;
    Bytes original;
    Bytes oldFile;
    Bytes newFile;
    SpeciesSource source;

    GrowthCase(const NdsImageBuilder& image, std::size_t newSize = 3000)
        : path(dir.path() / "game.nds"), original(image.bytes()), newFile(patterned(newSize, 0x77))
    {
        writeBytes(path, original);
        PlainImage plain = readPlainImage(original);
        oldFile = plain.files.at(kGrown);
        SourceResolution resolved = resolveSource(path.string());
        if (resolved.status != SourceResolution::Status::Opened) {
            throw std::runtime_error("the test image does not open: " + resolved.reason);
        }
        source = *resolved.source;
    }

    ReplacedFile grow() { return replaceFile(source, {kGrown, oldFile}, newFile); }
    Bytes onDisk() const { return readAll(path); }
};

// What a reader makes of one state of the image.
struct Seen
{
    bool old = false;
    bool grown = false;
};

// The checks every state must pass, with both readers: the header CRC valid, the used size
// within the image and covering the new file when it is in use, every other file byte-identical,
// the grown file exactly the old or exactly the new one (and both readers seeing the same one).
inline Seen expectConsistent(const Bytes& state, const GrowthCase& c, const std::string& label)
{
    Seen seen;
    const PlainImage before = readPlainImage(c.original);
    const PlainImage plain = readPlainImage(state);
    EXPECT_EQ(plain.fault, "") << label;
    EXPECT_TRUE(plain.crcValid) << label;
    EXPECT_LE(plain.usedSize, state.size()) << label << ": the header says more than it holds";
    EXPECT_EQ(plain.files.size(), before.files.size()) << label;
    for (const auto& [path, bytes] : before.files) {
        if (path == kGrown) {
            continue;
        }
        const auto now = plain.files.find(path);
        EXPECT_TRUE(now != plain.files.end() && now->second == bytes) << label << ": " << path;
    }
    const auto grown = plain.files.find(kGrown);
    if (grown == plain.files.end()) {
        ADD_FAILURE() << label << ": the grown file is gone";
        return seen;
    }
    seen.old = grown->second == c.oldFile;
    seen.grown = grown->second == c.newFile;
    EXPECT_TRUE(seen.old || seen.grown) << label << ": the file is neither the old nor the new one";

    MemoryByteSource bytes(state);
    const SourceResolution resolved = resolveSource(bytes, "state");
    EXPECT_EQ(resolved.status, SourceResolution::Status::Opened)
        << label << ": " << resolved.reason;
    if (resolved.source) {
        EXPECT_TRUE(resolved.source->samePlaces(c.source)) << label;
    }
    const Checked<NdsImage> image = NdsImage::open(bytes);
    EXPECT_TRUE(image) << label << ": " << image.reason();
    if (image) {
        const Checked<FileExtent> extent = image->findFile(kGrown);
        EXPECT_TRUE(extent) << label << ": " << extent.reason();
        if (extent) {
            if (seen.grown) { // the used size covers the new bytes once they are in use
                EXPECT_LE(extent->end, std::int64_t{plain.usedSize}) << label;
            }
            const Bytes read(state.begin() + extent->start, state.begin() + extent->end);
            EXPECT_EQ(read, grown->second) << label << ": the two readers disagree";
        }
    }
    return seen;
}

} // namespace morvane::test
