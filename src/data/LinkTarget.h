// The file a path names once its symlinks are followed (it need not exist): what a file written
// anew and renamed into place replaces, so that a link stays a link.
#pragma once

#include <filesystem>
#include <optional>

namespace morvane {

// Nothing when the links loop or nest more than 40 deep.
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path);

} // namespace morvane
