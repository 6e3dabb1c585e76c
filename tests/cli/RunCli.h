// Runs the real morvane-cli executable and captures what it prints.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morvane::test {

struct CliRun
{
    int status = -1; // the exit status
    std::string out;
    std::string err;
};

// Runs morvane-cli with these arguments in `workDir`, feeding `input` on its standard input.
// With `stdoutTo`, standard output goes to that file instead of being captured.
CliRun runCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
              const std::string& input = {}, const std::filesystem::path& stdoutTo = {});

// A whole file as text (empty when it cannot be read).
std::string textOf(const std::filesystem::path& file);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// Whether `part` occurs in `text`.
inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace morvane::test
