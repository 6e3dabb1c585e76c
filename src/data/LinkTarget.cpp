/*
 * Follows a path one symlink at a time and returns the first that is no link, a missing file
 * included.
 */
#include "LinkTarget.h"

namespace morvane {

std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) {
            return target;
        }
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            return target;
        }
        // A relative link counts from the directory that holds it, not from the working directory.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return std::nullopt;
}

} // namespace morvane
