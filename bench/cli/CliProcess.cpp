/*
 * Starts the command-line program as child processes and measures their wall time for benchmarks.
 * In each iteration sideBySide() has timed() run both commands, and timed() relies on run() to
 * spawn the child, wait for it and return its exit status. Input and output files can live in
 * workspace(), a temporary directory holding a sample archive, which is made on first use and
 * removed at normal process exit.
 */
#include "CliProcess.h"

#include "SampleArchive.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvane::bench {

namespace fs = std::filesystem;

std::string cliPath()
{
    // A variable that is set but empty counts as unset, so the built-in path is used.
    const char* other = std::getenv("MORVANE_CLI");
    return other != nullptr && *other != '\0' ? other : MORVANE_CLI_PATH;
}

// args must start with the program's path, as posix_spawn does not search PATH. Exit statuses are
// 0 to 255, so -1 can stand for a failed start, a failed wait or a child ended by a signal.
int run(const std::vector<std::string>& args, const std::string& output, const std::string& errors)
{
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Without a file for errors the child inherits this process's stderr.
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing here makes a late write error visible; the destructor would swallow it.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

Workspace::Workspace()
    : m_dir((fs::temp_directory_path() / ("morvane-bench-cli-" + std::to_string(::getpid())))
                .string())
{
    // The directory must exist first, because opening a stream does not create it.
    fs::create_directories(m_dir);
    writeFile(archive(), cli::sampleArchive());
}

Workspace::~Workspace()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

std::string Workspace::archive() const
{
    return (fs::path(m_dir) / "personal.narc").string();
}

std::string Workspace::output(const char* name) const
{
    return (fs::path(m_dir) / name).string();
}

const Workspace& workspace()
{
    static const Workspace w;
    return w;
}

double timed(const std::vector<std::string>& args, int wanted)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = run(args, "/dev/null");
    const auto end = std::chrono::steady_clock::now();
    // A negative time marks an unexpected status, which sideBySide() tests for.
    return status == wanted ? std::chrono::duration<double>(end - start).count() : -1;
}

void sideBySide(benchmark::State& state, const std::vector<std::string>& first, int firstStatus,
                const std::vector<std::string>& second, int secondStatus, const char* firstName,
                const char* secondName, const std::function<bool()>& untimed)
{
    double a = 0;
    double b = 0;
    for (auto _ : state) {
        if (untimed) {
            state.PauseTiming();
            const bool ready = untimed();
            state.ResumeTiming();
            if (!ready) {
                state.SkipWithError("morvane-cli did not exit as expected");
                return;
            }
        }
        const double x = timed(first, firstStatus);
        const double y = timed(second, secondStatus);
        if (x < 0 || y < 0) {
            state.SkipWithError("morvane-cli did not exit as expected");
            return;
        }
        a += x;
        b += y;
    }
    // Sums are in seconds, counters in mean milliseconds: 0.5 s over 100 iterations gives 5.
    const auto n = static_cast<double>(state.iterations());
    state.counters[firstName] = a / n * 1e3;
    state.counters[secondName] = b / n * 1e3;
}

} // namespace morvane::bench
