/*
 * Builds a CLI11 parser for one command from that command's table entry, runs it over the
 * arguments and turns the outcome into a ParsedLine or a UsageError. parseCommandLine picks the
 * command by the first word, buildApp registers its operands and options, and addOption ties each
 * option to a member of CommandLine. CLI11 only sorts the arguments; the values of options with a
 * fixed choice are checked after the parse. The usage text, the help of one command and the manual
 * page read the same option and command tables, so a change in a table shows up in all of them.
 */
#include "CommandLine.h"

#include "CliErrors.h"
#include "FieldTable.h"
#include "Games.h"
#include "SpeciesSelection.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace morvane::cli {
namespace {

// One row ties an Option to its spellings and its texts. Two options may share a spelling (Format
// and PatchFormat are both --format), so a row is unique by `option` but not by `names`.
struct OptionName
{
    Option option;
    const char* names; // as CLI11 takes them
    const char* shown; // as messages name it
    const char* usage; // as the usage text shows it
    const char* help;  // what it does, for --help and the manual page
};

// The order here is the order of the OPTIONS section in the manual page. A row whose help is
// nullptr needs its own case in optionHelp, because the default case there turns the pointer into
// a string.
constexpr OptionName kOptionNames[] = {
    {Option::Json, "--json", "--json", "[--json]", "print the species as JSON"},
    {Option::Format, "--format", "--format", "[--format json|csv]", "json (the default) or csv"},
    {Option::Output, "-o,--output", "--output", "[-o OUT]",
     "write to OUT instead of standard output (replaced whole, never half-written)"},
    {Option::Force, "--force", "--force", "[--force]",
     "read or write a file whose layout is not the expected one"},
    {Option::TmColumns, "--tm-columns", "--tm-columns", "[--tm-columns]",
     nullptr /* optionHelp names the machines' fields */},
    {Option::Where, "--where", "--where", "[--where KEY=VALUE]",
     nullptr /* optionHelp names the keys */},
    {Option::Game, "--game", "--game", "[--game GAME]",
     nullptr /* optionHelp builds it from the games */},
    {Option::Backup, "--backup", "--backup", "[--backup]",
     "copy FILE to FILE.bak before the first write; an existing FILE.bak of the same game is "
     "kept as the backup, never replaced"},
    {Option::BackupDir, "--backup-dir", "--backup-dir", "[--backup-dir DIR]",
     "keep the backup (--backup, --backup-new) in DIR instead of beside FILE"},
    {Option::BackupNew, "--backup-new", "--backup-new", "[--backup-new]",
     "also keep a new copy of FILE as it is now, FILE.YYYYMMDD-HHMMSS.bak"},
    {Option::Names, "--names", "--names", "[--names game|builtin]",
     "game (the default): species, move, ability and item names as the image's own text gives "
     "them where they differ from the built-in English ones; builtin: always the built-in ones"},
    {Option::Text, "--text", "--text", "[--text FILE]",
     "the game's message archive (msg.narc) to take the names from, for a lone species file"},
    {Option::Evolutions, "--evolutions", "--evolutions", "[--evolutions FILE]",
     "the game's evolution file (evo.narc), checked by its content and member count"},
    {Option::Moves, "--moves", "--moves", "[--moves FILE]",
     "the game's level-up move file (wotbl.narc), checked by its content and member count"},
    {Option::PatchFormat, "--format", "--format", "[--format bps|xdelta]",
     "bps (the default) or xdelta (made and applied by xdelta3, Debian's package xdelta3)"},
    {Option::OutputNeeded, "-o,--output", "--output", "-o OUT",
     "the file to write (replaced whole, never half-written)"},
    {Option::DryRun, "--dry-run", "--dry-run", "[--dry-run]",
     "check everything and list the changes, but write nothing"},
    {Option::Families, "--families", "--families", "[--families]",
     "list every TM/HM an evolution cannot learn while the species it evolves from can; exit 3 "
     "when there is one"},
    {Option::Family, "--family", "--family", "[--family]",
     "also every species of the selected species' families (found from the game's evolution "
     "file), with their forms"},
};

// Every Option must have a row in kOptionNames: the result of the search is dereferenced as it is.
const OptionName& optionName(Option option)
{
    return *std::find_if(std::begin(kOptionNames), std::end(kOptionNames),
                         [option](const OptionName& n) { return n.option == option; });
}

// "508 records, which Platinum, HeartGold and SoulSilver share": the member counts that games
// of more than one list family share.
std::string sharedMemberCounts()
{
    std::string text;
    for (const int count : speciesMemberCounts()) {
        const std::vector<const Game*> games = gamesWithMemberCount(count);
        // A count shared only within one family says enough by itself, since those games have the
        // same lists; Diamond and Pearl are such a pair. 508 spans two families, so only --game
        // can settle it.
        if (familiesOf(games).size() > 1) {
            text += (text.empty() ? "" : " or ") + std::to_string(count) + " records, which " +
                    gameNameList(games, " and ") + " share";
        }
    }
    return text;
}

// The command-line names of these fields, as the field table gives them: "hp, type1, …".
std::string fieldNames(std::initializer_list<FieldId> fields)
{
    std::string names;
    for (const FieldId field : fields) {
        names.append(names.empty() ? "" : ", ").append(fieldSpec(field).cliName);
    }
    return names;
}

// "tm01-tm92": the names of the machine flags from `first` to `last`.
std::string machineRange(int first, int last, const char* dash)
{
    // Both indices count from 0 and are inclusive: 0 to kTmCount - 1 covers the TMs, and the HMs
    // start at kTmCount.
    return fieldSpec(machineField(first)).cliName + dash + fieldSpec(machineField(last)).cliName;
}

// The text of these three options depends on the game, field or selection tables, so it is put
// together at each call and follows those tables when they change.
std::string optionHelp(const OptionName& name)
{
    switch (name.option) {
    case Option::Game:
        return "the game of FILE: needed for a lone species file of " + sharedMemberCounts() +
               "; must agree with an image's game code";
    case Option::TmColumns:
        return "csv: one 1/0 column per TM/HM (" + machineRange(0, kMachineCount - 1, "...") +
               ") instead of one cell";
    case Option::Where:
        return "only the selected species whose " + whereKeyList() +
               " is VALUE, or that learn a move by level-up (learns=MOVE) (repeatable: all must "
               "hold)";
    default:
        return name.help;
    }
}

// Every field a FIELD=VALUE can name, in the field table's order, the machines as ranges.
std::string everyFieldName()
{
    std::string names;
    for (const FieldSpec& field : fieldTable()) {
        // The machine flags would fill the list with one name each, so they are left out here and
        // come back as two ranges at the end. Each name leaves a ", " behind it, which is why the
        // first range can follow directly.
        if (field.kind != FieldKind::MachineFlag) {
            names.append(field.cliName).append(", ");
        }
    }
    return names + machineRange(0, kTmCount - 1, "-") + ", " +
           machineRange(kTmCount, kMachineCount - 1, "-");
}

// "diamond|pearl|platinum|heartgold|soulsilver"
std::string gameOptions(const char* separator)
{
    std::string names;
    for (const Game& game : allGames()) {
        names += (names.empty() ? "" : separator) + std::string(game.option);
    }
    return names;
}

// Registers one option with the parser. The callbacks and flags keep references into `line`, so
// `line` has to outlive the parse. Nothing is written to it until the parse runs.
void addOption(CLI::App& app, Option option, CommandLine& line)
{
    // The names and help come from kOptionNames, so each is written once.
    const OptionName& name = optionName(option);
    // The callback runs only when the option is given, so the std::optional members stay empty
    // otherwise and later code can tell "not given" from any value, even an empty one.
    const auto value = [&app, &name](auto store) {
        return app.add_option_function<std::string>(name.names, store, optionHelp(name));
    };
    // Without disable_flag_override CLI11 would accept --json=false. With it, a value on a flag is
    // an error that usageMessage words as "takes no value".
    const auto flag = [&app, &name](bool& store) {
        app.add_flag(name.names, store, optionHelp(name))->disable_flag_override();
    };
    // There is no default case, so a compiler that warns of unhandled enumerators points to an
    // Option that was added to the enum but not here.
    switch (option) {
    case Option::Json:
        flag(line.json);
        return;
    case Option::Format:
        // type_name only labels the value in the help; parseCommandLine checks that it is one of
        // the two words.
        value([&line](const std::string& v) { line.format = v; })->type_name("json|csv");
        return;
    // Both store into line.output and differ only in usage and help text. The parser lets a line
    // without OUT through in either case.
    case Option::OutputNeeded:
    case Option::Output:
        value([&line](const std::string& v) { line.output = v; })->type_name("OUT");
        return;
    case Option::Force:
        flag(line.force);
        return;
    case Option::TmColumns:
        flag(line.tmColumns);
        return;
    // A vector option in CLI11 takes every argument that follows unless extra arguments are
    // switched off. In "all --where type=Dragon happiness=70" it would swallow happiness=70, which
    // has to stay an operand.
    case Option::Where:
        // One value each time it is given; given again, every one counts.
        app.add_option(name.names, line.where, optionHelp(name))
            ->type_name("KEY=VALUE")
            ->allow_extra_args(false);
        return;
    case Option::Game:
        value([&line](const std::string& v) { line.game = v; })->type_name(gameOptions("|"));
        return;
    case Option::Backup:
        flag(line.backup);
        return;
    case Option::BackupDir:
        value([&line](const std::string& v) { line.backupDir = v; })->type_name("DIR");
        return;
    case Option::BackupNew:
        flag(line.backupNew);
        return;
    case Option::Names:
        value([&line](const std::string& v) { line.names = v; })->type_name("game|builtin");
        return;
    case Option::Text:
        value([&line](const std::string& v) { line.text = v; })->type_name("FILE");
        return;
    case Option::Evolutions:
        value([&line](const std::string& v) { line.evolutions = v; })->type_name("FILE");
        return;
    case Option::Moves:
        value([&line](const std::string& v) { line.moves = v; })->type_name("FILE");
        return;
    // This has the same spelling as Format, and CLI11 refuses to register one name twice, so a
    // command lists either Format or PatchFormat. The same holds for Output and OutputNeeded.
    case Option::PatchFormat:
        value([&line](const std::string& v) { line.patchFormat = v; })->type_name("bps|xdelta");
        return;
    case Option::DryRun:
        flag(line.dryRun);
        return;
    case Option::Families:
        flag(line.families);
        return;
    case Option::Family:
        flag(line.family);
        return;
    }
}

// The usage line names the operands the way the command's own usage does.
class MorvaneFormatter : public CLI::Formatter
{
public:
    // Only the pointer is kept, so the operands string must live as long as the formatter;
    // buildApp passes the one from the command table.
    explicit MorvaneFormatter(const char* operands) : operands_(operands) {}

    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        const bool options = app->get_options().size() > 2; // more than help and the operands
        // For a command "show" with the operands "FILE SPECIES" and some option this gives "usage:
        // morvane-cli show FILE SPECIES [OPTIONS]". Empty operands also drop the space before
        // them.
        return "usage: " + name + (*operands_ != '\0' ? " " : "") + operands_ +
               (options ? " [OPTIONS]" : "") + "\n";
    }

private:
    const char* operands_;
};

