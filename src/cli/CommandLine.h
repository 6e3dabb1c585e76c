// The command line of morvane-cli: the command word, its operands and its options, which may
// stand anywhere after the command word.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morvane::cli {

struct CommandLine
{
    std::string command;
    std::vector<std::string> operands;
    bool json = false;                 // --json
    std::optional<std::string> format; // --format json|csv
    std::optional<std::string> output; // -o OUT, --output OUT
    bool force = false;                // --force
    bool help = false;                 // -h, --help
};

// Throws UsageError for an unknown option, an option without its value, or an option the
// command does not take. An empty argument list is a usage error too.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The usage text printed by --help and after a usage error.
const char* usageText();

} // namespace morvane::cli
