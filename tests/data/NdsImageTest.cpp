/*
 * Exercises lookups by path, write checks and recognition of DS cartridge images against small
 * images that NdsImageBuilder makes in memory. The usual path is sampleImage() to bytes(), through
 * a byte source into NdsImage::open, then findFileId, findFile or whyNotWritable on the result.
 * The builder's Layout tells where the tables and ids landed, so the damage cases can overwrite
 * one field and expect a particular reason. A further test cuts and scrambles the tables at random
 * and asks just for a definite result, and another counts the bytes requested from the source.
 */
#include "NdsImage.h"

#include "CountingSource.h"
#include "LittleEndian.h"
#include "NdsImageBuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace morvane {
namespace {

using LittleEndian::put16;
using LittleEndian::put32;
using test::NdsImageBuilder;
using Bytes = std::vector<std::uint8_t>;

// One repeated value fills a whole file, so an extent that is off by a few bytes shows up as a
// wrong length or as a mix of values.
Bytes content(std::size_t size, std::uint8_t value)
{
    return Bytes(size, value);
}

// Three overlays, files in the root and in nested folders, the wanted file not first.
NdsImageBuilder sampleImage()
{
    // Sizes and fill values differ from file to file, so one file cannot pass for another. The
    // three overlays take ids 0 to 2, which pushes the named files to 3 and up: root.bin is 3, and
    // the wanted file comes out as 6. Several cases below rely on these sizes and on that id.
    NdsImageBuilder image("ADAE", "POKEMON D");
    image.overlays(3)
        .file("root.bin", content(10, 1))
        .file("data/weather.bin", content(20, 2))
        .file("poketool/personal/first.bin", content(30, 3))
        .file("poketool/personal/personal.narc", content(40, 4))
        .file("poketool/personal/last.bin", content(50, 5))
        .file("a/0/0/2", content(60, 6));
    return image;
}

// Also the key into Layout::fileIds, so it must match the spelling used in sampleImage(); at()
// throws on a path that is not in the map.
constexpr const char* kWanted = "poketool/personal/personal.narc";

TEST(NdsImage, ReadsTheHeader)
{
    const Bytes bytes = sampleImage().bytes();
    MemoryByteSource source(bytes);
    const Checked<NdsImage> image = NdsImage::open(source);
    ASSERT_TRUE(image) << image.reason();
    EXPECT_EQ(image->header().title, "POKEMON D");
    EXPECT_EQ(image->header().gameCode, "ADAE");
    // The size comes from the source, so it must equal the length of the built array.
    EXPECT_EQ(image->size(), static_cast<std::int64_t>(bytes.size()));
    // Three overlays and six named files: overlays count as files although they have no path.
    EXPECT_EQ(image->fileCount(), 9);
}

TEST(NdsImage, FindsEveryFileByPathWithTheIdsTheGameGivesThem)
{
    NdsImageBuilder builder = sampleImage();
    const Bytes bytes = builder.bytes();
    const auto layout = builder.layout();
    MemoryByteSource source(bytes);
    const Checked<NdsImage> image = NdsImage::open(source);
    ASSERT_TRUE(image);
    // Overlays hold 0-2; the root's file comes first, then each folder's files in turn.
    EXPECT_EQ(*image->findFileId("root.bin"), 3);
    // Two independent checks: the builder's own numbering, and the neighbour rule below it, which
    // holds because last.bin was added right after the wanted file in the same folder.
    EXPECT_EQ(*image->findFileId(kWanted), layout.fileIds.at(kWanted));
    EXPECT_EQ(*image->findFileId("poketool/personal/last.bin"), *image->findFileId(kWanted) + 1);
    // Starts at 1 and grows by one for each path, so the six named files end at 7. Without the
    // count, an empty layout would pass the loop unnoticed.
    int filled = 1;
    for (const auto& [path, id] : layout.fileIds) {
        const Checked<FileExtent> extent = image->findFile(path);
        ASSERT_TRUE(extent) << path << ": " << extent.reason();
        EXPECT_EQ(*image->findFileId(path), id);
        // The extent is half open: start is the first byte of the file and end is one past its
        // last byte.
        const Bytes inside(bytes.begin() + extent->start, bytes.begin() + extent->end);
        // The built sizes are 10 to 60 in steps of 10, so a length that is no multiple of 10 means
        // a wrong extent. The next check then wants one value throughout, taken from the first
        // byte.
        EXPECT_EQ(inside.size() % 10, 0u) << path;
        EXPECT_EQ(inside, content(inside.size(), inside.at(0))) << path;
        ++filled;
    }
    EXPECT_EQ(filled, 7);
    EXPECT_EQ(image->findFile(kWanted)->size(), 40);
}

TEST(NdsImage, ComparesNamesWithoutRegardToCase)
{
    const Bytes bytes = sampleImage().bytes();
    MemoryByteSource source(bytes);
    const Checked<NdsImage> image = NdsImage::open(source);
    ASSERT_TRUE(image);
    // Both folder names and the file name differ in case here, so the comparison has to ignore
    // case at each level of the path.
    EXPECT_EQ(*image->findFileId("POKETOOL/Personal/PERSONAL.NARC"), *image->findFileId(kWanted));
    EXPECT_EQ(*image->findFileId("A/0/0/2"), *image->findFileId("a/0/0/2"));
}

TEST(NdsImage, SaysWhenThereIsNoSuchFile)
{
    const Bytes bytes = sampleImage().bytes();
    MemoryByteSource source(bytes);
    const Checked<NdsImage> image = NdsImage::open(source);
    ASSERT_TRUE(image);
    // Near misses of real paths: a folder, a file used as a folder, a bare name without its
    // folders, a longer folder name that begins like a real one, a wrong last part, and empty
    // parts at the front, middle and end. None of them may be tidied into a match.
    for (const char* path : {"poketool/personal", "poketool/personal/personal.narc/x",
                             "personal.narc", "poketool/personal_pearl/personal.narc", "a/0/0/3",
                             "", "root.bin/", "poketool//personal/personal.narc", "/root.bin"}) {
        const Checked<int> id = image->findFileId(path);
        ASSERT_FALSE(id) << path;
        // The message repeats the path exactly as it was asked for, including the empty one, which
        // leaves two spaces in a row before the full stop's word: "no file .".
        EXPECT_EQ(id.reason(), "The image has no file " + std::string(path) + ".");
    }
}

// One way to break the sample image, together with what the refusal has to say. The Layout is
// passed in because offsets and ids are known only once the image has been built.
struct ImageDamage
{
    // Also turned into the test's name through caseName, so two cases need texts that stay
    // different after that.
    const char* what;
    std::function<void(Bytes&, const NdsImageBuilder::Layout&)> apply;
    // A part of the reason, not the whole, so a case does not depend on the numbers and names
    // around it.
    const char* reasonPart;
};

// Names the case in failure messages.
void PrintTo(const ImageDamage& damage, std::ostream* out)
{
    *out << damage.what;
}

// Holds no state of its own; each case builds a new image, so damage cannot carry over from one to
// the next.
class DamagedImage : public testing::TestWithParam<ImageDamage>
{};

TEST_P(DamagedImage, IsRefusedWithAReason)
{
    const NdsImageBuilder builder = sampleImage();
    Bytes bytes = builder.bytes();
    // Damage is applied to the finished bytes, after the builder has written its header and
    // tables, so the rest of the image stays consistent.
    GetParam().apply(bytes, builder.layout());
    MemoryByteSource source(bytes);
    const Checked<NdsImage> image = NdsImage::open(source);
    // Some damage is noticed by open and some not before the file is looked up. Either stage may
    // refuse; the reason is taken from whichever did, and an empty one means that both accepted
    // the image.
    const std::string reason = image ? image->findFile(kWanted).reason() : image.reason();
    ASSERT_FALSE(reason.empty()) << "accepted";
    EXPECT_NE(reason.find(GetParam().reasonPart), std::string::npos) << reason;
}

using Layout = NdsImageBuilder::Layout;

// Makes poketool's entry for its folder "personal" name another directory instead.
std::function<void(Bytes&, const Layout&)> relinkPersonal(std::string directory)
{
    // The folder name is captured by value because the returned function runs long after
    // relinkPersonal has ended. subdirectoryIdAt is relative to the name table, hence the sum.
    // With "poketool" the folder lists itself, with "" it lists the root, and with "a/0" it lists
    // a folder whose parent is "a".
    return [directory](Bytes& b, const Layout& l) {
        put16(b, l.nameTableOffset + l.subdirectoryIdAt.at("poketool/personal"),
              l.directoryIds.at(directory));
    };
}

// The header fields changed here are 0x40 and 0x44 for the name table's offset and size, and 0x48
// and 0x4C for those of the allocation table. An allocation entry is 8 bytes: a 32-bit start
// followed by a 32-bit end, which is why some cases add 4.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedImage,
    testing::Values(
        ImageDamage{"cut within the header", [](Bytes& b, const Layout&) { b.resize(0x100); },
                    "cut short"},
        ImageDamage{
            "name table starting outside",
            [](Bytes& b, const Layout&) { put32(b, 0x40, static_cast<std::uint32_t>(b.size())); },
            "file name table lies outside"},
        ImageDamage{"name table reaching outside",
                    [](Bytes& b, const Layout&) { put32(b, 0x44, 0xFFFFFFF0); },
                    "file name table lies outside"},
        ImageDamage{"allocation table outside",
                    [](Bytes& b, const Layout&) {
                        // The offset itself is inside the image, with 8 bytes left, but the table
                        // needs 72 for its nine entries. Checking the start alone would let this
                        // through.
                        put32(b, 0x48, static_cast<std::uint32_t>(b.size() - 8));
                    },
                    "file allocation table lies outside"},
        ImageDamage{"allocation size not whole entries",
                    [](Bytes& b, const Layout& l) {
                        // 72 - 3 = 69 bytes, which is eight entries and 5 bytes over.
                        put32(b, 0x4C, static_cast<std::uint32_t>(l.allocationSize - 3));
                    },
                    "not a whole number of entries"},
        ImageDamage{"image cut within the file",
                    [](Bytes& b, const Layout& l) {
                        const auto entry = static_cast<std::size_t>(l.allocationOffset +
                                                                    8 * l.fileIds.at(kWanted));
                        // Rebuilds the file's start from the two low bytes of its entry, which is
                        // enough while the file starts below 64 KiB, and keeps 20 of its 40 bytes.
                        // The tables before it stay complete, so the fault lies in the file's
                        // extent alone.
                        b.resize(b[entry] + (b[entry + 1] << 8) + 20u);
                    },
                    "lies outside the image"},
        ImageDamage{"no directories",
                    [](Bytes& b, const Layout& l) { put16(b, l.nameTableOffset + 6, 0); },
                    "announces 0 directories"},
        ImageDamage{"more directories than the table holds",
                    [](Bytes& b, const Layout& l) { put16(b, l.nameTableOffset + 6, 0x0FFF); },
                    "announces 4095 directories"},
        ImageDamage{"a folder listing itself", relinkPersonal("poketool"), "form a loop"},
        ImageDamage{"a folder listing the root", relinkPersonal(""), "form a loop"},
        ImageDamage{"a folder whose parent is another", relinkPersonal("a/0"),
                    "listed in a directory other than its parent"},
        ImageDamage{"a folder id outside the table",
                    [](Bytes& b, const Layout& l) {
                        // Directory ids count up from 0xF000, so 0xF0FF asks for directory 255 in
                        // a table that has only a handful.
                        put16(b, l.nameTableOffset + l.subdirectoryIdAt.at("poketool"), 0xF0FF);
                    },
                    "id outside the table"},
        ImageDamage{"a list of unknown kind",
                    [](Bytes& b, const Layout& l) {
                        // the lead byte before "personal" in poketool's list
                        b[static_cast<std::size_t>(
                            l.nameTableOffset + l.subdirectoryIdAt.at("poketool/personal") - 9)] =
                            0x80;
                    },
                    "unknown kind"},
        ImageDamage{"a list running past the table",
                    [](Bytes& b, const Layout& l) {
                        // poketool/personal's list is not the last; point it at the end
                        const auto id = l.directoryIds.at("poketool/personal") - 0xF000;
                        // two bytes before the end: the name "2" in a/0/0, read as a
                        // length of 0x32
                        put32(b, l.nameTableOffset + 8 * id,
                              static_cast<std::uint32_t>(l.nameTableSize - 2));
                    },
                    "runs past the table's end"},
        ImageDamage{"a file id past the allocation table",
                    [](Bytes& b, const Layout& l) {
                        // The wanted file has id 6, so the table shrinks to 48 bytes: six entries
                        // with ids 0 to 5. The file's id is then the first one past the end.
                        put32(b, 0x4C, static_cast<std::uint32_t>(8 * l.fileIds.at(kWanted)));
                    },
                    "lists only 6 files"},
        ImageDamage{"a file ending outside the image",
                    [](Bytes& b, const Layout& l) {
                        // One byte beyond the image is the smallest overrun, so this catches a
                        // bound that is off by one.
                        put32(b, l.allocationOffset + 8 * l.fileIds.at(kWanted) + 4,
                              static_cast<std::uint32_t>(b.size() + 1));
                    },
                    "lies outside the image"},
        ImageDamage{"a file ending before it starts",
                    [](Bytes& b, const Layout& l) {
                        // An end of 4 lies far before the file's start. Subtracting the two
                        // without comparing them first would give a negative or a huge size.
                        put32(b, l.allocationOffset + 8 * l.fileIds.at(kWanted) + 4, 4);
                    },
                    "lies outside the image"}),
    [](const testing::TestParamInfo<ImageDamage>& info) {
        // GoogleTest wants unique names made of letters, digits and underscores, so the readable
        // text cannot be used as it is.
        return test::caseName(info.param.what);
    });

