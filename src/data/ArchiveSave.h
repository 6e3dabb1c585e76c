// The record save by target archive: records of any 44-byte kind (species, evolutions) saved
// into the archive that holds them, wherever it lies (a lone file, or a file inside an image),
// and one save across several files (a lone species file and its evolution file) that locks
// them in one fixed order and commits them one after the other only once all were checked.
#pragma once

#include "RecordFile.h"
#include "SourceCheck.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvane {

struct SpeciesSource;

// Where the records of one kind lie: the file, its record 0's first byte, how many records the
// archive holds, and what a save confirms under the lock before writing (SourceCheck.h).
struct RecordArchive
{
    std::string path;
    std::int64_t firstRecord = 0; // absolute in the file
    int memberCount = 0;
    SourceCheck confirmed;

    // The record's first byte in the file; a record outside 0 to memberCount - 1, or one that
    // lies beyond the first 2 GB of the file, throws std::out_of_range.
    std::int32_t recordOffset(int record) const;
};

// The species records of an opened source.
RecordArchive speciesArchive(const SpeciesSource& source);

// One record of an archive to write, as saveRecords takes it but by record number.
struct ArchiveWrite
{
    int record = 0;
    RecordSnapshot reference; // the record as loaded
    RecordBytes bytes;        // its new bytes
};

// saveRecords into the archive: the record numbers checked against its member count before the
// file is opened (std::out_of_range), its confirmed bytes checked under the lock.
void saveArchiveRecords(const RecordArchive& archive, std::span<const ArchiveWrite> writes,
                        SaveOptions options, SaveProgress& progress);

// The records of one archive in a save across several.
struct ArchiveSave
{
    RecordArchive archive;
    std::vector<ArchiveWrite> writes;
};

// One record that lies where its archive's own member table puts it (`offset`, absolute in
// `path`), as an archive of one member: the save assumes no layout of the archive. Give the
// file's confirmed bytes with one record of the save and none with the others; they are checked
// once per file either way.
ArchiveSave memberSave(const std::string& path, std::int64_t offset, SourceCheck confirmed,
                       const RecordSnapshot& reference, const RecordBytes& bytes);

struct FilesSaveProgress
{
    // The files whose records were all written and synced, in the order they were committed:
    // they hold the new records whatever the failure after them.
    std::vector<std::string> committed;
};

// One save into several archives, of one file or of several, in two phases.
// First, before anything is written: every file is opened for writing, the files are locked in
// the order of their device and inode (so that two programs saving the same files in opposite
// orders never wait for each other), and every record of every archive is checked as saveRecords
// checks it, with every archive's confirmed bytes. A refusal here writes nothing. (Writes in
// place need no space on the disk; a save that also writes new files makes and syncs them here.)
// Then the commit, file by file in the same order: its records written, one fsync, and the file
// counted in `progress.committed`. A file whose write fails has its records put back, so that it
// holds all its old records; the files committed before it keep their new ones and the message
// names them. Last, every file is read back. Throws RecordSaveError; records that overlap (one
// record twice in one file) throw std::invalid_argument before any file is opened.
void saveArchives(std::span<const ArchiveSave> saves, bool overwriteChange,
                  FilesSaveProgress& progress);

} // namespace morvane
