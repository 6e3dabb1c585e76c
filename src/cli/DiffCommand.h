// `morvane-cli diff A B`: what two files of the same species lists hold differently, field by
// field, as text, JSON or CSV. Its exit status is diff(1)'s: 0 equal, 1 different, 2 trouble.
#pragma once

#include "CommandLine.h"

namespace morvane::cli {

int diffCommand(const CommandLine& line, CliStreams& io);

} // namespace morvane::cli
