// The two ways replaceFile works (FileReplacement.h), and what they share: the refusals, the
// checks under the lock, and the source read again afterwards. Internal to the data layer.
#pragma once

#include "DataFile.h"
#include "FileLock.h"
#include "FileReplacement.h"

#include <optional>
#include <string>

namespace morvane::detail {

using ReplaceKind = FileReplaceError::Kind;

[[noreturn]] void failReplace(ReplaceKind kind, const std::string& path, const std::string& why);
std::string systemText(int error);

// The file opened for writing and its lock had, or a refusal.
struct LockedFile
{
    std::optional<DataFile> file;
    std::optional<FileLock> lock;
    FileIdentity identity;
};
// Opens the path for writing, takes its lock and checks that both name the file `source` was
// resolved from, of the same length.
void lockForReplace(LockedFile& locked, const std::string& path, const SpeciesSource& source);
// Refuses unless the bytes read are the ones the new file was made from.
void requireOldBytes(const std::string& path, std::span<const std::uint8_t> now,
                     std::span<const std::uint8_t> expected, const std::string& which);
// After the replacement, with the lock still held.
void rereadSource(SpeciesSource& source);

ReplacedFile growInImage(SpeciesSource& source, const FileToReplace& file,
                         std::span<const std::uint8_t> newBytes);
ReplacedFile replaceArchive(SpeciesSource& source, const FileToReplace& file,
                            std::span<const std::uint8_t> newBytes);

} // namespace morvane::detail
