#include "Cli.h"

#include "ArchiveLayout.h"
#include "BoxNumbers.h"
#include "BulkEdit.h"
#include "CliErrors.h"
#include "CommandLine.h"
#include "CsvTable.h"
#include "FieldEntry.h"
#include "FileLock.h"
#include "HexFunctions.h"
#include "ImportInput.h"
#include "OutputFile.h"
#include "RecordFile.h"
#include "RecordJson.h"
#include "RecordReader.h"
#include "SampleArchive.h"
#include "SpeciesJson.h"
#include "SpeciesSelection.h"
#include "SpeciesTable.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace morvane::cli {
namespace {

void requireOperands(const CommandLine& line, std::size_t count, const char* shape)
{
    if (line.operands.size() != count) {
        throw UsageError("\"" + line.command + "\" takes " + shape);
    }
}

// `refused` ends the message: what did not happen, and what --force does instead.
void requireExpectedLayout(const std::string& file, bool force, const char* refused)
{
    if (force) {
        return;
    }
    const LayoutCheck check = checkArchiveLayout(file);
    if (!check.ok) {
        throw Refusal(check.reason + " " + refused);
    }
}

constexpr const char* kNothingWritten = "Nothing was written (--force writes anyway).";
constexpr const char* kNothingRead =
    "Its values would be no species' (--force reads it anyway, past the end as 0).";

// The start of every command that saves: the layout, then the file's write permission, both
// before anything is read for the edit.
void requireWritableArchive(const std::string& file, bool force)
{
    requireExpectedLayout(file, force, kNothingWritten);
    if (const auto why = whyNotWritable(file)) {
        throw Refusal(*why + ". Nothing was written.");
    }
}

int listCommand(const CommandLine& line, std::ostream& out)
{
    requireOperands(line, 0, "no operands");
    out << "position\tname\trecord\toffset\n";
    for (std::size_t p = 0; p < listEntries().size(); ++p) {
        const SpeciesEntry& e = listEntries()[p];
        out << p << '\t' << e.name << '\t' << e.recordNumber << '\t' << e.recordOffset << '\n';
    }
    return 0;
}

int showCommand(const CommandLine& line, std::ostream& out)
{
    requireOperands(line, 2, "FILE SPECIES");
    const int position = positionOf(line.operands[1]);
    requireExpectedLayout(line.operands[0], line.force, kNothingRead);
    if (line.json) {
        const int record = listEntries()[static_cast<std::size_t>(position)].recordNumber;
        const RecordBytes bytes = readRecords(line.operands[0], record, 1).front();
        out << speciesJson(position, decode(bytes)).dump(2) << "\n";
        return 0;
    }
    SpeciesEditor editor;
    editor.setNarcPath(line.operands[0]);
    editor.lstPKMN_Click(position);
    out << speciesText(editor);
    return 0;
}

int exportCommand(const CommandLine& line, std::ostream& out)
{
    requireOperands(line, 1, "FILE");
    const std::string& file = line.operands[0];
    if (line.output && std::filesystem::exists(*line.output) &&
        std::filesystem::equivalent(*line.output, file)) {
        throw Refusal("the output would overwrite the data file itself");
    }
    requireExpectedLayout(file, line.force, kNothingRead);
    const bool csv = line.format.value_or("json") == "csv";
    if (line.tmColumns && !csv) {
        throw UsageError("--tm-columns is for --format csv");
    }
    const MachineCells machines = line.tmColumns ? MachineCells::Columns : MachineCells::List;
    const std::vector<RecordBytes> records = readListRecords(file);
    // Built whole before anything is written, so a failed read leaves no half-written output.
    std::string text = csv ? "" : "[\n";
    for (int p = 0; p < static_cast<int>(listEntries().size()); ++p) {
        const SpeciesRecord record = decode(records[static_cast<std::size_t>(p)]);
        if (csv) {
            const Json species = speciesJson(p, record);
            text += (p == 0 ? csvHeader(species, machines) : "") + csvRow(species, machines);
        } else {
            appendSpeciesJson(text, p, record);
            text += p + 1 < static_cast<int>(listEntries().size()) ? ",\n" : "\n]\n";
        }
    }
    if (!line.output) {
        out << text;
        return 0;
    }
    writeOutputFile(*line.output, text);
    return 0;
}

int setCommand(const CommandLine& line, CliStreams& io)
{
    if (line.operands.size() < 2) {
        throw UsageError("\"set\" takes FILE SPECIES [FIELD=VALUE...]");
    }
    const std::string& file = line.operands[0];
    std::vector<Assignment> assignments;
    for (std::size_t i = 2; i < line.operands.size(); ++i) {
        assignments.push_back(parseAssignment(line.operands[i]));
    }
    std::vector<WhereFilter> filters;
    for (const std::string& where : line.where) {
        filters.push_back(whereFilter(where));
    }
    const std::vector<int> selected = selectedPositions(line.operands[1]);
    requireWritableArchive(file, line.force);
    // Held from the read to the last save: another run saving meanwhile would be overwritten.
    const FileLock lock(file);
    const ListRecords read = readListRecordsOf(file);
    std::vector<SpeciesEdit> edits;
    for (const int position : selected) {
        if (filters.empty() ||
            passes(decode(read.records[static_cast<std::size_t>(position)]), filters)) {
            edits.push_back({position, assignments, std::nullopt});
        }
    }
    if (edits.empty()) {
        throw Refusal("no species of \"" + line.operands[1] +
                      "\" passes --where. Nothing was written.");
    }
    const std::vector<PlannedRecord> plan = planEdits(read, edits, false);
    savePlanned(read, plan);
    listChanges(io.out, plan);
    reportNotes(io.err, file, plan);
    return 0;
}

int importCommand(const CommandLine& line, CliStreams& io)
{
    requireOperands(line, 2, "FILE IN");
    const std::string& file = line.operands[0];
    const std::vector<SpeciesEdit> edits =
        editsFrom(line.operands[1], readImportText(line.operands[1], io.in));
    requireWritableArchive(file, line.force);
    const FileLock lock(file);
    // Every species is entered before the first write, so that a refused value anywhere in
    // the input stops the import with nothing written.
    const ListRecords read = readListRecordsOf(file);
    const std::vector<PlannedRecord> plan = planEdits(read, edits, true);
    savePlanned(read, plan);
    reportNotes(io.err, file, plan);
    return 0;
}

int checkCommand(const CommandLine& line, std::ostream& out)
{
    requireOperands(line, 1, "FILE");
    const LayoutCheck check = checkArchiveLayout(line.operands[0]);
    if (!check.ok) {
        throw Refusal(check.reason);
    }
    out << line.operands[0] << ": the expected personal.narc layout\n";
    return 0;
}

int makeSampleCommand(const CommandLine& line)
{
    requireOperands(line, 1, "FILE");
    const std::string& file = line.operands[0];
    // "x": the open fails when the file exists, so nothing is ever overwritten.
    errno = 0;
    std::FILE* target = std::fopen(file.c_str(), "wbx");
    if (target == nullptr) {
        const int error = errno;
        throw Refusal(std::filesystem::exists(file)
                          ? "the file exists; it was not overwritten"
                          : "cannot create the file: " + std::generic_category().message(error));
    }
    const std::vector<std::uint8_t> bytes = sampleArchive();
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), target) == bytes.size();
    const bool closed = std::fclose(target) == 0;
    if (!written || !closed) {
        const int error = errno;
        // The file is ours and incomplete: a cut-off archive must not be left to be edited.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw Refusal("cannot write the file: " + (error != 0
                                                       ? std::generic_category().message(error)
                                                       : std::string("the write was cut short")));
    }
    return 0;
}

