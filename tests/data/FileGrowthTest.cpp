// Growing a file inside an image: where the new bytes go, what is refused before the first
// write, and what a failure says and leaves.
#include "AccessLog.h"
#include "DataFile.h"
#include "FreePlace.h"
#include "GrowthImages.h"
#include "LittleEndian.h"
#include "RecordFile.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using detail::FaultPlan;
using Access = FaultPlan::Access;
using Kind = FileReplaceError::Kind;
using LittleEndian::put16;
using LittleEndian::put32;
using LittleEndian::u32;
using test::Bytes;
using test::GrowthCase;
using test::NdsImageBuilder;

// Rounds up to the next multiple of 0x200: 0x11234 becomes 0x11400, and a value already on a
// boundary, such as 0x4000, stays.
std::int64_t alignUp(std::int64_t value)
{
    return (value + 0x1FF) / 0x200 * 0x200;
}

// The checksum that belongs at 0x15E, taken over the header bytes before it. Call it after the
// last change to the header, or the stored value is stale at once.
std::uint16_t crcOf(const Bytes& image)
{
    return test::headerCrc(image, 0x15E);
}

// The end of the last file as the builder lays the image out.
std::int64_t lastFileEnd(const NdsImageBuilder& image)
{
    const Bytes bytes = image.bytes();
    std::int64_t end = 0;
    const auto layout = image.layout();
    for (std::int64_t at = layout.allocationOffset;
         at < layout.allocationOffset + layout.allocationSize; at += 8) {
        // An entry is 8 bytes, the start and then the end, so the end is at + 4. Taking the
        // maximum makes the order of the files in the table irrelevant.
        end = std::max<std::int64_t>(end, u32(bytes, static_cast<std::size_t>(at) + 4));
    }
    return end;
}

// In each case another part of the image reaches furthest, and the new bytes must start at the
// first sector boundary after it. A part left out of the search for free space would be
// overwritten, and its case would fail here.
TEST(FileGrowth, TheNewBytesGoPastEverythingTheImageUsesOnASectorBoundary)
{
    const NdsImageBuilder padded = test::growableImage().deviceCapacity(0).paddedToCapacity();
    const std::int64_t files = lastFileEnd(padded);
    struct Case
    {
        const char* name;
        NdsImageBuilder image;
        std::int64_t highest; // what the new bytes must go past
    };
    // The words put into the header are an offset and a length, and their sum is the expected end:
    // 0x10000 + 0x1234 = 0x11234 for the ARM9 binary. The banner has an offset only. Its length,
    // 0x840 here, comes from its version.
    const std::vector<Case> cases = {
        {"the used size", padded, files},
        {"a file past a used size not updated",
         test::growableImage().deviceCapacity(0).paddedToCapacity().usedSize(0x1000), files},
        {"the ARM9 binary",
         NdsImageBuilder(padded).headerWord(0x20, 0x10000).headerWord(0x2C, 0x1234), 0x11234},
        {"the ARM7 binary",
         NdsImageBuilder(padded).headerWord(0x30, 0x12000).headerWord(0x3C, 0x300), 0x12300},
        {"the ARM9 overlay table",
         NdsImageBuilder(padded).headerWord(0x50, 0x13000).headerWord(0x54, 0x60), 0x13060},
        {"the ARM7 overlay table",
         NdsImageBuilder(padded).headerWord(0x58, 0x14000).headerWord(0x5C, 0x20), 0x14020},
        {"the banner", NdsImageBuilder(padded).headerWord(0x68, 0x15000), 0x15840},
        {"a trimmed image's end", test::growableImage().deviceCapacity(0).trimmed(), files},
    };
    for (const Case& c : cases) {
        GrowthCase g(c.image);
        const ReplacedFile placed = g.grow();
        // For the ARM9 case 0x11234 gives 0x11400, for the banner 0x15840 gives 0x15A00.
        EXPECT_EQ(placed.extent.start, alignUp(c.highest)) << c.name;
        EXPECT_EQ(placed.extent.size(), static_cast<std::int64_t>(g.newFile.size())) << c.name;
        const Bytes now = g.onDisk();
        const test::Seen seen = test::expectConsistent(now, g, c.name);
        EXPECT_TRUE(seen.grown) << c.name;
        // The used size is the exact end of the new file, not rounded up to a sector.
        EXPECT_EQ(u32(now, 0x80), placed.extent.end) << c.name << ": the used size";
        // The old bytes stay where they were, unused; the padding past the new end stays 0xFF.
        const Bytes before = test::readPlainImage(g.original).files.at(test::kGrown);
        // The search returns its end iterator when nothing is found, so "not equal to the end"
        // means that the old bytes are still there, before the new place.
        EXPECT_EQ(std::search(now.begin(), now.begin() + placed.extent.start, before.begin(),
                              before.end()) != now.begin() + placed.extent.start,
                  true)
            << c.name;
        // Only the trimmed image ends right after its last file. It has to get longer, up to the
        // new file's end, while a padded one keeps its length.
        const bool trimmed = g.original.size() == static_cast<std::size_t>(files);
        EXPECT_EQ(placed.extended, trimmed) << c.name;
        EXPECT_EQ(now.size(),
                  trimmed ? static_cast<std::size_t>(placed.extent.end) : g.original.size())
            << c.name;
        // For the trimmed image this range is empty and the check holds by itself.
        EXPECT_TRUE(std::all_of(now.begin() + placed.extent.end, now.end(), [](std::uint8_t b) {
            return b == 0xFF;
        })) << c.name;
        // The replacement changes the file on disk, so the source must take on its new identity.
        // With the old one, the next replacement would be refused because the file is no longer
        // the one that was opened.
        EXPECT_EQ(g.source.file, fileIdentity(g.path.string())) << c.name;
    }
}

