// replaceFile inside a cartridge image: the four steps of FileReplacement.h and the undoing of
// each.
#include "FileReplacementSteps.h"
#include "FreePlace.h"
#include "LittleEndian.h"
#include "MemoryByteSource.h"
#include "NarcArchive.h"
#include "NdsImage.h"

#include <algorithm>
#include <array>
#include <vector>

namespace morvane::detail {
namespace {

using LittleEndian::put16;
using LittleEndian::put32;
using LittleEndian::u16;
using LittleEndian::u32;

// The header's bytes that a growth rewrites: 0x080 (the used size) to 0x15F (its CRC).
constexpr std::int64_t kHeaderPart = 0x80;
// 224 bytes, up to and including the two CRC bytes at 0x15E.
constexpr std::size_t kHeaderPartSize = 0x160 - 0x80;
// Serves both as the CRC's offset and as the number of header bytes the CRC covers.
constexpr std::size_t kCrcAt = 0x15E;
constexpr std::int64_t kSector = 512;

// Ends the messages of those failures after which it cannot be told which allocation entry the
// disk holds.
constexpr const char* kEither =
    "the file is either the old or the new one; open the image again to see which";

using HeaderPart = std::array<std::uint8_t, kHeaderPartSize>;
using Entry = std::array<std::uint8_t, 8>;

// The locked descriptor as the readers' ByteSource, so that everything checked is read from the
// file that is locked, not from whatever the path names by then.
class LockedSource : public ByteSource
{
public:
    // Keeps a reference to the file, so the DataFile must outlive this object. The size is fixed
    // here and does not follow later growth.
    LockedSource(DataFile& file, std::int64_t size) : m_file(file), m_size(size) {}

    std::int64_t size() override { return m_size; }
    std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> bytes) override
    {
        if (offset < 0 || offset >= m_size) {
            return 0;
        }
        // A read that crosses the end is shortened: with a size of 1000, asking for 20 bytes at
        // 990 transfers at most 10.
        const auto count =
            static_cast<std::size_t>(std::min<std::int64_t>(bytes.size(), m_size - offset));
        return m_file.readAt(offset, bytes.data(), count);
    }

private:
    DataFile& m_file;
    std::int64_t m_size;
};

// Everything decided before the first write.
struct Plan
{
    std::string path;
    std::int64_t entryAt = 0; // the file's allocation entry
    FileExtent old;           // where the old bytes lie
    FileExtent placed;        // where the new ones go
    std::int64_t oldSize = 0; // the image's length before
    HeaderPart oldHeader{};
    HeaderPart newHeader{};
    Entry oldEntry{};
    Entry newEntry{};

    // Meant for a length above oldSize; undoExtension has already left by another way when the
    // image did not grow.
    std::string bytesLonger(std::int64_t now) const
    {
        return std::to_string(now - oldSize) + " bytes longer";
    }
};

// The result is shorter than count when the image ends first, so a caller that needs all the bytes
// must compare sizes.
std::vector<std::uint8_t> readExactly(LockedSource& image, std::int64_t offset, std::int64_t count)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    bytes.resize(image.readAt(offset, bytes));
    return bytes;
}