// The file a failure is about, for the message.
std::string subjectOf(const CommandLine& line)
{
    return line.operands.empty() || line.command == "list" ? std::string()
                                                           : line.operands[0] + ": ";
}

int helpCommand(const CommandLine& line, CliStreams& io);

// Every command, in the order the usage lists them.
const std::vector<Command>& commands()
{
    using O = Option;
    static const std::vector<Command> table = {
        {"list",
         "",
         "the 498 entries of the species list",
         {},
         [](const CommandLine& l, CliStreams& io) { return listCommand(l, io.out); }},
        {"show",
         "FILE SPECIES",
         "what the editor shows for a species",
         {O::Json, O::Force},
         [](const CommandLine& l, CliStreams& io) { return showCommand(l, io.out); }},
        {"export",
         "FILE",
         "every entry, in list order",
         {O::Format, O::TmColumns, O::Output, O::Force},
         [](const CommandLine& l, CliStreams& io) { return exportCommand(l, io.out); }},
        {"set",
         "FILE SPECIES [FIELD=VALUE...]",
         "enter values as typing would, then save; SPECIES may be a selection",
         {O::Where, O::Force},
         setCommand},
        {"import", "FILE IN", "apply an export (JSON or CSV) to FILE", {O::Force}, importCommand},
        {"check",
         "FILE",
         "exit 0 when FILE has the expected layout",
         {},
         [](const CommandLine& l, CliStreams& io) { return checkCommand(l, io.out); }},
        {"make-sample",
         "FILE",
         "write a sample personal.narc",
         {},
         [](const CommandLine& l, CliStreams&) { return makeSampleCommand(l); }},
        {"help", "[COMMAND]", "this text, or the options of COMMAND", {}, helpCommand},
    };
    return table;
}

int helpCommand(const CommandLine& line, CliStreams& io)
{
    if (line.operands.size() > 1) {
        throw UsageError("\"help\" takes [COMMAND]");
    }
    if (line.operands.empty()) {
        io.out << usageText(commands());
        return 0;
    }
    for (const Command& command : commands()) {
        if (line.operands[0] == command.name) {
            io.out << commandHelp(command);
            return 0;
        }
    }
    throw UsageError("unknown command \"" + line.operands[0] + "\"");
}

// Where a usage error points to: the help of the command given, or the whole usage.
std::string helpHint(const std::vector<std::string>& args)
{
    for (const Command& command : commands()) {
        if (!args.empty() && args[0] == command.name && args[0] != "help") {
            return "morvane-cli " + args[0] + " --help";
        }
    }
    return "morvane-cli --help";
}

} // namespace

int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err)
{
    CommandLine line;
    try {
        const ParsedLine parsed = parseCommandLine(args, commands());
        line = parsed.line;
        CliStreams io{in, out, err};
        int status = 0;
        if (parsed.help) {
            out << *parsed.help;
        } else {
            status = parsed.command->run(line, io);
        }
        // Output that never arrived (a full disk, say) must not pass for success.
        out.flush();
        if (!out) {
            throw Refusal("cannot write to standard output");
        }
        return status;
    } catch (const UsageError& usage) {
        err << "morvane-cli: " << usage.what() << " (" << helpHint(args) << " shows the usage)\n";
        return 2;
    } catch (const FileAccessError& failure) {
        err << "morvane-cli: " << failure.what() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        err << "morvane-cli: " << subjectOf(line) << failure.what() << "\n";
        return 1;
    }
}

} // namespace morvane::cli