// The length depends on the version word at the banner's start: 0x840 for 1, 0x940 for 2, 0xA40
// for 3. A version outside these, here 0xFFFF, counts as 0x840.
TEST(FreePlace, TheBannerIsAsLongAsItsVersionSays)
{
    for (const auto& [version, size] : std::vector<std::pair<int, std::int64_t>>{
             {1, 0x840}, {2, 0x940}, {3, 0xA40}, {0xFFFF, 0x840}}) {
        Bytes image = test::growableImage()
                          .deviceCapacity(0)
                          .paddedToCapacity()
                          .headerWord(0x68, 0x15000)
                          .bytes();
        // The banner lies far behind the header, so this write leaves the header checksum valid.
        put16(image, 0x15000, static_cast<std::uint32_t>(version));
        MemoryByteSource source(image);
        const Checked<NdsImage> opened = NdsImage::open(source);
        ASSERT_TRUE(opened) << opened.reason();
        const std::vector<ImageArea> areas = opened->areas();
        const auto banner = std::find_if(areas.begin(), areas.end(), [](const ImageArea& a) {
            return std::string(a.name) == "the banner";
        });
        ASSERT_NE(banner, areas.end());
        EXPECT_EQ(banner->end - banner->start, size) << version;
        // The used size of 0x4000 lies before the banner, so the banner's end decides.
        const ImageSpace space{areas, 0x4000, 0, {}, {}};
        EXPECT_EQ(endOfUsedSpace(space), 0x15000 + size) << version;
    }
}

// The bytes right after the used size may be a signature that the used size does not count. A full
// block of other bytes is kept, while a block of 0xFF or zeros is padding, and one that is 8 bytes
// short is no signature.
TEST(FreePlace, ASignatureAfterTheUsedSizeIsKeptAndTheCapacityBounds)
{
    const std::vector<ImageArea> areas = {{"the header", 0, 0x200}};
    const Bytes padding(kSignatureSize, 0xFF);
    const Bytes zeros(kSignatureSize, 0x00);
    const Bytes signature(kSignatureSize, 0x5C);
    const Bytes cutShort(kSignatureSize - 8, 0x5C);
    // The signature moves the end from 0x4000 to 0x4088, so the next free sector is 0x4200. In the
    // other three cases 0x4000 is itself on a boundary and is free.
    for (const auto& [past, end] : std::vector<std::pair<const Bytes*, std::int64_t>>{
             {&padding, 0x4000}, {&zeros, 0x4000}, {&signature, 0x4088}, {&cutShort, 0x4000}}) {
        const ImageSpace space{areas, 0x4000, 0, {}, *past};
        EXPECT_EQ(endOfUsedSpace(space), end);
        EXPECT_EQ(*freePlace(space, 16), alignUp(end));
    }
    // The card of 128 KB holds up to its last byte and no more; n = 16 is no card.
    const ImageSpace space{areas, 0x4000, 0, {}, padding};
    // 0x20000 - 0x4000 is 114688 bytes, which fills the card exactly. One byte more finds no
    // place, and the result is empty.
    EXPECT_TRUE(freePlace(space, 0x20000 - 0x4000));
    EXPECT_FALSE(freePlace(space, 0x20000 - 0x4000 + 1));
    EXPECT_FALSE(freePlace({areas, 0x4000, 16, {}, padding}, 16));
}