// Used for parsing and for help alike, so both see the same options. `line` receives the values
// and must outlive `app`.
void buildApp(CLI::App& app, const Command& command, CommandLine& line)
{
    app.formatter(std::make_shared<MorvaneFormatter>(command.operands));
    // Unknown options are collected in remaining() instead of ending the parse, which lets
    // parseCommandLine tell an option of another command from one that does not exist.
    app.allow_extras();
    // Operands are registered even for a command that takes none: surplus ones then land in
    // line.operands, and their number is left to the command, as diffCommand does it.
    app.add_option("operands", line.operands,
                   command.operands[0] != '\0' ? command.operands : "takes none")
        ->type_name("");
    for (const Option option : command.options) {
        addOption(app, option, line);
    }
    // The operands text itself decides: a shape that contains FIELD, such as FIELD=VALUE, gets the
    // list of field names below its help.
    if (std::string_view(command.operands).find("FIELD") != std::string_view::npos) {
        app.footer("FIELD is one of " + everyFieldName() + ".");
    }
}

// Finds the row for an argument as typed, or nullptr. Where two rows share a spelling the first
// one wins, so the result serves for its `shown` name and not to tell which Option a command uses.
const OptionName* knownOption(const std::string& arg)
{
    // "--output=x.csv" is looked up as "--output"; without a '=' the whole argument is the name.
    const std::string name = arg.substr(0, arg.find('='));
    for (const OptionName& known : kOptionNames) {
        // The commas around both sides make only whole names match: in ",--backup-dir," the search
        // for ",--backup," finds nothing, and "-o" is found in ",-o,--output,".
        const std::string names = std::string(",") + known.names + ",";
        if (names.find("," + name + ",") != std::string::npos) {
            return &known;
        }
    }
    return nullptr;
}