// The regions a file of the image must not lie over, each moved over the wanted file or the
// file's entry moved over it: a save into that file would change the region too.
TEST(NdsImage, RefusesWritesIntoAFileThatLiesOverAnotherRegion)
{
    const NdsImageBuilder builder = sampleImage();
    const Layout l = builder.layout();
    const Bytes whole = builder.bytes();
    const auto entry = static_cast<std::size_t>(l.allocationOffset + 8 * l.fileIds.at(kWanted));
    // Read from the undamaged image; the regions below are placed relative to this 40-byte extent.
    // The changes work on copies of it, so both numbers stay valid for all cases.
    const std::uint32_t start = LittleEndian::u32(whole, entry);
    const std::uint32_t end = LittleEndian::u32(whole, entry + 4);
    // The header field of a region's offset, and of its size.
    const auto area = [](std::size_t offsetField, std::size_t sizeField, std::uint32_t offset,
                         std::uint32_t size) {
        // Captures by value, since the inner function is stored in the case table after area has
        // returned and its parameters are gone.
        return [=](Bytes& b) {
            put32(b, offsetField, offset);
            put32(b, sizeField, size);
        };
    };
    // Moves the start and leaves the end alone, so the file grows backwards and covers whatever
    // lies between. Starting at 0x100 it also runs over both tables, and the case still expects
    // the header to be named.
    const auto startAt = [&](std::uint32_t at) { return [=](Bytes& b) { put32(b, entry, at); }; };
    const auto entryOf = [&](const char* path) {
        return static_cast<std::size_t>(l.allocationOffset + 8 * l.fileIds.at(path));
    };
    // The overlaps range from the exact extent (ARM7 binary) down to a single byte: the ARM9
    // overlay table starts at end - 1, and the ARM7 one covers start - 8 up to and including
    // start. Empty ranges at start + 4 overlap nothing, so that file stays writable.
    const struct
    {
        const char* what;
        std::function<void(Bytes&)> apply;
        const char* reasonPart; // nullptr: writable
    } cases[] = {
        {"as built (trimmed at the used size)", [](Bytes&) {}, nullptr},
        {"the ARM9 binary over it", area(0x20, 0x2C, start + 4, 16), "lies over the ARM9 binary"},
        {"the ARM7 binary over it", area(0x30, 0x3C, start, end - start),
         "lies over the ARM7 binary"},
        {"the ARM9 overlay table over it", area(0x50, 0x54, end - 1, 32),
         "lies over the ARM9 overlay table"},
        {"the ARM7 overlay table over it", area(0x58, 0x5C, start - 8, 9),
         "lies over the ARM7 overlay table"},
        {"the banner over it", [&](Bytes& b) { put32(b, 0x68, start + 8); },
         "lies over the banner"},
        {"its start in the header", startAt(0x100), "lies over the header"},
        {"its start before the name table", startAt(static_cast<std::uint32_t>(l.nameTableOffset)),
         "lies over the file name table"},
        {"its start in the allocation table",
         startAt(static_cast<std::uint32_t>(l.allocationOffset)),
         "lies over the file allocation table"},
        {"another file's extent",
         [&](Bytes& b) {
             // Gives the wanted file the same start and end as first.bin, so two ids share one
             // extent and a write to one would change the other.
             const std::size_t other = entryOf("poketool/personal/first.bin");
             put32(b, entry, LittleEndian::u32(b, other));
             put32(b, entry + 4, LittleEndian::u32(b, other + 4));
         },
         "lies over file"},
        {"another file reaching into it",
         [&](Bytes& b) { put32(b, entryOf("poketool/personal/first.bin") + 4, start + 1); },
         "lies over file"},
        {"zero-length extents inside it",
         [&](Bytes& b) {
             // A size of 0 in the header and an entry whose start equals its end both describe no
             // bytes, even though their position falls inside the file.
             area(0x30, 0x3C, start + 4, 0)(b);
             put32(b, entryOf("poketool/personal/last.bin"), start + 4);
             put32(b, entryOf("poketool/personal/last.bin") + 4, start + 4);
         },
         nullptr},
        {"a used size past the end",
         [](Bytes& b) { put32(b, 0x80, static_cast<std::uint32_t>(b.size() + 1)); }, "cut short"},
        {"cut after the file", [&](Bytes& b) { b.resize(end); }, "cut short: it holds"},
        {"cut after the file, no used size",
         [&](Bytes& b) {
             // With 0 in the field at 0x80 there is no used size to compare with. The cut must
             // then be noticed from the files behind the wanted one, whose entries now end past
             // the image.
             put32(b, 0x80, 0);
             b.resize(end);
         },
         "cut short: file"},
    };
    for (const auto& c : cases) {
        Bytes bytes = whole;
        c.apply(bytes);
        MemoryByteSource source(bytes);
        const Checked<NdsImage> image = NdsImage::open(source);
        // These changes do not stop the image from opening; the overlap and length rules are
        // enforced when whyNotWritable is asked, so reading such an image remains possible.
        ASSERT_TRUE(image) << c.what << ": " << image.reason();
        // An empty optional means that the file may be written; otherwise it holds the reason for
        // refusing.
        const std::optional<std::string> why = image->whyNotWritable(l.fileIds.at(kWanted));
        if (c.reasonPart == nullptr) {
            EXPECT_FALSE(why) << c.what << ": " << *why;
        } else {
            ASSERT_TRUE(why) << c.what;
            EXPECT_NE(why->find(c.reasonPart), std::string::npos) << c.what << ": " << *why;
        }
    }
}

