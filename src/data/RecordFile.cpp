/*
 * Reads and saves species records in a data file and tells a file's identity and whether it can be
 * opened for writing. A save opens the file, takes its lock, compares the records with what the
 * caller expects, confirms the source, writes, syncs if asked, confirms the source again and reads
 * the result back. The checks come before the first write, so that a refusal there leaves the file
 * as it was, and the lock is held until the read-back is done.
 */
#include "RecordFile.h"

#include "DataFile.h"
#include "FileLock.h"
#include "RecordSaveError.h"
#include "RecordSaveSteps.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace morvane::detail {

// Compares every confirmed region byte for byte. A region that can no longer be read in full
// counts as changed, and without regions the answer is true.
bool holdsSource(DataFile& file, const SourceCheck& source)
{
    std::vector<std::uint8_t> now;
    for (const ConfirmedBytes& region : source.regions) {
        now.resize(region.bytes.size());
        if (file.readAt(region.offset, now.data(), now.size()) != now.size() ||
            now != region.bytes) {
            return false;
        }
    }
    return true;
}

} // namespace morvane::detail

namespace morvane {
namespace {

using namespace detail;
using Kind = RecordSaveError::Kind;
constexpr std::size_t kSize = RecordLayout::kRecordSize;

RecordSnapshot snapshotOf(DataFile& file, std::int32_t recordOffset)
{
    RecordSnapshot s;
    s.file = file.identity();
    // A short read is no error here. Whether the record is complete is told by `whole`, worked out
    // from the file's size: 44 bytes at offset 100 need a file of at least 144.
    file.readAt(recordOffset, s.bytes.data(), kSize);
    s.whole = recordOffset + static_cast<std::int64_t>(kSize) <= s.file.size;
    return s;
}

} // namespace

RecordSnapshot readRecord(const std::string& path, std::int32_t recordOffset)
{
    const std::int32_t position = RecordLayout::filePosition(recordOffset, 0);
    DataFile file(path, DataFile::Mode::Read, position);
    RecordSnapshot s = snapshotOf(file, recordOffset);
    file.close();
    return s;
}

namespace {

// The save of one record through an open descriptor, with the file's lock held.
RecordSnapshot saveThrough(DataFile& file, std::int32_t recordOffset,
                           const RecordSnapshot& reference, const RecordBytes& bytes,
                           SaveOptions options, const SourceCheck& source)
{
    runSaveHook(SaveStage::Locked);
    RecordSnapshot now;
    // Nothing has been written yet, so a failed read can be reported as a refused save with the
    // file unchanged.
    try {
        now = snapshotOf(file, recordOffset);
    } catch (const FileAccessError& error) {
        refuseSave(Kind::WriteFailed, file.path(), recordOffset,
                   "before writing, " + error.reason() + "; " + kUnchanged);
    }
    checkBeforeWrite(file.path(), recordOffset, now, reference, options.overwriteChange);
    confirmSource(file, recordOffset, source);
    writeWhole(file, recordOffset, bytes, now.bytes);
    if (options.sync) {
        syncWritten(file, recordOffset);
    }
    runSaveHook(SaveStage::Written);
    // The first confirmation says nothing about the time since then, so the regions are compared
    // once more after the write.
    confirmSourceAfter(file, recordOffset, source, "the record was written");
    RecordSnapshot after;
    try {
        after = snapshotOf(file, recordOffset);
    } catch (const FileAccessError& error) {
        refuseReadBack(file.path(), recordOffset,
                       "the record was written, but reading it back failed: " + error.reason());
    }
    // Compared with the bytes that were asked for. The snapshot returned is the one read from the
    // file, not one put together from the arguments.
    if (after.bytes != bytes) {
        refuseReadBack(file.path(), recordOffset,
                       "the record reads back other bytes than were written");
    }
    return after;
}

} // namespace

RecordSnapshot saveRecord(const std::string& path, std::int32_t recordOffset,
                          const RecordSnapshot& reference, const RecordBytes& bytes,
                          SaveOptions options, const SourceCheck& source)
{
    const auto file = openForSave(path, recordOffset);
    const FileLock lock(path); // from here to the read-back no other save comes between
    requireLocked(*file, lock, recordOffset);
    const RecordSnapshot after =
        saveThrough(*file, recordOffset, reference, bytes, options, source);
    // Closed while the lock is still held; `lock` lets go only when the function ends.
    file->close();
    return after;
}

void saveRecords(const std::string& path, std::span<const RecordWrite> writes, SaveOptions options,
                 SaveProgress& progress, const SourceCheck& source)
{
    // Reset before anything can fail, so a refusal never leaves the progress of an earlier save.
    progress = {};
    // The code below needs at least one record: front(), back() and size() - 1 have no meaning for
    // an empty list.
    if (writes.empty()) {
        return;
    }
    // Looks at the list alone, before the file is opened.
    requireApart(writes);
    const auto file = openForSave(path, writes.front().recordOffset);
    const FileLock lock(path);
    requireLocked(*file, lock, writes.front().recordOffset);
    runSaveHook(SaveStage::Locked);
    // Every record is checked before the first is written, all in one read.
    const RecordArea before = checkRecords(*file, writes, options.overwriteChange, progress);
    // The source belongs to the whole file and not to one record, so the first record's offset
    // stands in for it.
    confirmSource(*file, writes.front().recordOffset, source);
    writeRecords(*file, writes, before, progress);
    progress.failing = writes.size() - 1; // a failed sync is about the last
    if (options.sync) {
        syncWritten(*file, writes.back().recordOffset);
    }
    runSaveHook(SaveStage::Written);
    try {
        confirmSourceAfter(*file, writes.front().recordOffset, source, "the records were written");
    } catch (const RecordSaveError&) {
        progress = {}; // written into a file that is no longer the source: none is told saved
        throw;
    }
    // Comes after the source is confirmed, so `progress` has already been cleared if that failed.
    readBackRecords(*file, writes, progress);
    file->close();
}

FileIdentity fileIdentity(const std::string& path)
{
    DataFile file(path, DataFile::Mode::Read, 0);
    const FileIdentity id = file.identity();
    file.close();
    return id;
}

std::optional<FileIdentity> identityIfReadable(const std::string& path)
{
    // Only access errors become an empty result; other exceptions pass through.
    try {
        return fileIdentity(path);
    } catch (const FileAccessError&) {
        return std::nullopt;
    }
}

void syncFile(const std::string& path)
{
    // Opened for reading, since no bytes are written here.
    DataFile file(path, DataFile::Mode::Read, 0);
    file.sync();
    file.close();
}

std::optional<std::string> whyNotWritable(const std::string& path)
{
    {
        // This probe stands outside the try block, so its error reaches the caller as an
        // exception, while a failure to open for update below becomes the returned reason. The
        // inner scope ends the first probe before the second begins.
        DataFile probe(path, DataFile::Mode::Read, 0); // a missing or odd file throws here
    }
    try {
        DataFile probe(path, DataFile::Mode::Update, 0);
    } catch (const FileAccessError& error) {
        return error.reason();
    }
    // Says only that the file could be opened for update just now; a later save can still fail.
    return std::nullopt;
}

} // namespace morvane