// Does all the checking and computes every byte to be written, yet only reads, so a refusal needs
// no undoing. Each refuse call leaves the function by an exception, which is why the code after a
// check may rely on it. The old header part and entry are kept beside the new ones for the undo
// paths of the later steps.
Plan planGrowth(LockedFile& locked, const SpeciesSource& source, const FileToReplace& file,
                std::span<const std::uint8_t> newBytes)
{
    const std::string& path = source.path;
    // Adds "Nothing was written.", so it may only be used before the first write.
    const auto refuse = [&path](const std::string& why) {
        failReplace(ReplaceKind::Refused, path, why + " Nothing was written.");
    };
    Plan plan;
    plan.path = path;
    plan.oldSize = locked.identity.size;
    LockedSource image(*locked.file, plan.oldSize);

    const std::vector<std::uint8_t> header = readExactly(image, 0, NdsImage::kHeaderSize);
    // Must come before the fixed offsets below are used, which would run past the end of a short
    // header.
    if (header.size() < NdsImage::kHeaderSize) {
        refuse("The cartridge image is shorter than its header.");
    }
    // Bytes 12 to 15 hold the game code; it is compared with the one kept in source.
    if (std::string(header.begin() + 12, header.begin() + 16) != source.gameCode) {
        refuse("The file now holds another game's image (it was rewritten since it was "
               "opened).");
    }
    // The old checksum has to be right before a new one is computed further down, or a damaged
    // header would be given a checksum that matches it.
    if (u16(header, kCrcAt) != NdsImage::crc16(std::span(header).first(kCrcAt))) {
        refuse("The image's header checksum does not match its bytes: the header is damaged "
               "or being changed by another program.");
    }
    const Checked<NdsImage> opened = NdsImage::open(image);
    if (!opened) {
        refuse(opened.reason());
    }
    const Checked<int> id = opened->findFileId(file.pathInImage);
    if (!id) {
        refuse(id.reason());
    }
    const Checked<FileExtent> extent = opened->fileExtent(*id);
    if (!extent) {
        refuse(extent.reason());
    }
    plan.old = *extent;
    const std::string which = "The file " + file.pathInImage + " of the image";
    requireOldBytes(path, readExactly(image, plan.old.start, plan.old.size()), file.oldBytes,
                    which);
    const Checked<int> speciesId = opened->findFileId(source.speciesPath);
    // This check applies only when the file being replaced is the species archive itself. The
    // record count must stay the same because source carries it as memberCount. If the species
    // path is not found in the image, the check is skipped.
    if (speciesId && *speciesId == *id) {
        MemoryByteSource bytes(newBytes);
        const Checked<NarcContents> archive = readNarc(bytes, 0, bytes.size());
        if (!archive || archive->memberCount != source.memberCount) {
            refuse("The new species file is not a species archive of " +
                   std::to_string(source.memberCount) + " records.");
        }
    }
    const NdsHeader& h = opened->header();
    // An allocation entry is 8 bytes, start then end, 4 bytes each; file id 3 has its entry 24
    // bytes into the table.
    plan.entryAt = h.allocationOffset + 8 * std::int64_t{*id};
    // Compares the sectors of the entry's first and last byte. An entry at 504 ends at 511 and
    // passes; one at 508 ends at 515, in the next sector, and is refused.
    if (plan.entryAt / kSector != (plan.entryAt + 7) / kSector) {
        refuse(which + " has its allocation entry at byte " + std::to_string(plan.entryAt) +
               ", across a 512-byte sector: no single write can switch it to a new place.");
    }

    const std::vector<std::uint8_t> allocation =
        readExactly(image, h.allocationOffset, h.allocationSize);
    const std::int64_t usedSize = h.usedSize;
    const std::vector<std::uint8_t> pastUsed =
        readExactly(image, usedSize, static_cast<std::int64_t>(kSignatureSize));
    ImageSpace space{opened->areas(), usedSize, header[0x14], allocation, {}};
    // An image that ends before its own contents do is refused here, so that new bytes are not
    // placed according to a layout the file does not really hold.
    if (const std::int64_t end = endOfUsedSpace(space); end > plan.oldSize) {
        refuse("The cartridge image is cut short: what it holds reaches byte " +
               std::to_string(end) + ", but it is " + std::to_string(plan.oldSize) +
               " bytes long.");
    }
    // Filled in only now, so endOfUsedSpace above worked with an empty pastUsed while freePlace
    // gets the bytes behind the used size.
    space.pastUsed = pastUsed;
    const Checked<std::int64_t> start =
        freePlace(space, static_cast<std::int64_t>(newBytes.size()));
    if (!start) {
        refuse(start.reason());
    }
    // The end is exclusive, one past the last new byte.
    plan.placed = {*start, *start + static_cast<std::int64_t>(newBytes.size())};

    std::copy_n(header.begin() + kHeaderPart, kHeaderPartSize, plan.oldHeader.begin());
    plan.newHeader = plan.oldHeader;
    // The used size never shrinks. With 1000 used, a file placed at 1024-1524 raises it to 1524,
    // while one placed in a gap at 600-800 leaves it at 1000.
    put32(plan.newHeader, 0, static_cast<std::uint32_t>(std::max(usedSize, plan.placed.end)));
    // The CRC also covers the used size, so it is computed over a copy of the header with the
    // changed part already laid over it. Within the part it belongs at 0x15E - 0x80 = 0xDE. Any
    // later change to newHeader would need the CRC computed again.
    std::vector<std::uint8_t> crcd(header.begin(), header.begin() + kCrcAt);
    std::copy_n(plan.newHeader.begin(), kCrcAt - kHeaderPart, crcd.begin() + kHeaderPart);
    put16(plan.newHeader, kCrcAt - kHeaderPart, NdsImage::crc16(crcd));

    std::copy_n(allocation.begin() + 8 * *id, 8, plan.oldEntry.begin());
    put32(plan.newEntry, 0, static_cast<std::uint32_t>(plan.placed.start));
    put32(plan.newEntry, 4, static_cast<std::uint32_t>(plan.placed.end));
    return plan;
}

