#include "CommandLine.h"

#include "CliErrors.h"

#include <map>
#include <set>

namespace morvane::cli {
namespace {

// The options each command takes (help is taken by all).
const std::map<std::string, std::set<std::string>>& commandOptions()
{
    static const std::map<std::string, std::set<std::string>> options = {
        {"list", {}},
        {"show", {"--json", "--force"}},
        {"export", {"--format", "--output", "--force"}},
        {"set", {"--force"}},
        {"import", {"--force"}},
        {"check", {}},
        {"make-sample", {}},
        {"help", {}},
    };
    return options;
}

} // namespace

const char* usageText()
{
    return "usage: morvane-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
           "  list                                   the 498 entries of the species list\n"
           "  show FILE SPECIES [--json] [--force]   what the editor shows for a species\n"
           "  export FILE [--format json|csv] [-o OUT] [--force]\n"
           "                                         every entry, in list order\n"
           "  set FILE SPECIES [FIELD=VALUE...] [--force]\n"
           "                                         enter values as typing would, then save\n"
           "  import FILE IN [--force]               apply an export (JSON or CSV) to FILE\n"
           "  check FILE                             exit 0 when FILE has the expected layout\n"
           "  make-sample FILE                       write a sample personal.narc\n"
           "SPECIES is a list position (0-497) or a name; FIELD is a key of the export\n"
           "(hp, type1, ev.spAttack, item2, gender, color, tm05, hm03, ...).\n"
           "--force reads or writes a file whose layout is not the expected one.\n"
           "Exit status: 0 success, 1 failure, 2 usage error.\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    if (args.empty()) {
        throw UsageError("no command given");
    }
    CommandLine line;
    line.command = args.front();
    if (line.command == "-h" || line.command == "--help") {
        line.command = "help";
    }
    const auto known = commandOptions().find(line.command);
    if (known == commandOptions().end()) {
        throw UsageError("unknown command \"" + line.command + "\"");
    }
    const std::set<std::string>& allowed = known->second;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> attached;
        if (const auto equals = arg.find('=');
            arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        if (arg == "-o") {
            arg = "--output";
        }
        if (arg == "-h" || arg == "--help") {
            line.help = true;
            continue;
        }
        const bool takesValue = arg == "--format" || arg == "--output";
        if (arg != "--json" && arg != "--force" && !takesValue) {
            throw UsageError("unknown option \"" + args[i] + "\"");
        }
        if (allowed.count(arg) == 0) {
            throw UsageError("\"" + line.command + "\" takes no option " + arg);
        }
        if (!takesValue) {
            if (attached) {
                throw UsageError(arg + " takes no value");
            }
            (arg == "--json" ? line.json : line.force) = true;
            continue;
        }
        if (!attached) {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " needs a value");
            }
            attached = args[++i];
        }
        (arg == "--format" ? line.format : line.output) = *attached;
    }
    if (line.format && *line.format != "json" && *line.format != "csv") {
        throw UsageError("--format takes json or csv, not \"" + *line.format + "\"");
    }
    return line;
}

} // namespace morvane::cli