// A file on disk changed by the test before the replacement: what must be refused, with
// nothing written.
struct Refusal
{
    const char* name;
    NdsImageBuilder image;
    // Runs after the case is built and before the replacement. Null when the image itself is the
    // reason for the refusal.
    std::function<void(GrowthCase&)> before;
    // Part of the message, so that a refusal for some other reason does not pass.
    std::string says;
    // Length of the new file. Only the "no room" case sets it: 80000 bytes on a card of 131072
    // leave 51072 for all that lies before them.
    std::size_t newSize = 3000;
};

// Changes the image on disk and makes the case accept the result as its starting point. Without
// the new identity the replacement would be refused for the changed file, and the edit under test
// would never be reached. The new original is what the disk is compared with afterwards.
void editOnDisk(GrowthCase& c, const std::function<void(Bytes&)>& edit)
{
    Bytes bytes = c.onDisk();
    edit(bytes);
    test::writeBytes(c.path, bytes);
    c.original = bytes;
    c.source.file = fileIdentity(c.path.string());
}

// The allocation table moved so that the grown file's entry crosses byte 0x2000.
void entryAcrossASector(Bytes& image)
{
    const std::uint32_t fat = u32(image, 0x48);
    const std::uint32_t size = u32(image, 0x4C);
    const test::PlainImage plain = test::readPlainImage(image);
    std::uint32_t id = 0;
    for (std::uint32_t at = 0; at < size; at += 8) {
        // An entry holds offsets, not names, so the grown file's entry is recognised by its start:
        // the place where the file's bytes are found in the image.
        if (u32(image, fat + at) ==
            static_cast<std::uint32_t>(std::search(image.begin(), image.end(),
                                                   plain.files.at(test::kGrown).begin(),
                                                   plain.files.at(test::kGrown).end()) -
                                       image.begin())) {
            id = at / 8;
        }
    }
    // Puts the entry's first 4 bytes before 0x2000 and its last 4 behind. With id 3 the table goes
    // to 0x2000 - 4 - 24 = 0x1FE4, and entry 3 starts at 0x1FE4 + 24 = 0x1FFC. The image is built
    // with its data from 0x3000 on, which leaves this room.
    const std::uint32_t moved = 0x2000 - 4 - 8 * id;
    std::copy_n(image.begin() + fat, size, image.begin() + moved);
    put32(image, 0x48, moved);
    // Comes after the new table offset is in the header. Otherwise the image would be refused for
    // its checksum, not for the entry.
    put16(image, 0x15E, crcOf(image));
}

TEST(FileGrowth, ARefusalWritesNothing)
{
    const auto padded = [] { return test::growableImage().deviceCapacity(0).paddedToCapacity(); };
    // Each case spoils one thing and names the words that the refusal must contain. The case with
    // the changed game code leaves the checksum stale, yet it must still be reported as another
    // game's image.
    std::vector<Refusal> cases = {
        {"no room on the card", test::growableImage().deviceCapacity(0).trimmed(), nullptr,
         "has no room for the file", 80000},
        {"a capacity no card has", padded().headerWord(0x14, 16), nullptr, "which no card has"},
        {"an entry across a sector", test::growableImage().dataAt(0x3000).deviceCapacity(0),
         [](GrowthCase& c) { editOnDisk(c, entryAcrossASector); }, "across a 512-byte sector"},
        {"the file changed since it was read", padded(), [](GrowthCase& c) { c.oldFile[7] ^= 1; },
         "no longer what was read"},
        {"another game's image", padded(),
         [](GrowthCase& c) { editOnDisk(c, [](Bytes& b) { b[0x0C] = 'C'; }); },
         "another game's image"},
        {"a damaged header", padded(),
         [](GrowthCase& c) { editOnDisk(c, [](Bytes& b) { b[0x15E] ^= 0xFF; }); },
         "header checksum does not match"},
        {"an image cut short", padded(),
         [](GrowthCase& c) {
             // Claims 0x1000 bytes more than the file has. The checksum is made valid again, so
             // that the used size is what gets refused.
             editOnDisk(c, [](Bytes& b) {
                 put32(b, 0x80, static_cast<std::uint32_t>(b.size() + 0x1000));
                 put16(b, 0x15E, crcOf(b));
             });
         },
         "cut short"},
        {"a longer file than when it was opened", padded(),
         [](GrowthCase& c) {
             // Writes the file directly, without editOnDisk, because here the source must keep the
             // old identity. Only the bytes to compare with are updated.
             Bytes b = c.onDisk();
             b.push_back(0);
             test::writeBytes(c.path, b);
             c.original = b;
         },
         "bytes long now"},
        {"another file put in its place", padded(),
         [](GrowthCase& c) {
             // The copy has the same bytes, so neither length nor content gives it away: only the
             // file's identity differs. For the same reason the original needs no update.
             const fs::path copy = c.path.string() + ".copy";
             fs::copy_file(c.path, copy);
             fs::rename(copy, c.path);
         },
         "replaced by another since it was opened"},
    };
    for (Refusal& r : cases) {
        GrowthCase c(r.image, r.newSize);
        if (r.before) {
            r.before(c);
        }
        try {
            c.grow();
            // Reached only when the replacement did not throw.
            ADD_FAILURE() << r.name << ": it was replaced";
        } catch (const FileReplaceError& e) {
            EXPECT_EQ(e.kind(), Kind::Refused) << r.name;
            EXPECT_TRUE(e.oldFileInUse()) << r.name;
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos)
                << r.name << ": " << e.what();
            // The first letter is left out so that the words match at the start of a sentence and
            // within one.
            EXPECT_NE(std::string(e.what()).find("othing was written"), std::string::npos)
                << r.name << ": " << e.what();
        }
        EXPECT_EQ(c.onDisk(), c.original) << r.name;
    }
}

