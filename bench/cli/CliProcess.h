// morvane-cli run as a whole process for the command-line benchmarks: the tool's path, a
// scratch folder with a sample archive.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace morvane::bench {

// MORVANE_CLI, when set, names another build of the tool to measure (an older one, say).
std::string cliPath();

// Runs the program with its standard output in `output` (and its standard error in `errors`,
// when given); returns its exit status.
int run(const std::vector<std::string>& args, const std::string& output,
        const std::string& errors = {});

std::string contents(const std::string& file);
// Writes these bytes as the whole file. Throws std::runtime_error when it cannot be written.
void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Seconds the process took, or a negative number when its exit status was not `wanted`.
double timed(const std::vector<std::string>& args, int wanted = 0);

// Both commands once per iteration, in turns; the counters hold each one's mean in
// milliseconds. A command that exits otherwise than wanted ends the benchmark with an error.
// `untimed`, when given, runs before each iteration with the timing paused (to put the files
// back as the commands expect them); false from it ends the benchmark with an error too.
void sideBySide(benchmark::State& state, const std::vector<std::string>& first, int firstStatus,
                const std::vector<std::string>& second, int secondStatus, const char* firstName,
                const char* secondName, const std::function<bool()>& untimed = {});

// A scratch folder holding personal.narc, the sample archive; removed at exit.
class Workspace
{
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    std::string archive() const;
    std::string output(const char* name) const;

private:
    std::string m_dir;
};

const Workspace& workspace();

} // namespace morvane::bench