// CLI11's own words for a value missing or given to a flag become ours.
std::string usageMessage(const CLI::ParseError& error)
{
    const std::string what = error.what();
    // find_first_of stops at a colon or a space, whichever comes first, because CLI11 puts either
    // one after the option's name.
    const std::string subject = what.substr(0, what.find_first_of(": "));
    // The tests below look for pieces of CLI11's English messages, so they have to follow if the
    // library rewords them. An error of another kind, or about a name no row has, keeps CLI11's
    // text.
    if (error.get_name() == "ArgumentMismatch") {
        // A flag is named without its dashes.
        const OptionName* known = knownOption(subject);
        known = known != nullptr ? known : knownOption("--" + subject);
        // This has to come before the next test: a repeated option is an ArgumentMismatch too and
        // would otherwise be reported as needing a value.
        if (known != nullptr && what.find(": At Most ") != std::string::npos) {
            return std::string(known->shown) + " was given more than once; give it once";
        }
        if (known != nullptr) {
            return std::string(known->shown) + (what.find("flag override") != std::string::npos
                                                    ? " takes no value"
                                                    : " needs a value");
        }
    }
    return what;
}

// "Diamond/Pearl 0-497, Platinum 0-504, HeartGold/SoulSilver 0-504"
std::string listRanges()
{
    std::string text;
    const Game* previous = nullptr;
    for (const Game& game : allGames()) {
        // Only the game just before is compared, so games of one family must stand next to each
        // other in allGames(); otherwise the family would be listed twice. A list of 498 species
        // gives "0-497".
        if (previous != nullptr && previous->family == game.family) {
            continue;
        }
        previous = &game;
        text += (text.empty() ? "" : ", ") + std::string(familyName(game.family)) + " 0-" +
                std::to_string(game.species.size() - 1);
    }
    return text;
}

