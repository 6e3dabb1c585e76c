// Writing the output of a command (an export) so that a failure never destroys what was there:
// a regular or absent OUT is written as a temporary file beside it and renamed over it.
#pragma once

#include <string>

namespace morvane::cli {

// Writes `text` to `out`. A symlink is followed to its target, which is what gets replaced; an
// existing regular file keeps its mode. Anything else (/dev/stdout, a pipe) is written
// directly. Throws Refusal saying so when it fails; then OUT is as it was and no temporary
// file is left.
void writeOutputFile(const std::string& out, const std::string& text);

} // namespace morvane::cli
