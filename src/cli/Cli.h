// morvane-cli: the species editor driven from the command line. It loads and saves through the
// same editor model as the window, so it shows and writes exactly what the window would.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace morvane::cli {

struct Command;

// The commands, as --help lists them.
const std::vector<Command>& commands();

// Runs one command (`args` without the program name). Returns the exit status: 0 success,
// 1 a failure (one line on `err`), 2 a usage error.
int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

} // namespace morvane::cli