// After a failure at step 1 or 2, with the old header in place and synced: cuts the image back
// to its length when it grew.
[[noreturn]] void undoExtension(DataFile& image, const Plan& plan, const std::string& what)
{
    // Stands in for the real length if size() fails: the furthest the new bytes can have reached.
    std::int64_t now = plan.placed.end;
    try {
        now = image.size();
    } catch (const FileAccessError&) {
        // Cut back in any case when the new bytes would have lengthened it.
    }
    const std::string inUse = what + "; the old file is still the one in use";
    // The new bytes went into free space within the old length, so there is nothing to cut off.
    if (now <= plan.oldSize) {
        failReplace(ReplaceKind::Unchanged, plan.path,
                    inUse + " and nothing the image uses was changed");
    }
    try {
        // The old allocation entry is still in place at this point, so the part cut off belongs to
        // no file.
        image.truncate(plan.oldSize);
    } catch (const FileAccessError& error) {
        failReplace(ReplaceKind::LeftLonger, plan.path,
                    inUse + ", but the image could not be cut back to its " +
                        std::to_string(plan.oldSize) + " bytes (" + error.reason() +
                        "): it is left " + plan.bytesLonger(now) + ", which is harmless");
    }
    failReplace(ReplaceKind::Unchanged, plan.path,
                inUse + ", and the image was cut back to its " + std::to_string(plan.oldSize) +
                    " bytes");
}

// Step 1: the new bytes in free space, synced.
void writeNewBytes(DataFile& image, const Plan& plan, std::span<const std::uint8_t> bytes)
{
    // tryWriteAt reports how many bytes went through and the error instead of throwing, so a
    // partial write can be told from none.
    const Transfer put = image.tryWriteAt(plan.placed.start, bytes.data(), bytes.size());
    if (put.done < bytes.size()) {
        undoExtension(image, plan,
                      "cannot write the new file at byte " + std::to_string(plan.placed.start) +
                          ": " + systemText(put.error));
    }
    try {
        // The new bytes must be on disk before commitEntry points at them; otherwise a crash could
        // leave the entry naming a place that was never filled. On failure undoExtension does not
        // return, so the later steps are not reached.
        image.sync();
    } catch (const FileAccessError& error) {
        undoExtension(image, plan, "the new file was written, but " + error.reason());
    }
}

// Step 2: the used size and the header CRC in one write, synced; on a failure the old bytes
// are put back and synced before anything else (unless the write changed nothing).
void writeHeader(DataFile& image, const Plan& plan)
{
    std::string what;
    // Used size and CRC travel together, because either one alone would leave a header whose
    // checksum does not match.
    const Transfer put = image.tryWriteAt(kHeaderPart, plan.newHeader.data(), kHeaderPartSize);
    // With no byte written the old header is untouched, so it need not be put back before the
    // image is cut.
    if (put.done == 0) {
        undoExtension(image, plan,
                      "cannot write the image's header (" + systemText(put.error) +
                          "), and nothing of it was written");
    }
    // A short write and a failed sync both continue below to the restoring; only a complete,
    // synced write returns.
    if (put.done < kHeaderPartSize) {
        what = "cannot write the image's header: " + systemText(put.error);
    } else {
        try {
            image.sync();
            return;
        } catch (const FileAccessError& error) {
            what = "the image's header was written, but " + error.reason();
        }
    }
    std::string backFailed;
    // The old header must be back and synced before the image is cut. In the other order, a crash
    // could leave a header claiming more bytes than the file has.
    const Transfer back = image.tryWriteAt(kHeaderPart, plan.oldHeader.data(), kHeaderPartSize);
    if (back.done < kHeaderPartSize) {
        backFailed = systemText(back.error);
    } else {
        try {
            image.sync();
        } catch (const FileAccessError& error) {
            backFailed = error.reason();
        }
    }
    if (!backFailed.empty()) {
        failReplace(ReplaceKind::HeaderUnknown, plan.path,
                    what + "; putting the old header back failed too (" + backFailed +
                        "): the old file is still the one in use, but the header may say the "
                        "image is longer than before, so the image was not cut back (a longer "
                        "image is harmless; if the image no longer opens, restore a backup)");
    }
    undoExtension(image, plan, what + "; the old header was put back");
}

