/*
 * Saves fixed-size records into one archive or into several files at once. Record numbers become
 * file offsets first, so a bad number stops the save before any file is opened. A save across
 * files then groups its archives by the file they really lie in, locks and checks every group, and
 * only afterwards writes and syncs them one by one. Each group carries its descriptor, lock and
 * old bytes through these steps, so a failed write can be undone within its file, while files
 * already committed stay new and are named in the error.
 */
#include "ArchiveSave.h"

#include "RecordSaveSteps.h"
#include "SpeciesSource.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace morvane {
namespace {

using namespace detail;
using Kind = RecordSaveError::Kind;

std::vector<RecordWrite> recordWrites(const RecordArchive& archive,
                                      std::span<const ArchiveWrite> writes)
{
    std::vector<RecordWrite> out;
    out.reserve(writes.size());
    for (const ArchiveWrite& w : writes) {
        // recordOffset throws for a bad number, so the caller gets either offsets for all the
        // writes or none.
        out.push_back({archive.recordOffset(w.record), w.reference, w.bytes});
    }
    return out;
}

// One file of a save across several: all the records written into it, from any of its archives.
struct FileSave
{
    std::string path;
    std::unique_ptr<DataFile> file;
    FileIdentity identity;
    std::vector<RecordWrite> writes;
    // Points into the caller's saves, which must outlive this object.
    std::vector<const SourceCheck*> checks;
    // Null until the locking phase; then held until the whole save ends, read-back included.
    std::unique_ptr<FileLock> lock;
    // The old bytes from checkRecords, which putBack needs to undo a failed commit.
    RecordArea before;

    // Requires at least one write; openFiles skips archives without any.
    std::int32_t firstOffset() const { return writes.front().recordOffset; }
};

std::string committedText(const FilesSaveProgress& progress)
{
    if (progress.committed.empty()) {
        return "no other file was written";
    }
    std::string names;
    for (std::size_t i = 0; i < progress.committed.size(); ++i) {
        if (i > 0) {
            // With three names, i = 1 adds ", " and i = 2 adds " and ", giving "a, b and c".
            names += i + 1 == progress.committed.size() ? " and " : ", ";
        }
        names += progress.committed[i];
    }
    return "the records of " + names + (progress.committed.size() == 1 ? " were" : " were all") +
           " saved before it";
}

// Keeps the path and position of the failure but takes kind and cause from the caller, which may
// have changed both after trying to put records back.
[[noreturn]] void rethrowNamingCommitted(const RecordSaveError& error, Kind kind,
                                         const std::string& cause,
                                         const FilesSaveProgress& progress)
{
    throw RecordSaveError(kind, error.path(), error.position(), "cannot save the records",
                          cause + "; " + committedText(progress));
}

// The files opened and grouped: two archives of one file (the species and evolution files of one
// image, or two paths of one file) share its descriptor, its lock and its one fsync.
std::vector<FileSave> openFiles(std::span<const ArchiveSave> saves)
{
    std::vector<FileSave> files;
    for (const ArchiveSave& save : saves) {
        // The code below takes writes.front(), which an empty list does not have.
        if (save.writes.empty()) {
            continue;
        }
        std::vector<RecordWrite> writes = recordWrites(save.archive, save.writes);
        auto file = openForSave(save.archive.path, writes.front().recordOffset);
        FileIdentity identity;
        try {
            identity = file->identity();
        } catch (const FileAccessError& error) {
            refuseSave(Kind::WriteFailed, save.archive.path, writes.front().recordOffset,
                       "before writing, " + error.reason() + "; " + kUnchanged);
        }
        // Device and inode decide, not the path, so two different paths to one file still meet in
        // one group.
        const auto same = std::find_if(files.begin(), files.end(), [&](const FileSave& f) {
            return f.identity.device == identity.device && f.identity.inode == identity.inode;
        });
        if (same != files.end()) {
            // The group keeps its first path and descriptor; the one just opened is closed at the
            // end of this pass, before any lock is taken.
            same->writes.insert(same->writes.end(), writes.begin(), writes.end());
            same->checks.push_back(&save.archive.confirmed);
            continue;
        }
        files.push_back({save.archive.path,
                         std::move(file),
                         identity,
                         std::move(writes),
                         {&save.archive.confirmed},
                         nullptr,
                         {}});
    }
    // Each archive was checked alone before; only the merged list can show two archives writing
    // the same bytes of one file.
    for (const FileSave& f : files) {
        requireApart(f.writes);
    }
    // Sorted after grouping, so the order does not depend on the caller: inodes 9 and 4 on one
    // device are locked and committed as 4, then 9.
    std::sort(files.begin(), files.end(), [](const FileSave& a, const FileSave& b) {
        return std::tie(a.identity.device, a.identity.inode) <
               std::tie(b.identity.device, b.identity.inode);
    });
    return files;
}

// Writes and syncs one file's records; a failed write puts back those written before it.
void commit(FileSave& f, const FilesSaveProgress& progress)
{
    SaveProgress written;
    try {
        writeRecords(*f.file, f.writes, f.before, written);
        syncWritten(*f.file, f.writes.back().recordOffset);
    } catch (const RecordSaveError& error) {
        // Nothing is put back when no record was written, or when the failure was in flushing and
        // not in writing.
        if (error.kind() == Kind::NotFlushed || written.saved == 0) {
            rethrowNamingCommitted(error, error.kind(), error.cause(), progress);
        }
        const std::string count = std::to_string(written.saved);
        // Only the first written.saved records are restored: if the third of five writes fails
        // with the count at 2, two go back.
        if (putBack(*f.file, f.writes, f.before, written.saved)) {
            rethrowNamingCommitted(error, error.kind(),
                                   error.cause() + "; the " + count +
                                       " records written into this file before it were put "
                                       "back: it holds all its old records",
                                   progress);
        }
        // The kind becomes Damaged whatever the first error was, because the file now mixes old
        // and new records.
        rethrowNamingCommitted(error, Kind::Damaged,
                               error.cause() + "; putting back the " + count +
                                   " records written into this file before it failed too: some "
                                   "of its records are new, the rest old",
                               progress);
    }
}

} // namespace