// Covers a path that the image does not have, an empty path, and a species file whose replacement
// is not a species archive. The image is compared once at the end, so none of the three attempts
// may have written.
TEST(FileGrowth, AFileNotInTheImageAndASpeciesFileThatIsNoneAreRefused)
{
    GrowthCase c(test::growableImage().deviceCapacity(0).paddedToCapacity());
    const std::vector<std::pair<FileToReplace, std::string>> cases = {
        {{"poketool/personal/none.narc", c.oldFile}, "has no file poketool/personal/none.narc"},
        {{"", c.oldFile}, "no file of the image was named"},
    };
    for (const auto& [file, says] : cases) {
        try {
            replaceFile(c.source, file, c.newFile);
            ADD_FAILURE() << says;
        } catch (const FileReplaceError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
    // The old bytes are the right ones here, so the refusal can only come from the new file, which
    // is the one made for the other path.
    const Bytes species = test::readPlainImage(c.original).files.at(c.source.speciesPath);
    EXPECT_THROW(replaceFile(c.source, {c.source.speciesPath, species}, c.newFile),
                 FileReplaceError);
    EXPECT_EQ(c.onDisk(), c.original);
}

// Moving the species file shifts each record, so the source must follow it to the new place. The
// test reads and saves record 7 through the source's positions, with a second growth in between.
TEST(FileGrowth, TheSpeciesFileMovedTakesItsRecordsWithItAndAGrowthGoesPastTheLast)
{
    // Two files are placed one after the other here, so the card is larger than the capacity of 0
    // used by the other tests.
    GrowthCase c(test::growableImage().deviceCapacity(1).paddedToCapacity());
    const Bytes species = test::readPlainImage(c.original).files.at(c.source.speciesPath);
    const Bytes moved = test::stampedArchive(501, 0x99);
    const std::int64_t before = c.source.archiveStart;
    const ReplacedFile first = replaceFile(c.source, {c.source.speciesPath, species}, moved);
    EXPECT_EQ(c.source.archiveStart, first.extent.start);
    EXPECT_NE(c.source.archiveStart, before);
    const RecordSnapshot record =
        readRecord(c.path.string(), static_cast<std::int32_t>(c.source.recordPosition(7)));
    // The stamped archive has the record's number in byte 0 and the stamp, 0x99, in byte 1.
    // Reading both back proves that the position leads into the moved archive and to the right
    // record.
    EXPECT_EQ(record.bytes[0], 7);
    EXPECT_EQ(record.bytes[1], 0x99);
    // The next growth goes past the first one's new bytes, and saves still land in the records.
    const ReplacedFile second = c.grow();
    // The second file starts behind the first one, which shows that the first growth is counted as
    // used space.
    EXPECT_EQ(second.extent.start, alignUp(first.extent.end));
    RecordBytes edited = record.bytes;
    edited[2] = 0x42;
    saveRecord(c.path.string(), static_cast<std::int32_t>(c.source.recordPosition(7)), record,
               edited);
    const test::PlainImage plain = test::readPlainImage(c.onDisk());
    EXPECT_TRUE(plain.crcValid);
    EXPECT_EQ(plain.files.at(test::kGrown), c.newFile);
    // The offset within the archive: the distance to the first record, then 7 records of 44 bytes,
    // then byte 2, the one edited above.
    EXPECT_EQ(plain.files.at(
                  c.source.speciesPath)[c.source.firstRecord - c.source.archiveStart + 7 * 44 + 2],
              0x42);
}

// Writes that stop part-way (never seen in practice within one sector, but a failure must say
// the truth): what was written is put back.
TEST(FileGrowthFaults, AWriteThatStopsPartWayIsPutBack)
{
    struct Case
    {
        const char* name;
        // The numbers say which access fails and after how many bytes: {Write, 2, 100} stops the
        // header write after 100 bytes. Where the plan ends in 2, the fault also hits the
        // following write, the one that would put the old bytes back.
        std::vector<FaultPlan> faults;
        Kind kind;
        std::string says;
    };
    // A torn header that is put back leaves the file unchanged. A torn entry is worse: 4 bytes are
    // half of its 8, one offset of the two, so if it cannot be put back the image counts as
    // damaged.
    const std::vector<Case> cases = {
        {"header", {{Access::Write, 2, 100}}, Kind::Unchanged, "the old header was put back"},
        {"header, not put back",
         {{Access::Write, 2, 100, 5, 2}},
         Kind::HeaderUnknown,
         "putting the old header back failed too"},
        {"entry", {{Access::Write, 3, 4}}, Kind::Undecided, "open the image again to see which"},
        {"entry, not put back", {{Access::Write, 3, 4, 5, 2}}, Kind::Damaged, "restore a backup"},
    };
    for (const Case& k : cases) {
        GrowthCase c(test::growableImage().deviceCapacity(0).paddedToCapacity());
        // Set after the case is built and cleared before the disk is read, so that only the
        // growth's own accesses meet the faults.
        detail::setFaultPlans(k.faults);
        try {
            c.grow();
            ADD_FAILURE() << k.name;
        } catch (const FileReplaceError& e) {
            EXPECT_EQ(e.kind(), k.kind) << k.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(k.says), std::string::npos) << e.what();
        }
        detail::setFaultPlans({});
        const Bytes now = c.onDisk();
        if (k.kind == Kind::HeaderUnknown) {
            // Torn as the message warns, but the old file is the one its entry points at.
            EXPECT_EQ(test::readPlainImage(now).files.at(test::kGrown), c.oldFile) << k.name;
        } else if (k.kind != Kind::Damaged) {
            // Undecided is the cautious answer given to the user. Since the entry was put back,
            // the disk must in fact hold the old file.
            const test::Seen seen = test::expectConsistent(now, c, k.name);
            EXPECT_TRUE(seen.old) << k.name;
        }
    }
}

// Each read of the growth failing in turn, until none is left to fail: one before the first
// write refuses with nothing written; one after it (the read-back, the source read again) says
// the file may be either, and the image is still whole.
TEST(FileGrowthFaults, EveryReadFailingInTurnEndsInAnHonestAnswer)
{
    int refused = 0;
    int afterWriting = 0;
    // The loop normally ends at the break, when the growth makes fewer than nth reads and
    // succeeds. The 200 only keeps it finite.
    for (int nth = 1; nth < 200; ++nth) {
        // A new image each time, since a failure after the writes leaves a changed one.
        GrowthCase c(test::growableImage().deviceCapacity(0).paddedToCapacity());
        detail::setFaultPlans({{Access::Read, nth, 0}});
        std::optional<Kind> kind;
        try {
            c.grow();
        } catch (const FileReplaceError& e) {
            kind = e.kind();
        }
        detail::setFaultPlans({});
        if (!kind) {
            break; // past the last read
        }
        const Bytes now = c.onDisk();
        if (*kind == Kind::Refused) {
            ++refused;
            EXPECT_EQ(now, c.original) << nth;
        } else {
            ++afterWriting;
            EXPECT_TRUE(*kind == Kind::Undecided || *kind == Kind::NotReread) << nth;
            test::expectConsistent(now, c, "read " + std::to_string(nth));
        }
    }
    // These counts guard the loop itself: it must have met failures both before the first write
    // and after it, or the checks above would have proved little.
    EXPECT_GT(refused, 3);
    EXPECT_GT(afterWriting, 1);
}

} // namespace
} // namespace morvane
