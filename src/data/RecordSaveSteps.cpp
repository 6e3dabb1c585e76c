#include "RecordSaveSteps.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace morvane::detail {
namespace {

using Kind = RecordSaveError::Kind;
constexpr std::size_t kSize = RecordLayout::kRecordSize;

std::string reasonText(int error)
{
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

} // namespace

[[noreturn]] void refuseSave(Kind kind, const std::string& path, std::int32_t recordOffset,
                             const std::string& why)
{
    throw RecordSaveError(kind, path, RecordLayout::filePosition(recordOffset, 0),
                          "cannot save the record", why);
}

std::unique_ptr<DataFile> openForSave(const std::string& path, std::int32_t recordOffset)
{
    try {
        return std::make_unique<DataFile>(path, DataFile::Mode::Update,
                                          RecordLayout::filePosition(recordOffset, 0));
    } catch (const FileAccessError& error) {
        refuseSave(Kind::NotWritable, path, recordOffset,
                   error.reason() + "; " + std::string(kUnchanged));
    }
}

// Refuses the write unless the record is still what the reference saw, in the same file.
void checkBeforeWrite(const std::string& path, std::int32_t recordOffset, const RecordSnapshot& now,
                      const RecordSnapshot& reference, bool overwriteChange)
{
    const std::string unchanged = kUnchanged;
    const auto refuse = [&](Kind kind, const std::string& why) {
        refuseSave(kind, path, recordOffset, why);
    };
    if (now.file.device != reference.file.device || now.file.inode != reference.file.inode) {
        refuse(Kind::Replaced, "the file was replaced by another since the species was loaded; " +
                                   std::string("nothing was written, load the species again"));
    }
    if (now.file.size != reference.file.size) {
        refuse(Kind::Resized, "the file is " + std::to_string(now.file.size) + " bytes long now, " +
                                  std::to_string(reference.file.size) +
                                  " when the species was loaded (cut short or changed by another "
                                  "program); nothing was written, load the species again");
    }
    if (!now.whole) {
        refuse(Kind::NotWhole, "the record lies partly past the end of the file, and a save "
                               "never extends a file; " +
                                   unchanged);
    }
    if (now.bytes != reference.bytes && !overwriteChange) {
        refuse(Kind::RecordChanged,
               "another program changed this record since it was loaded; " + unchanged);
    }
}

// One pwrite of the record; a write that stops part-way puts the old bytes back.
void writeWhole(DataFile& file, std::int32_t recordOffset, const RecordBytes& bytes,
                const RecordBytes& old)
{
    const Transfer put = file.tryWriteAt(recordOffset, bytes.data(), kSize);
    if (put.done == kSize) {
        return;
    }
    const std::string why = "cannot write: " + reasonText(put.error);
    const auto refuse = [&](Kind kind, const std::string& text) {
        refuseSave(kind, file.path(), recordOffset, text);
    };
    if (put.done == 0) {
        refuse(Kind::WriteFailed, why + "; " + kUnchanged);
    }
    // Part of the record holds the new bytes: put the old ones back over them.
    const Transfer back = file.tryWriteAt(recordOffset, old.data(), put.done);
    const std::string part =
        std::to_string(put.done) + " of its " + std::to_string(kSize) + " bytes had been written";
    if (back.done < put.done) {
        refuse(Kind::Damaged, why + "; " + part + " and putting the old ones back failed too (" +
                                  reasonText(back.error) + "): the record is damaged, its first " +
                                  std::to_string(put.done) + " bytes new, the rest old");
    }
    refuse(Kind::WriteFailed, why + "; " + part + " and were put back: the record is unchanged");
}

void syncWritten(DataFile& file, std::int32_t recordOffset)
{
    try {
        file.sync();
    } catch (const FileAccessError& error) {
        refuseSave(Kind::NotFlushed, file.path(), recordOffset,
                   error.reason() + "; the record was written but may not be on the disk");
    }
}

[[noreturn]] void refuseReadBack(const std::string& path, std::int32_t recordOffset,
                                 const std::string& why)
{
    refuseSave(Kind::ReadBack, path, recordOffset, why);
}

// Before the first write, with the lock held: the file must still be the source it was resolved
// as, not only hold the record's bytes (another game's image copied over it in place holds the
// same bytes at the same place, in a copy that game never reads).
void confirmSource(DataFile& file, std::int32_t recordOffset, const SourceCheck& source)
{
    bool holds = false;
    try {
        holds = holdsSource(file, source);
    } catch (const FileAccessError& error) {
        refuseSave(Kind::WriteFailed, file.path(), recordOffset,
                   "before writing, " + error.reason() + "; " + kUnchanged);
    }
    if (!holds) {
        refuseSave(Kind::Replaced, file.path(), recordOffset,
                   source.changed + " (it was rewritten in place since it was opened); "
                                    "nothing was written, open it again");
    }
}

// After the writes: what was confirmed must read back unchanged.
void confirmSourceAfter(DataFile& file, std::int32_t recordOffset, const SourceCheck& source,
                        const std::string& written)
{
    std::string why;
    try {
        if (holdsSource(file, source)) {
            return;
        }
        why = source.changed + " (another program rewrote it while it was written)";
    } catch (const FileAccessError& error) {
        why = "reading the file's header back failed: " + error.reason();
    }
    refuseReadBack(file.path(), recordOffset, written + ", but " + why);
}

// The bytes from the lowest to the end of the highest of these records, in one read (what lies
// past the end of the file reads as 0).
RecordBytes RecordArea::record(std::int32_t recordOffset) const
{
    RecordBytes r{};
    std::copy_n(bytes.begin() + (recordOffset - first), kSize, r.begin());
    return r;
}

RecordArea readArea(DataFile& file, std::span<const RecordWrite> writes)
{
    const auto [low, high] = std::minmax_element(
        writes.begin(), writes.end(),
        [](const RecordWrite& a, const RecordWrite& b) { return a.recordOffset < b.recordOffset; });
    RecordArea area{low->recordOffset, {}};
    area.bytes.resize(static_cast<std::size_t>(high->recordOffset - low->recordOffset) + kSize);
    file.readAt(area.first, area.bytes.data(), area.bytes.size());
    return area;
}

// Two writes of one record would both be compared with the record as it was, and the second
// would write over the first; neither can then be told saved.
void requireApart(std::span<const RecordWrite> writes)
{
    std::vector<std::int32_t> offsets;
    for (const RecordWrite& write : writes) {
        offsets.push_back(write.recordOffset);
    }
    std::sort(offsets.begin(), offsets.end());
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        if (offsets[i] - std::int64_t{offsets[i - 1]} < static_cast<std::int64_t>(kSize)) {
            throw std::invalid_argument("the records at " + std::to_string(offsets[i - 1]) +
                                        " and " + std::to_string(offsets[i]) +
                                        " overlap; nothing was written");
        }
    }
}

