/*
 * Starts the command-line tool as a child process, with its three standard streams tied to files,
 * waits for it and gathers its exit status and output. Files rather than pipes mean that a child
 * with much to print cannot block while the parent only waits. The working folder is changed for
 * the whole process during the start, so two runs must not overlap in threads.
 */
#include "RunCli.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>

extern char** environ;

namespace morvane::test {
std::string textOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CliRun runCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
              const std::string& input, const std::filesystem::path& stdoutTo)
{
    const auto inFile = workDir / ".cli-stdin";
    const auto outFile = stdoutTo.empty() ? workDir / ".cli-stdout" : stdoutTo;
    const auto errFile = workDir / ".cli-stderr";
    // The temporary stream is closed at the end of this statement, so the input is complete before
    // the child opens it.
    std::ofstream(inFile, std::ios::binary) << input;

    std::vector<std::string> argStore = {MORVANE_CLI_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    // These pointers lead into argStore's strings, so argStore must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : argStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The tool resolves relative paths against its working folder.
    const auto previous = std::filesystem::current_path();
    // The child opens the stream files after this change, so workDir must be absolute: a relative
    // one would be applied twice.
    std::filesystem::current_path(workDir);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawn returns its error number, while waitpid below sets errno.
        throw std::system_error(spawned, std::generic_category(), "cannot start morvane-cli");
    }
    int wait = 0;
    if (waitpid(pid, &wait, 0) != pid) {
        throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    CliRun run;
    // A child ended by a signal gives -1, which no exit status can be.
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    run.err = textOf(errFile);
    std::filesystem::remove(inFile);
    std::filesystem::remove(errFile);
    if (stdoutTo.empty()) {
        run.out = textOf(outFile);
        std::filesystem::remove(outFile);
    }
    return run;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // A final line end adds no empty line, but an empty line in the middle is kept.
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace morvane::test