// "Diamond, Pearl, Platinum, HeartGold and SoulSilver"
std::string gameNames()
{
    return gameNameList(allGamePointers(), " and ");
}

// What FILE, SPECIES and FIELD are: the end of the usage text and the manual's description,
// one sentence a line.
std::vector<std::string> operandNotes()
{
    // These sentences go into the usage text as they are and into the manual page through roff(),
    // so they are written without any roff escapes. The machine indices count from 0: 4 is the
    // fifth TM and kTmCount + 2 the third HM.
    return {
        "FILE is a lone species file (personal.narc) or the cartridge image (.nds) of " +
            gameNames() + "; a save writes the changed records in place.",
        "SPECIES is a position in the game's species list (" + listRanges() +
            "), a name (the image's own or the built-in one, in any case and with or without "
            "accents), or dex:N (#N), a national dex number.",
        "set also takes a selection: all, 0-9, dex:1-151, pikachu,raichu (and --where).",
        "GAME is " + gameOptions(", ") + ".",
        "FIELD is a key of the export (" +
            fieldNames({FieldId::hp, FieldId::type1, FieldId::evSpAttack, FieldId::item2,
                        FieldId::gender, FieldId::color, machineField(4),
                        machineField(kTmCount + 2)}) +
            ", ...); " + fieldSpec(FieldId::gender).cliName +
            "=genderless takes a species' gender away.",
    };
}

// Text for a manual page: backslashes and dashes escaped, a line never starting with a
// control character, the few letters outside ASCII as groff names them.
std::string roff(std::string_view text)
{
    // Turns "--json" into "\-\-json", which a manual page prints as real dashes that can be copied
    // to a shell. The text is taken as one line, since only its very beginning is guarded against
    // control characters.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (text.substr(i, 2) == "\xc3\xa9") { // é
            out += "\\['e]";
            // é takes two bytes and … three; the loop steps over one of them itself, so the rest
            // is skipped here and below.
            ++i;
        } else if (text.substr(i, 3) == "\xe2\x80\xa6") { // …
            out += "...";
            i += 2;
        } else {
            out += c;
        }
    }
    // roff reads a line that begins with a dot or an apostrophe as a request. "\&" has no width
    // and moves that character away from the start.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

} // namespace

// The name must match exactly, including case. The result points into `commands`, so the vector
// must outlive it and stay unchanged.
const Command* findCommand(const std::string& name, const std::vector<Command>& commands)
{
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&name](const Command& c) { return name == c.name; });
    return found == commands.end() ? nullptr : &*found;
}

