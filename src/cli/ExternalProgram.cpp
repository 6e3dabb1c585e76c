/*
 * Finds a program on the PATH, starts it with posix_spawn and collects its result. runProgram
 * reads standard output through a pipe while the program runs, but sends standard error to a
 * temporary file that is read only after the program has ended. The order matters: spawn, close
 * the parent's writing end, drain the pipe, wait, then read the errors. Descriptor objects own the
 * open ends, so an exception on the way closes them too.
 */
#include "ExternalProgram.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace morvane::cli {
namespace {

constexpr std::size_t kErrorsKept = 4096;

// A descriptor closed on every way out.
class Descriptor
{
public:
    // -1 stands for no descriptor, which reset() and the destructor leave alone. Copying is
    // deleted because two owners would close one number twice, and the second close could hit a
    // descriptor opened since.
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    int m_fd;
};

// Returns the last kErrorsKept bytes of the file. It rewinds first because the child's descriptor
// shares its file offset with this one, which therefore stands where the child stopped writing.
std::string readAll(int fd)
{
    std::string text;
    std::array<char, 4096> piece{};
    ::lseek(fd, 0, SEEK_SET);
    while (true) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(piece.data(), static_cast<std::size_t>(got));
        // Trims only past 8192 bytes, so a long text is not shifted at each read. Three full
        // pieces make 12288 bytes, which are cut to the last 4096.
        if (text.size() > 2 * kErrorsKept) {
            text.erase(0, text.size() - kErrorsKept);
        }
    }
    return text.size() > kErrorsKept ? text.substr(text.size() - kErrorsKept) : text;
}

int waitFor(pid_t pid)
{
    int wait = 0;
    // A signal handled by this process can interrupt the wait, so EINTR waits again; giving up
    // there would leave the child unreaped.
    while (::waitpid(pid, &wait, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        }
    }
    return WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
}

} // namespace

std::optional<std::string> findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    // With "/usr/bin:/bin" (13 characters) start goes 0, 9, 14 and the loop ends. An unset PATH
    // gives one empty folder, which is skipped. start moves on before the continue, or a skipped
    // folder would repeat forever.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder.front() != '/') {
            continue; // the current folder is never searched
        }
        const std::string candidate = folder + "/" + name;
        struct stat info
        {};
        // The regular file test is needed because X_OK also succeeds on a folder that may be
        // entered.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string fileOperand(const std::string& path)
{
    // "-a.bin" becomes "./-a.bin", the same file; a lone "-" becomes "./-".
    return !path.empty() && path.front() == '-' ? "./" + path : path;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& withoutVariables,
                      const std::function<bool(std::span<const std::uint8_t>)>& output)
{
    std::vector<std::string> argStore = {program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    // These pointers lead into argStore's strings, so argStore must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& a : argStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        for (const std::string& name : withoutVariables) {
            // The "=" is part of the comparison, so dropping "AB" leaves "ABC=1" in place.
            dropped = dropped || entry.starts_with(name + "=");
        }
        if (!dropped) {
            envp.push_back(*e);
        }
    }
    envp.push_back(nullptr);

    // A file takes any amount of error output without blocking the program; a second pipe could
    // fill up while only the first is being read.
    std::FILE* errorFile = std::tmpfile();
    if (errorFile == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot start " + program);
    }
    // The duplicate keeps the file open after fclose. tmpfile has already arranged its removal, so
    // it is gone once the last descriptor closes.
    const Descriptor errors(::dup(::fileno(errorFile)));
    std::fclose(errorFile);
    std::array<int, 2> pipeEnds{-1, -1};
    // O_CLOEXEC keeps the pipe's original ends out of the program; the dup2 action below gives it
    // a copy as descriptor 1 without that flag.
    if (output && ::pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start " + program);
    }
    Descriptor reading(pipeEnds[0]);
    Descriptor writing(pipeEnds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, writing.get(), 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, errors.get(), 2);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        throw std::system_error(spawned, std::generic_category(), "cannot start " + program);
    }
    // The parent's copy of the writing end must go before the loop, or read would never report the
    // end of the output.
    writing.reset();
    if (output) {
        std::array<std::uint8_t, 65536> piece{};
        while (true) {
            const ssize_t got = ::read(reading.get(), piece.data(), piece.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            if (!output(
                    std::span<const std::uint8_t>(piece).first(static_cast<std::size_t>(got)))) {
                ::kill(pid, SIGTERM);
                break;
            }
        }
    }
    ProgramRun run;
    // Waiting comes first so that the error text is complete when it is read. It also reaps a
    // program stopped early, whose status is -1 if SIGTERM ended it.
    run.status = waitFor(pid);
    run.errors = readAll(errors.get());
    return run;
}

} // namespace morvane::cli
