// The command line of morvane-cli: the command word, its operands and its options, which may
// stand anywhere after the command word. The commands themselves, with what each runs, are one
// table (`Command`) that the parser, the usage text and the dispatch all read.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace morvane::cli {

// Every option some command takes. A new option is added here, in `CommandLine` and in
// addOption() (CommandLine.cpp); a command takes it by listing it in its table entry.
enum class Option
{
    Json,      // --json
    Format,    // --format json|csv
    Output,    // -o OUT, --output OUT
    Force,     // --force
    TmColumns, // --tm-columns
    Where,     // --where KEY=VALUE
    Game,      // --game diamond|pearl|platinum|heartgold|soulsilver
    Backup,    // --backup
    BackupDir, // --backup-dir DIR
    BackupNew, // --backup-new
    // --format bps|xdelta
    PatchFormat,
    // -o OUT, --output OUT, which the command cannot do without
    OutputNeeded,
    DryRun,     // --dry-run
    Names,      // --names game|builtin
    Text,       // --text FILE
    Evolutions, // --evolutions FILE
    Moves,      // --moves FILE
    // --families (check)
    Families,
    // --family (set)
    Family,
};

struct CommandLine
{
    std::string command;
    std::vector<std::string> operands;
    bool json = false;                    // --json
    std::optional<std::string> format;    // --format json|csv
    std::optional<std::string> output;    // -o OUT, --output OUT
    bool force = false;                   // --force
    bool tmColumns = false;               // --tm-columns
    std::vector<std::string> where;       // --where KEY=VALUE, each given
    std::optional<std::string> game;      // --game NAME, as given (checked when parsed)
    bool backup = false;                  // --backup
    std::optional<std::string> backupDir; // --backup-dir DIR
    bool backupNew = false;               // --backup-new
    // --format bps|xdelta (patch, apply-patch)
    std::optional<std::string> patchFormat;
    bool dryRun = false;                   // --dry-run
    std::optional<std::string> names;      // --names game|builtin
    std::optional<std::string> text;       // --text FILE, the message archive of a lone file
    std::optional<std::string> evolutions; // --evolutions FILE, the evolution file
    std::optional<std::string> moves;      // --moves FILE, the level-up move file
    bool families = false;                 // --families
    bool family = false;                   // --family
};

struct CliStreams
{
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

struct Command
{
    const char* name;
    const char* operands; // their shape, for the usage text: "FILE SPECIES"
    const char* summary;
    std::vector<Option> options;
    int (*run)(const CommandLine& line, CliStreams& streams);
    // The exit status of a failure: 1, or 2 for a command whose 1 means an answer (diff's
    // "the files differ").
    int failureStatus = 1;
};

// What the command line asks for: a command to run, or a help text to print.
struct ParsedLine
{
    const Command* command = nullptr;
    CommandLine line;
    std::optional<std::string> help;
};

// The command of that name among `commands`; nothing for a name none has.
const Command* findCommand(const std::string& name, const std::vector<Command>& commands);

// Throws UsageError for a missing or unknown command, an unknown option, an option without its
// value, or an option the command does not take.
ParsedLine parseCommandLine(const std::vector<std::string>& args,
                            const std::vector<Command>& commands);

// The usage of every command, printed by --help.
std::string usageText(const std::vector<Command>& commands);

// The manual page morvane-cli(1) in roff, made from the same tables as the usage text: every
// command with its operands and options, every option with its help.
std::string manualPage(const std::vector<Command>& commands, const std::string& version,
                       const std::string& date);

// The generated help of one command (`morvane-cli COMMAND --help`).
std::string commandHelp(const Command& command);

} // namespace morvane::cli