// Step 3: the commit, synced.
void commitEntry(DataFile& image, const Plan& plan)
{
    // The one write that switches the file from the old copy to the new. planGrowth has made sure
    // its 8 bytes lie within one 512-byte sector.
    const Transfer put = image.tryWriteAt(plan.entryAt, plan.newEntry.data(), plan.newEntry.size());
    if (put.done == plan.newEntry.size()) {
        try {
            image.sync();
            return;
        } catch (const FileAccessError& error) {
            // After a failed sync the entry is not put back, since either version may be on disk.
            // Both copies are complete, so each version names a whole file.
            failReplace(ReplaceKind::Undecided, plan.path,
                        "the file's allocation entry was written, but " + error.reason() + "; " +
                            kEither);
        }
    }
    const std::string what = "cannot write the file's allocation entry: " + systemText(put.error);
    if (put.done > 0) {
        // Part of the entry is new: the whole old one goes back over it.
        const Transfer back =
            image.tryWriteAt(plan.entryAt, plan.oldEntry.data(), plan.oldEntry.size());
        // A mixed entry could pair the new start with the old end, so the message gives both
        // extents for a repair by hand.
        if (back.done < plan.oldEntry.size()) {
            failReplace(ReplaceKind::Damaged, plan.path,
                        what + ", and putting the old entry back failed too (" +
                            systemText(back.error) +
                            "): it may point at neither copy; the old "
                            "file lies at bytes " +
                            std::to_string(plan.old.start) + "-" + std::to_string(plan.old.end) +
                            ", the new one at " + std::to_string(plan.placed.start) + "-" +
                            std::to_string(plan.placed.end) + "; restore a backup");
        }
    }
    // Reached when no byte was written or when the old entry went back whole. That restoring write
    // is not synced, so the outcome is still reported as undecided.
    failReplace(ReplaceKind::Undecided, plan.path, what + "; " + kEither);
}

// Step 4: what was written must read back.
void readBack(DataFile& image, const Plan& plan)
{
    HeaderPart header{};
    Entry entry{};
    try {
        // A short read counts as a mismatch. Only the header part and the entry are compared, not
        // the new file's bytes.
        if (image.readAt(kHeaderPart, header.data(), header.size()) == header.size() &&
            image.readAt(plan.entryAt, entry.data(), entry.size()) == entry.size() &&
            header == plan.newHeader && entry == plan.newEntry) {
            return;
        }
    } catch (const FileAccessError& error) {
        failReplace(ReplaceKind::Undecided, plan.path,
                    "reading the header and the allocation entry back failed (" + error.reason() +
                        "); " + kEither);
    }
    failReplace(ReplaceKind::Undecided, plan.path,
                std::string("the header and the allocation entry read back other bytes than "
                            "were written; ") +
                    kEither);
}

} // namespace

// Runs the four steps under one lock and in a fixed order: new bytes, header, allocation entry,
// read-back. Until commitEntry runs, the old entry stays in force, so a failure in the first two
// steps leaves the old file in use. Each step throws on failure, with a ReplaceKind telling how
// far things got.
ReplacedFile growInImage(SpeciesSource& source, const FileToReplace& file,
                         std::span<const std::uint8_t> newBytes)
{
    if (file.pathInImage.empty()) {
        failReplace(ReplaceKind::Refused, source.path,
                    "no file of the image was named; nothing was written");
    }
    LockedFile locked;
    // The lock comes before planning so that the checks and the later writes concern the same
    // file.
    lockForReplace(locked, source.path, source);
    Plan plan;
    try {
        plan = planGrowth(locked, source, file, newBytes);
    } catch (const FileReplaceError&) {
        // A FileReplaceError already has its kind and message and passes unchanged. Any other
        // access failure during planning becomes Refused, as nothing has been written yet.
        throw;
    } catch (const FileAccessError& error) {
        failReplace(ReplaceKind::Refused, source.path,
                    "before writing, " + error.reason() + "; nothing was written");
    }
    DataFile& image = *locked.file;
    writeNewBytes(image, plan, newBytes);
    writeHeader(image, plan);
    commitEntry(image, plan);
    readBack(image, plan);
    try {
        // Closing can fail too, and by then the new entry is written, so the result is Undecided
        // rather than Refused.
        image.close();
    } catch (const FileAccessError& error) {
        failReplace(ReplaceKind::Undecided, plan.path,
                    "everything was written and read back, but " + error.reason() + "; " + kEither);
    }
    rereadSource(source);
    // The flag tells whether the image became longer; it is false when the new bytes fitted inside
    // the old length.
    return {plan.placed, plan.placed.end > plan.oldSize};
}

} // namespace morvane::detail
