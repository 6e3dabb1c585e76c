// Running a helper program (xdelta3) the safe way: found in the PATH's absolute folders, started
// with an argument vector (never through a shell), its standard input empty and its standard
// error kept for the message when it fails.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane::cli {

// The program's full path in the first absolute folder of $PATH that has it as an executable
// regular file; nullopt when none does (an empty or relative entry is not looked in).
std::optional<std::string> findOnPath(const std::string& name);

// An operand that names a file, so that a name beginning with "-" is not taken for an option.
std::string fileOperand(const std::string& path);

struct ProgramRun
{
    int status = -1;    // the exit status; -1 when a signal ended it
    std::string errors; // what it wrote on standard error (the last 4 KB)
};

// Runs `program` with `args` (without argv[0]), with the environment less `withoutVariables`.
// Its standard output is handed to `output` piece by piece (thrown away without one); when
// `output` returns false the program is stopped. Throws std::runtime_error when it cannot start.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& withoutVariables,
                      const std::function<bool(std::span<const std::uint8_t>)>& output = {});

} // namespace morvane::cli