std::string usageText(const std::vector<Command>& commands)
{
    std::string text = "usage: morvane-cli COMMAND [ARGUMENTS] [OPTIONS]\n";
    for (const Command& command : commands) {
        std::string shape = std::string("  ") + command.name;
        if (*command.operands != '\0') {
            shape += std::string(" ") + command.operands;
        }
        for (const Option option : command.options) {
            shape += std::string(" ") + optionName(option).usage;
        }
        // Summaries start after 41 characters. A shape of 30 gets 11 spaces and one of 40 still
        // gets one; from 41 on no gap would be left, so the summary moves to the next line,
        // indented by 41.
        text += shape.size() < 41 ? shape + std::string(41 - shape.size(), ' ') + command.summary
                                  : shape + "\n" + std::string(41, ' ') + command.summary;
        text += "\n";
    }
    for (const std::string& note : operandNotes()) {
        text += note + "\n";
    }
    text += "morvane-cli COMMAND --help lists the options of a command.\n"
            "morvane-cli --version prints the version.\n"
            "Exit status: 0 success, 1 failure, 2 usage error; diff: 0 equal, 1 different,\n"
            "2 trouble.\n";
    return text;
}

// The fixed parts are written as finished roff, with their dashes already escaped, while text from
// the tables passes through roff(). `version` and `date` are inserted as they come.
std::string manualPage(const std::vector<Command>& commands, const std::string& version,
                       const std::string& date)
{
    std::string page = ".TH MORVANE\\-CLI 1 \"" + date + "\" \"Morvane " + version +
                       "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "morvane\\-cli \\- list, show, export, import and set the species data "
                       "of the Generation IV Pok\\['e]mon games, and patch their images\n"
                       ".SH SYNOPSIS\n"
                       ".B morvane\\-cli\n"
                       "\\fICOMMAND\\fR [\\fIARGUMENTS\\fR] [\\fIOPTIONS\\fR]\n"
                       ".br\n"
                       ".B morvane\\-cli\n"
                       ".BR \\-\\-help \" | \" \\-\\-version\n"
                       ".SH DESCRIPTION\n"
                       ".B morvane\\-cli\n"
                       "drives the same editor as the window of\n"
                       ".BR morvane (1):\n"
                       "\\fBshow\\fR prints what the window would show, and \\fBset\\fR "
                       "enters values the way typing them would, then saves them the same way.\n"
                       "Options may stand anywhere after the command word.\n";
    // Appended piece by piece: GCC 12 warns wrongly about "text" + std::string here.
    const auto add = [&page](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            page.append(piece);
        }
    };
    for (const std::string& note : operandNotes()) {
        // The pieces are views of temporaries such as roff(note). These live until the end of the
        // whole statement, so add() can still read them; a view must not be kept beyond that.
        add({".PP\n", roff(note), "\n"});
    }
    add({".SH COMMANDS\n"});
    for (const Command& command : commands) {
        // .TP takes the next line as the tag and what follows as its text, so name, operands and
        // options have to stay on one line, with the line break only before the summary.
        add({".TP\n\\fB", roff(command.name), "\\fR"});
        if (*command.operands != '\0') {
            add({" ", roff(command.operands)});
        }
        for (const Option option : command.options) {
            add({" ", roff(optionName(option).usage)});
        }
        add({"\n", roff(command.summary), ".\n"});
    }
    add({".SH OPTIONS\n"});
    for (const OptionName& option : kOptionNames) {
        // Collects the commands that list this very Option. Rows with the same spelling therefore
        // get an entry each, with their own commands and their own help.
        std::string takers;
        for (const Command& command : commands) {
            if (std::find(command.options.begin(), command.options.end(), option.option) !=
                command.options.end()) {
                takers.append(takers.empty() ? "" : ", ").append("\\fB");
                takers.append(roff(command.name)).append("\\fR");
            }
        }
        const std::string_view usage(option.usage);
        add({".TP\n\\fB", roff(usage.substr(1, usage.size() - 2)), "\\fR\n", takers, ": ",
             roff(optionHelp(option)), ".\n"});
    }
    // Help and version are not rows of kOptionNames, so they are written by hand. Further down,
    // .nf and .fi keep the line breaks of the examples.
    page += ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
            "Print the usage and exit; after a command word, that command's options.\n"
            ".TP\n\\fB\\-\\-version\\fR\nPrint the version and exit.\n"
            ".SH EXIT STATUS\n"
            "0 success; 1 failure (one line on standard error naming the file and the reason);\n"
            "2 usage error.\n"
            ".SH EXAMPLES\n"
            ".nf\n"
            "morvane\\-cli make\\-sample personal.narc\n"
            "morvane\\-cli check platinum.nds\n"
            "morvane\\-cli show personal.narc Bulbasaur\n"
            "morvane\\-cli set personal.narc pikachu speed=120 type2=Flying tm24=1\n"
            "morvane\\-cli set heartgold.nds all \\-\\-where type=Dragon happiness=70 "
            "\\-\\-backup\n"
            "morvane\\-cli export personal.narc \\-\\-format csv \\-o species.csv\n"
            "morvane\\-cli import personal.narc species.csv\n"
            "morvane\\-cli patch original.nds hack.nds \\-o hack.bps\n"
            "morvane\\-cli apply\\-patch original.nds hack.bps \\-o hack.nds\n"
            ".fi\n"
            ".SH SEE ALSO\n"
            ".BR morvane (1)\n";
    return page;
}

