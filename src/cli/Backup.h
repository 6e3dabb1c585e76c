// The copy a writing command keeps of FILE before it changes it (--backup).
#pragma once

#include <optional>
#include <string>

namespace morvane::cli {

// Copies `file` to FILE.bak beside it before the first write. An existing FILE.bak holding the
// same bytes is kept as it is; a different one (or anything but a regular file) is refused with
// Refusal, never overwritten. The copy is written as a temporary file beside it, put on the
// disk, and only then linked into place under a name that must still be free, so that a failure
// leaves neither a half copy nor a replaced FILE.bak. Memory stays bounded for any file size.
// Returns the copy's path when this call made it (nothing when an existing one was kept).
std::optional<std::string> backUp(const std::string& file);

} // namespace morvane::cli
