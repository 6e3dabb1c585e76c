// `patch` and `apply-patch`: a hack shared as a patch against the original image, BPS by our
// own codec or xdelta (VCDIFF) through Debian's xdelta3.
#pragma once

#include "CommandLine.h"

namespace morvane::cli {

// patch ORIGINAL MODIFIED -o PATCH [--format bps|xdelta]
int patchCommand(const CommandLine& line, CliStreams& io);
// apply-patch IMAGE PATCH -o OUT [--format bps|xdelta]
int applyPatchCommand(const CommandLine& line, CliStreams& io);

} // namespace morvane::cli
