/*
 * Builds species archives with recognisable records and puts them into cartridge images, then
 * offers two edits on finished image bytes. The order of the file calls in gameImage matters,
 * because it places decoys and neighbours around the species file. Both edits take the image by
 * value, so the caller's copy is unchanged, and both recompute the header CRC as their last step.
 */
#include "GameImages.h"

#include "LittleEndian.h"
#include "NarcArchive.h"
#include "NdsImageBuilder.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace morvane::test {

std::vector<RecordBytes> stampedRecords(int count, std::uint8_t mark)
{
    std::vector<RecordBytes> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Only the low byte fits, so records 256 apart share it: record 300 holds 44, as record 44
        // does.
        records[static_cast<std::size_t>(i)][0] = static_cast<std::uint8_t>(i & 0xFF);
        records[static_cast<std::size_t>(i)][1] = mark;
    }
    return records;
}

std::vector<std::uint8_t> stampedArchive(int count, std::uint8_t mark)
{
    return buildNarc(stampedRecords(count, mark));
}

// A count of zero or less stands for the game's own.
NdsImageBuilder gameImage(const Game& game, int members)
{
    return gameImage(game, stampedArchive(members > 0 ? members : game.memberCount, kSpeciesMark));
}

NdsImageBuilder gameImage(const Game& game, std::vector<std::uint8_t> speciesArchive)
{
    NdsImageBuilder image(std::string(game.codePrefix) + "E");
    image.overlays(3)
        .file("data/weather.bin", std::vector<std::uint8_t>(40, 0x11))
        .file("poketool/trainer/trdata.narc", stampedArchive(3, 0x22));
    const std::vector<std::uint8_t> decoy = stampedArchive(501, kDecoyMark);
    // The unused copies of the species file that each game's real images carry; a game not
    // listed gets none.
    const struct
    {
        std::string_view code;
        std::string_view decoy;
    } decoys[] = {
        {"ADA", "poketool/personal_pearl/personal.narc"},
        {"APA", "poketool/personal/personal.narc"},
        {"CPU", "poketool/personal/personal.narc"},
        {"IPK", "pbr/personal.narc"},
        {"IPG", "pbr/personal.narc"},
    };
    // Games with numbered paths have no telling file names, so the species file gets neighbours
    // added before and after it in its folder.
    const bool numberedFiles = game.speciesPath.starts_with("a/0/0/");
    for (const auto& d : decoys) {
        if (d.code == game.codePrefix) {
            // Here d.decoy is the path and decoy the archive's bytes.
            image.file(std::string(d.decoy), decoy);
        }
    }
    if (numberedFiles) {
        image.file("a/0/0/0", std::vector<std::uint8_t>(8, 0x33))
            .file("a/0/0/1", stampedArchive(2, 0x44));
    }
    image.file(std::string(game.speciesPath), std::move(speciesArchive));
    if (numberedFiles) {
        image.file("a/0/0/3", std::vector<std::uint8_t>(8, 0x55));
    }
    return image;
}

std::vector<std::uint8_t> withGameCode(std::vector<std::uint8_t> image, const char* code)
{
    // Exactly four characters are copied, without a terminator, over the code at 0x0C. The CRC has
    // to follow, as it covers these bytes.
    std::copy_n(code, 4, image.begin() + 12);
    LittleEndian::put16(image, 0x15E, headerCrc(image, 0x15E));
    return image;
}

std::vector<std::uint8_t> withFileMoved(std::vector<std::uint8_t> image, int fileId,
                                        const std::vector<std::uint8_t>& grown)
{
    using LittleEndian::put32;
    using LittleEndian::u32;
    // The header gives the allocation table's offset at 0x48 and its size at 0x4C. Each entry is 8
    // bytes, a start and an end offset, hence the division by 8.
    const std::uint32_t table = u32(image, 0x48);
    const std::uint32_t files = u32(image, 0x4C) / 8;
    std::uint32_t end = 0;
    for (std::uint32_t id = 0; id < files; ++id) {
        end = std::max(end, u32(image, table + 8 * id + 4));
    }
    // Rounds up to a multiple of 0x200: an end of 0x1234 gives 0x1400, and an end already on a
    // boundary stays.
    const std::uint32_t at = (end + 0x1FF) & ~0x1FFU;
    const auto newEnd = static_cast<std::uint32_t>(at + grown.size());
    // Taking the larger size keeps the image from shrinking when the file fits into its existing
    // tail; only bytes added here are filled with 0xFF.
    image.resize(std::max<std::size_t>(image.size(), newEnd), 0xFF);
    std::copy(grown.begin(), grown.end(), image.begin() + at);
    put32(image, table + 8 * static_cast<std::uint32_t>(fileId), at);
    put32(image, table + 8 * static_cast<std::uint32_t>(fileId) + 4, newEnd);
    put32(image, 0x80, newEnd);
    LittleEndian::put16(image, 0x15E, headerCrc(image, 0x15E));
    return image;
}

} // namespace morvane::test