std::int32_t RecordArchive::recordOffset(int record) const
{
    if (record < 0 || record >= memberCount) {
        throw std::out_of_range("record " + std::to_string(record) + " is outside 0-" +
                                std::to_string(memberCount - 1));
    }
    // Computed in 64 bits so that the range check sees the true value. With firstRecord 1000,
    // record 3 starts at 1000 + 44 * 3 = 1132.
    const std::int64_t at = firstRecord + std::int64_t{RecordLayout::kRecordSize} * record;
    // The record's end must fit as well as its start, so the last start accepted is 2147483647 -
    // 44 = 2147483603.
    if (at < 0 || at + RecordLayout::kRecordSize > std::numeric_limits<std::int32_t>::max()) {
        throw std::out_of_range("record " + std::to_string(record) +
                                " lies beyond the first 2 GB of the file");
    }
    return static_cast<std::int32_t>(at);
}

RecordArchive speciesArchive(const SpeciesSource& source)
{
    return {source.path, source.firstRecord, source.memberCount, source.confirmed};
}

ArchiveSave memberSave(const std::string& path, std::int64_t offset, SourceCheck confirmed,
                       const RecordSnapshot& reference, const RecordBytes& bytes)
{
    // Record 0 of a one-member archive lies at firstRecord itself, so recordOffset gives back
    // exactly the offset passed in.
    return {RecordArchive{path, offset, 1, std::move(confirmed)}, {{0, reference, bytes}}};
}

void saveArchiveRecords(const RecordArchive& archive, std::span<const ArchiveWrite> writes,
                        SaveOptions options, SaveProgress& progress)
{
    const std::vector<RecordWrite> records = recordWrites(archive, writes);
    saveRecords(archive.path, records, options, progress, archive.confirmed);
}

void saveArchives(std::span<const ArchiveSave> saves, bool overwriteChange,
                  FilesSaveProgress& progress)
{
    // Clears what an earlier save may have left, since committedText would name those files too.
    progress = {};
    for (const ArchiveSave& save : saves) {
        // Also converts every record number, so one out of range throws here, before openFiles
        // runs.
        requireApart(recordWrites(save.archive, save.writes));
    }
    std::vector<FileSave> files = openFiles(saves);
    // Without any writes neither a lock is taken nor a hook run.
    if (files.empty()) {
        return;
    }
    // Phase one: every lock in one order, every file checked; nothing is written yet.
    for (FileSave& f : files) {
        // The lock is taken by path, but the file was opened earlier, so requireLocked is given
        // both.
        f.lock = std::make_unique<FileLock>(f.path);
        requireLocked(*f.file, *f.lock, f.firstOffset());
    }
    runSaveHook(SaveStage::Locked);
    // A separate loop, so that checking begins only once every file is locked, and a refusal for
    // the last file still finds the first one unwritten.
    for (FileSave& f : files) {
        SaveProgress checked;
        f.before = checkRecords(*f.file, f.writes, overwriteChange, checked);
        // A group merged from several archives has one check for each of them.
        for (const SourceCheck* check : f.checks) {
            confirmSource(*f.file, f.firstOffset(), *check);
        }
    }
    // Phase two: the commit, one file after the other, each synced once.
    for (FileSave& f : files) {
        commit(f, progress);
        // Reached only when commit returned, so a file whose write or sync failed is not listed.
        progress.committed.push_back(f.path);
    }
    runSaveHook(SaveStage::Written);
    for (FileSave& f : files) {
        try {
            for (const SourceCheck* check : f.checks) {
                confirmSourceAfter(*f.file, f.firstOffset(), *check, "the records were written");
            }
            SaveProgress readBack;
            readBackRecords(*f.file, f.writes, readBack);
        } catch (const RecordSaveError& error) {
            // By now every file is committed, so nothing is put back; the message says so and the
            // kind is kept.
            throw RecordSaveError(error.kind(), error.path(), error.position(),
                                  "cannot save the records",
                                  error.cause() + "; every file of the save was written");
        }
        f.file->close();
    }
}

} // namespace morvane
