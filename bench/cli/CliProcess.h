// morvane-cli run as a whole process for the command-line benchmarks: the tool's path, a
// scratch folder with a sample archive.
#pragma once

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
