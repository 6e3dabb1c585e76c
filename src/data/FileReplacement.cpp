/*
 * Chooses between the two ways of replacing a file by the source's kind, and holds the checks that
 * surround them. lockForReplace establishes that the path, the lock and the source all mean one
 * unchanged file; requireOldBytes compares contents; rereadSource brings the source up to date
 * once the new file is in place. Failures leave as FileReplaceError, whose kind separates a
 * refusal before writing from a problem after it.
 */
#include "FileReplacement.h"

#include "FileReplacementSteps.h"

#include <algorithm>
#include <system_error>

namespace morvane {
namespace detail {

void failReplace(ReplaceKind kind, const std::string& path, const std::string& why)
{
    throw FileReplaceError(kind, path, why);
}

std::string systemText(int error)
{
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

void lockForReplace(LockedFile& locked, const std::string& path, const SpeciesSource& source)
{
    // Does not return, so each check below may rely on those before it.
    const auto refuse = [&path](const std::string& why) {
        failReplace(ReplaceKind::Refused, path, why + "; nothing was written");
    };
    try {
        // The lock opens the path itself, so a rename between these two lines can leave two
        // different files; holds() tells them apart.
        locked.file.emplace(path, DataFile::Mode::Update, 0);
        locked.lock.emplace(path);
        locked.identity = locked.file->identity();
    } catch (const FileAccessError& error) {
        refuse(error.reason());
    }
    if (!locked.lock->holds(locked.identity)) {
        refuse("the file was replaced by another while this waited for its lock");
    }
    if (!source.file) {
        refuse("the file was never read, so it cannot be told the same");
    }
    const FileIdentity& known = *source.file;
    if (known.device != locked.identity.device || known.inode != locked.identity.inode) {
        refuse("the file was replaced by another since it was opened; open it again");
    }
    if (known.size != locked.identity.size) {
        refuse("the file is " + std::to_string(locked.identity.size) + " bytes long now, " +
               std::to_string(known.size) +
               " when it was opened (changed by another program); open it again");
    }
    // Device, inode and length survive a rewrite in place, so the contents have to be checked too.
    bool holds = false;
    try {
        holds = holdsSource(*locked.file, source.confirmed);
    } catch (const FileAccessError& error) {
        refuse("before writing, " + error.reason());
    }
    if (!holds) {
        refuse(source.confirmed.changed + " (it was rewritten in place since it was opened)");
    }
}

void requireOldBytes(const std::string& path, std::span<const std::uint8_t> now,
                     std::span<const std::uint8_t> expected, const std::string& which)
{
    // With both ends given, a length mismatch also counts as a difference.
    if (!std::equal(now.begin(), now.end(), expected.begin(), expected.end())) {
        failReplace(ReplaceKind::Refused, path,
                    which + " is no longer what was read (another program changed it); nothing "
                            "was written, open it again");
    }
}

void rereadSource(SpeciesSource& source)
{
    const Game* const one = source.game();
    const auto fail = [&source](const std::string& why) {
        failReplace(ReplaceKind::NotReread, source.path,
                    "the new file is in place, but " + why + "; open the file again");
    };
    try {
        const SourceResolution again =
            resolveSource(source.path, one != nullptr ? std::optional(one->id) : std::nullopt);
        if (!again.source || again.source->kind != source.kind ||
            again.source->memberCount != source.memberCount) {
            fail("it no longer reads as the species data it was (" + again.reason + ")");
        }
        // Carried over by hand, since the assignment overwrites the whole source with the fresh
        // resolution.
        std::vector<GameId> candidates = source.candidates;
        source = *again.source;
        source.candidates = std::move(candidates);
    } catch (const FileAccessError& error) {
        // fail() inside the try throws a type this handler also catches; passing it on keeps its
        // message from being wrapped a second time.
        if (dynamic_cast<const FileReplaceError*>(&error) != nullptr) {
            throw;
        }
        fail("reading it again failed: " + error.reason());
    }
}

} // namespace detail

ReplacedFile replaceFile(SpeciesSource& source, const FileToReplace& file,
                         std::span<const std::uint8_t> newBytes)
{
    if (source.kind == SourceKind::CartridgeImage) {
        return detail::growInImage(source, file, newBytes);
    }
    return detail::replaceArchive(source, file, newBytes);
}

} // namespace morvane