// The descriptor was opened before the lock was had: a file renamed over the path meanwhile (a
// replaced archive) is what is locked now, and writing through the descriptor would go into the
// old file, which no path names any more.
void requireLocked(DataFile& file, const FileLock& lock, std::int32_t recordOffset)
{
    FileIdentity id;
    try {
        id = file.identity();
    } catch (const FileAccessError& error) {
        refuseSave(Kind::WriteFailed, file.path(), recordOffset,
                   "before writing, " + error.reason() + "; " + kUnchanged);
    }
    if (!lock.holds(id)) {
        refuseSave(Kind::Replaced, file.path(), recordOffset,
                   "the file was replaced by another while this save waited for its lock; "
                   "nothing was written, load the species again");
    }
}

RecordArea checkRecords(DataFile& file, std::span<const RecordWrite> writes, bool overwriteChange,
                        SaveProgress& progress)
{
    RecordArea before;
    FileIdentity identity;
    try {
        identity = file.identity();
        before = readArea(file, writes);
    } catch (const FileAccessError& error) {
        refuseSave(Kind::WriteFailed, file.path(), writes.front().recordOffset,
                   "before writing, " + error.reason() + "; " + kUnchanged);
    }
    progress.failing = 0;
    for (const RecordWrite& write : writes) {
        const RecordSnapshot now{
            before.record(write.recordOffset),
            write.recordOffset + static_cast<std::int64_t>(kSize) <= identity.size, identity};
        checkBeforeWrite(file.path(), write.recordOffset, now, write.reference, overwriteChange);
        ++progress.failing;
    }
    progress.failing = 0;
    return before;
}

void writeRecords(DataFile& file, std::span<const RecordWrite> writes, const RecordArea& before,
                  SaveProgress& progress)
{
    for (const RecordWrite& write : writes) {
        writeWhole(file, write.recordOffset, write.bytes, before.record(write.recordOffset));
        progress.failing = ++progress.saved;
    }
}

bool putBack(DataFile& file, std::span<const RecordWrite> writes, const RecordArea& before,
             std::size_t count)
{
    bool all = true;
    for (std::size_t i = 0; i < count && i < writes.size(); ++i) {
        const RecordBytes old = before.record(writes[i].recordOffset);
        all = file.tryWriteAt(writes[i].recordOffset, old.data(), kSize).done == kSize && all;
    }
    return all;
}

void readBackRecords(DataFile& file, std::span<const RecordWrite> writes, SaveProgress& progress)
{
    RecordArea after;
    try {
        after = readArea(file, writes);
    } catch (const FileAccessError& error) {
        progress = {};
        refuseReadBack(file.path(), writes.front().recordOffset,
                       "the records were written, but reading them back failed: " + error.reason());
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (after.record(writes[i].recordOffset) != writes[i].bytes) {
            progress = {i, i};
            refuseReadBack(file.path(), writes[i].recordOffset,
                           "the record reads back other bytes than were written (the records "
                           "after it were written but not checked)");
        }
    }
}

} // namespace morvane::detail
