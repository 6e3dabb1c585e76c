// Whole-record access to the data file: a record read in one access together with the identity
// of the file it came from, and the save that writes all of a record or none of it, only into
// that file, never past its end.
#pragma once

#include "ArchiveLayout.h"
#include "FileIdentity.h"
#include "SourceCheck.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace morvane {

// A record as one read saw it: the reference a later save compares the file with.
struct RecordSnapshot
{
    RecordBytes bytes{}; // what lies past the end of the file reads as 0
    bool whole = false;  // all of the record lies inside the file
    FileIdentity file;

    bool operator==(const RecordSnapshot&) const = default;
};

// `recordOffset` is 0-based. Throws FileAccessError as every read does.
RecordSnapshot readRecord(const std::string& path, std::int32_t recordOffset);

struct SaveOptions
{
    bool overwriteChange = false; // write even though another program changed the record
    bool sync = true;             // fsync after the write (off when a command syncs once)
};

// Holds the file's lock (FileLock) and, before writing, compares the file with `reference`:
// the same file (device and inode), the same length, the record wholly inside it, and the
// record's bytes unchanged (unless options.overwriteChange), and the file still holding the
// source's confirmed bytes (`source`: the game code, allocation entry and archive header it was
// resolved with). Then writes `bytes` in one pwrite and reads them and the confirmed bytes back.
// Throws RecordSaveError saying what happened; a write that fails part-way puts the old bytes
// back. Returns the new reference.
RecordSnapshot saveRecord(const std::string& path, std::int32_t recordOffset,
                          const RecordSnapshot& reference, const RecordBytes& bytes,
                          SaveOptions options = {}, const SourceCheck& source = {});

struct RecordWrite
{
    std::int32_t recordOffset;
    RecordSnapshot reference;
    RecordBytes bytes;
};

// The save of several records through one descriptor and one hold of the lock: every record is
// compared as saveRecord compares it, and the source's confirmed bytes too, before the first is
// written (a refusal writes nothing), then each is written in one pwrite, then all are read back.
// Throws RecordSaveError at the first failure, and `progress` says where it came. Writes whose
// records overlap (one record twice) throw std::invalid_argument before the file is opened.
struct SaveProgress
{
    std::size_t saved = 0;   // the records written (for a failed read-back, checked) before it
    std::size_t failing = 0; // the record the failure is about
};
void saveRecords(const std::string& path, std::span<const RecordWrite> writes, SaveOptions options,
                 SaveProgress& progress, const SourceCheck& source = {});

// What the path names now (symlinks followed). Throws FileAccessError as every read does.
FileIdentity fileIdentity(const std::string& path);
// The same, or nothing where the path cannot be read now (for a caller that has a fallback).
std::optional<FileIdentity> identityIfReadable(const std::string& path);

// fsync of the file, for a command that saved several records without it.
void syncFile(const std::string& path);

// Why the file cannot be opened for writing ("cannot open for writing: Permission denied"),
// nothing when it can. Throws FileAccessError when it cannot be read either.
std::optional<std::string> whyNotWritable(const std::string& path);

} // namespace morvane
