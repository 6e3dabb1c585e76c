// Test helpers for the data file: a scratch folder, and personal.narc files with the real
// header layout and record bytes of the test's choosing.
#pragma once

#include "ArchiveLayout.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace morvane::test {

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A record of zeros.
RecordBytes zeroRecord();

// Writes these bytes as the whole file. Throws std::runtime_error when it cannot be written.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
// Writes over the file's bytes without truncating or replacing it (the same inode), as
// `cp other file` does when the two have one length.
void rewriteInPlace(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Writes a personal.narc with the real header layout; records not given are zeros.
// Throws std::runtime_error when the file cannot be written.
void writeNarc(const std::filesystem::path& file, const std::map<int, RecordBytes>& records = {});

// The whole file's bytes, and the 44 bytes of one record (throws when the file is too short).
std::vector<std::uint8_t> readAll(const std::filesystem::path& file);

// The bytes that differ between two files (byte → its new value); a byte that only one of
// them has is listed too, with -1 where `after` has none.
std::map<std::size_t, int> changedBytes(const std::vector<std::uint8_t>& before,
                                        const std::vector<std::uint8_t>& after);
RecordBytes readRecord(const std::filesystem::path& file, int recordNumber);

} // namespace morvane::test