std::string commandHelp(const Command& command)
{
    // Nothing is parsed here; the options only need a CommandLine to be bound to.
    CommandLine ignored;
    CLI::App app(command.summary, std::string("morvane-cli ") + command.name);
    buildApp(app, command, ignored);
    return app.help();
}

// `args` begins with the command word, without the program's name. The result points into
// `commands`. When `help` is set the function has returned early, and the checks after the parse
// were not made.
ParsedLine parseCommandLine(const std::vector<std::string>& args,
                            const std::vector<Command>& commands)
{
    if (args.empty()) {
        throw UsageError("no command given");
    }
    ParsedLine parsed;
    const std::string& word = args.front();
    // Both spellings stand for the command named "help", so the table needs an entry of that name.
    const bool helpWord = word == "-h" || word == "--help";
    parsed.command = findCommand(helpWord ? "help" : word, commands);
    if (parsed.command == nullptr) {
        throw UsageError("unknown command \"" + word + "\"");
    }
    CommandLine& line = parsed.line;
    line.command = parsed.command->name;
    CLI::App app(parsed.command->summary, "morvane-cli " + line.command);
    buildApp(app, *parsed.command, line);
    // What follows "--" is operands only; CLI11 takes the arguments last first.
    const auto optionsEnd = std::find(args.begin() + 1, args.end(), std::string("--"));
    // The reversed range leaves out the command word and everything from "--" on. {show, --json,
    // f, --, -x} gives {f, --json}, and -x joins the operands further down. With the command word
    // alone the range is empty.
    std::vector<std::string> rest(std::make_reverse_iterator(optionsEnd), args.rend() - 1);
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        parsed.help = app.help();
        return parsed;
    } catch (const CLI::ParseError& error) {
        throw UsageError(usageMessage(error));
    }
    // Arguments that do not look like options have gone to the operands, so what remains are
    // options this command did not register. The first one ends the parse.
    for (const std::string& extra : app.remaining()) {
        if (const OptionName* known = knownOption(extra)) {
            throw UsageError("\"" + line.command + "\" takes no option " + known->shown);
        }
        throw UsageError("unknown option \"" + extra + "\"");
    }
    // The tail goes in after the operands CLI11 found, which keeps the order as typed and lets a
    // file name begin with a dash. Without a "--" there is no element to step over.
    if (optionsEnd != args.end()) {
        line.operands.insert(line.operands.end(), optionsEnd + 1, args.end());
    }
    // An option that was not given passes these checks, as do those the command does not take,
    // because their members stay empty.
    if (line.format && *line.format != "json" && *line.format != "csv") {
        throw UsageError("--format takes json or csv, not \"" + *line.format + "\"");
    }
    if (line.names && *line.names != "game" && *line.names != "builtin") {
        throw UsageError("--names takes game or builtin, not \"" + *line.names + "\"");
    }
    // An empty folder would still count as given, and backupRequest takes a given folder as a wish
    // for a backup.
    if (line.backupDir && line.backupDir->empty()) {
        throw UsageError("--backup-dir needs a folder");
    }
    if (line.patchFormat && *line.patchFormat != "bps" && *line.patchFormat != "xdelta") {
        throw UsageError("--format takes bps or xdelta, not \"" + *line.patchFormat + "\"");
    }
    // From here on line.game is either absent or a name that gameForOption knows.
    if (line.game && gameForOption(*line.game) == nullptr) {
        throw UsageError("--game takes " + gameOptions(", ") + ", not \"" + *line.game + "\"");
    }
    return parsed;
}

} // namespace morvane::cli