// Whatever the bytes, a look-up ends in a result: every cut of the image's front, and
// random damage to its tables.
TEST(NdsImage, AnyDamageToTheTablesEndsInAResult)
{
    const NdsImageBuilder builder = sampleImage();
    const Bytes whole = builder.bytes();
    const auto frontEnd = static_cast<std::size_t>(builder.layout().allocationOffset +
                                                   builder.layout().allocationSize);
    // True when the outcome is well formed: a refusal that carries a reason, or an extent that
    // ends within the image. Whether the lookup succeeds is left open, since random damage may
    // miss what it depends on.
    const auto lookUp = [](const Bytes& bytes) {
        MemoryByteSource source(bytes);
        const Checked<NdsImage> image = NdsImage::open(source);
        if (!image) {
            return !image.reason().empty();
        }
        const Checked<FileExtent> file = image->findFile(kWanted);
        return file ? file->end <= image->size() : !file.reason().empty();
    };
    // Includes both ends: the empty image and the one cut right after the allocation table.
    for (std::size_t length = 0; length <= frontEnd; ++length) {
        ASSERT_TRUE(
            lookUp(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
    }
    // A fixed seed, so a round that fails can be run again with the same damage.
    std::mt19937 random(20261222);
    // Starts at the header's table offsets and sizes, so those get damaged as well as the tables.
    // Both bounds are included, hence the - 1.
    std::uniform_int_distribution<std::size_t> where(0x40, frontEnd - 1);
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = whole;
        for (int i = 0; i < 4; ++i) {
            // Keeps the low byte of the 32-bit number. Up to four bytes change per round, since
            // two picks may fall on the same place.
            damaged[where(random)] = static_cast<std::uint8_t>(random());
        }
        ASSERT_TRUE(lookUp(damaged)) << "round " << round;
    }
}

TEST(NdsImage, ReadsAsMuchOfALargeImageAsOfASmallOne)
{
    std::vector<std::size_t> requested;
    // 65,536 bytes and 8,388,608 bytes, with the same files and folders in both; just the position
    // handed to dataAt differs.
    for (std::int64_t size : {std::int64_t{64} << 10, std::int64_t{8} << 20}) {
        const Bytes bytes = sampleImage().dataAt(size - 4096).bytes();
        test::CountingSource source(bytes);
        const Checked<NdsImage> image = NdsImage::open(source);
        ASSERT_TRUE(image && image->findFile(kWanted));
        requested.push_back(source.requested);
    }
    // Equal counts show that opening and finding depend on the tables and not on the image's
    // length; the limit below also rules out reading the small image whole.
    EXPECT_EQ(requested[0], requested[1]);
    EXPECT_LT(requested[0], 1024u);
}

TEST(NdsImage, TellsACartridgeHeaderFromOtherFiles)
{
    const Bytes image = sampleImage().bytes();
    Bytes archive = image;
    // Overwrites the first four letters of the title, where an archive has its magic. The letters
    // are still plain ASCII, so the title alone would not give it away.
    std::copy_n("NARC", 4, archive.begin());
    Bytes lowerCode = image;
    // Byte 12 is the first letter of the game code, right behind the 12 bytes of the title. The
    // change also breaks the header's CRC.
    lowerCode[12] = 'a';
    Bytes controlInTitle = image;
    controlInTitle[3] = '\n';
    // 0x15F is 351 bytes, cut from an image that is otherwise accepted, so the length alone
    // decides.
    const Bytes shortImage(image.begin(), image.begin() + 0x15F);
    // What homebrew and hacks carry: the usual "####" code, a title of other bytes. The
    // header's own CRC, the logo's CRC or plausible fields say it is an image all the same.
    const Bytes homebrew = NdsImageBuilder("####").file("a.bin", content(8, 1)).bytes();
    const Bytes accentedTitle =
        NdsImageBuilder("####", "POK\xC9MON").file("a.bin", content(8, 1)).bytes();
    // Built on lowerCode, which is refused as it stands, so the logo CRC written next is the one
    // thing that can turn the answer.
    Bytes logoOnly = lowerCode; // the header CRC no longer matches
    put16(logoOnly, 0x15C, NdsImage::kLogoCrc);
    // Again from lowerCode, now with an ARM9 binary of 32 bytes at 0x200 in place of the logo CRC.
    Bytes plausible = lowerCode;
    put32(plausible, 0x20, 0x200);
    put32(plausible, 0x2C, 0x20);
    const struct
    {
        const char* what;
        const Bytes& bytes;
        bool image;
    } cases[] = {{"image", image, true},
                 {"NARC", archive, false},
                 {"lower-case code", lowerCode, false},
                 {"control in title", controlInTitle, false},
                 {"shorter than a header", shortImage, false},
                 {"homebrew code", homebrew, true},
                 {"title not ASCII", accentedTitle, true},
                 {"logo CRC, damaged header CRC", logoOnly, true},
                 {"plausible ARM9 and tables, damaged header CRC", plausible, true}};
    for (const auto& c : cases) {
        MemoryByteSource source(c.bytes);
        EXPECT_EQ(NdsImage::looksLikeImage(source), c.image) << c.what;
    }
}

} // namespace
} // namespace morvane
