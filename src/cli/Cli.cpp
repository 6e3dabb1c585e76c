/*
 * Runs one command line from its arguments to an exit status. The table of commands ties each name
 * to its options and handler; runCli parses against that table, calls the handler and turns
 * exceptions into a message on the error stream. Handlers open a species source and work on its
 * records. Those that edit species first plan the changes in memory and save after the plan has
 * been accepted, with a dry run stopping short of the save. Results go to the output stream, while
 * notes on names and adjusted values go to the error stream.
 */
#include "Cli.h"

#include "BoxNumbers.h"
#include "BulkEdit.h"
#include "CliErrors.h"
#include "CliEvolutions.h"
#include "CliSource.h"
#include "CommandBackup.h"
#include "CommandLine.h"
#include "CompanionReport.h"
#include "CsvTable.h"
#include "DiffCommand.h"
#include "EvolutionFamily.h"
#include "EvolutionTexts.h"
#include "FieldChanges.h"
#include "FieldEntry.h"
#include "FileLock.h"
#include "HexFunctions.h"
#include "ImportInput.h"
#include "LevelUpCommands.h"
#include "OutputFile.h"
#include "PatchCommands.h"
#include "RecordFile.h"
#include "RecordJson.h"
#include "RecordReader.h"
#include "RecordsTransfer.h"
#include "SampleArchive.h"
#include "SpeciesJson.h"
#include "SpeciesSelection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <system_error>

namespace morvane::cli {
namespace {

// The count must match exactly. `shape` completes the sentence, as in "show" takes FILE SPECIES,
// and runCli answers the UsageError with status 2 and a pointer to the help.
void requireOperands(const CommandLine& line, std::size_t count, const char* shape)
{
    if (line.operands.size() != count) {
        throw UsageError("\"" + line.command + "\" takes " + shape);
    }
}

// These texts tell the user what state a refusal leaves behind. The variants that mention --force
// are meant for commands that accept it.
constexpr const char* kNothingWritten = "Nothing was written.";
// `check --families`: the check ran and found machines missing in a family.
constexpr int kFamilyGapsFound = 3;
constexpr const char* kNothingWrittenForced = "Nothing was written (--force writes anyway).";
constexpr const char* kNothingRead = "Nothing was read.";
constexpr const char* kNothingReadForced =
    "Its values would be no species' (--force reads it anyway, past the end as 0).";

SpeciesSource readSource(const CommandLine& line, const std::string& file)
{
    return openSource(line, file, kNothingRead, kNothingReadForced);
}

// The start of every command that saves: the source, then the file's write permission, both
// before anything is read for the edit.
SpeciesSource writableSource(const CommandLine& line, const std::string& file)
{
    SpeciesSource source = openSource(line, file, kNothingWritten, kNothingWrittenForced);
    // This asks for the permission early, to spare the user a long edit that could not be saved.
    // It holds nothing open, so the save itself can still fail.
    if (const auto why = whyNotWritable(file)) {
        throw Refusal(*why + ". Nothing was written.");
    }
    return source;
}

// The entries of the game's list; with FILE, that file's game and the records' places in it,
// else those of the game's own lone species file.
int listCommand(const CommandLine& line, std::ostream& out)
{
    if (line.operands.size() > 1) {
        throw UsageError("\"list\" takes [FILE]");
    }
    const Game& named = listGame(line);
    // Without FILE the offsets are those of a standard archive of the chosen game. With FILE the
    // same text is passed for both refusals, because "list" does not take --force and must not
    // suggest it.
    const SpeciesSource source =
        line.operands.empty() ? standardArchiveSource({}, {named.id})
                              : openSource(line, line.operands[0], kNothingRead, kNothingRead);
    out << "position\tname\trecord\toffset\n";
    const auto list = source.listsGame()->species;
    // `p` is the place in the list and e.record the number of the record in the file. The two are
    // separate numberings, and the offset follows from the record number.
    for (std::size_t p = 0; p < list.size(); ++p) {
        const SpeciesListEntry& e = list[p];
        out << p << '\t' << e.name << '\t' << e.record << '\t' << source.recordPosition(e.record)
            << '\n';
    }
    return 0;
}

// "morvane-cli: FILE: NOTE" for each note on how a name was taken.
void reportNameNotes(std::ostream& err, const std::string& file,
                     const std::vector<std::string>& notes)
{
    for (const std::string& note : notes) {
        err << "morvane-cli: " << file << ": " << note << "\n";
    }
}

// Two routes lead to the output. --json decodes the record's bytes directly, while the text is
// read from a SpeciesEditor on which the species was selected. A change to what is shown may
// therefore be needed in both.
int showCommand(const CommandLine& line, CliStreams& io)
{
    requireOperands(line, 2, "FILE SPECIES");
    std::ostream& out = io.out;
    const SpeciesSource source = readSource(line, line.operands[0]);
    const Game& game = *source.listsGame();
    std::vector<std::string> notes;
    const int position = positionOf(line.operands[1], game, &notes);
    // Notes go to the error stream, so that the JSON on standard output stays parseable.
    reportNameNotes(io.err, line.operands[0], notes);
    const int record = recordOf(position, game);
    std::string noEvolutions;
    // Evolutions are optional here: without them the species is still shown. The reason is kept
    // for the text output further down.
    const auto evolutions = evolutionRecordsOf(source, &noEvolutions);
    const EvolutionNames names = evolutionNamesOf(game);
    if (line.json) {
        const RecordBytes bytes = readRecords(source, record, 1).front();
        Json species = speciesJson(source, position, decode(bytes, game));
        // Evolutions are indexed by record number, not list position, and their file may hold
        // fewer records. With 400 of them, record 399 gets the key and record 400 goes without it.
        if (evolutions && static_cast<std::size_t>(record) < evolutions->size()) {
            species["evolutions"] =
                evolutionsJson((*evolutions)[static_cast<std::size_t>(record)], names);
        }
        // The level-up lists follow the same rule: the record number must lie below the member
        // count, or the key is left out.
        if (const auto levelUp = readLevelUpFile(source);
            levelUp && record < levelUp->memberCount()) {
            species[std::string(kLevelUpKey)] = levelUpJson(levelUp->list(record).entries, game);
        }
        out << species.dump(2) << "\n";
        return 0;
    }
    SpeciesEditor editor;
    // The order matters: the editor needs the source before a species can be selected in it, and
    // speciesText reads what that selection loaded.
    editor.setSource(source);
    editor.lstPKMN_Click(position);
    out << speciesText(editor);
    // A lone species file has no evolutions to show; an image says why it has none.
    if (evolutions) {
        out << evolutionsText(*evolutions, record, names);
    } else if (source.kind == SourceKind::CartridgeImage) {
        out << "Evolutions     (not available: " << noEvolutions << ")\n";
    }
    if (const auto levelUp = readLevelUpFile(source); levelUp && record < levelUp->memberCount()) {
        out << levelUpShowText(*levelUp, record, game);
    }
    return 0;
}

// Everything that can be refused from the options alone is checked before the source is opened.
int exportCommand(const CommandLine& line, std::ostream& out)
{
    requireOperands(line, 1, "FILE");
    const std::string& file = line.operands[0];
    // The comparison is by the file the paths lead to, so a link or another spelling of the same
    // path is caught too. An output that does not exist yet cannot be the data file, and testing
    // that first keeps equivalent from being called on a missing path.
    if (line.output && std::filesystem::exists(*line.output) &&
        std::filesystem::equivalent(*line.output, file)) {
        throw Refusal("the output would overwrite the data file itself");
    }
    // JSON is the default, so --tm-columns is refused without any --format as well as with
    // --format json.
    const bool csv = line.format.value_or("json") == "csv";
    if (line.tmColumns && !csv) {
        throw UsageError("--tm-columns is for --format csv");
    }
    const MachineCells machines = line.tmColumns ? MachineCells::Columns : MachineCells::List;
    const SpeciesSource source = readSource(line, file);
    // Built whole before anything is written, so a failed read leaves no half-written output.
    const auto evolutions = evolutionRecordsOf(source);
    const Checked<LevelUpFile> levelUp = readLevelUpFile(source);
    // A source without evolutions or level-up lists is still exported; the null pointers tell
    // exportText that there are none.
    const std::string text =
        exportText(source, readListRecords(source), csv, machines,
                   evolutions ? &*evolutions : nullptr, levelUp ? &*levelUp : nullptr);
    if (!line.output) {
        out << text;
        return 0;
    }
    writeOutputFile(*line.output, text);
    return 0;
}

// Sorts the operands by kind, narrows the selection, then plans and saves. Level-up moves leave
// for levelUpSet halfway through; species and evolution values stay here and are saved in one
// call. Naming no field at all is allowed and yields an empty plan.
int setCommand(const CommandLine& line, CliStreams& io)
{
    if (line.operands.size() < 2) {
        throw UsageError("\"set\" takes FILE SPECIES [FIELD=VALUE...]");
    }
    const std::string& file = line.operands[0];
    std::vector<Assignment> assignments;
    std::vector<EvolutionAssignment> evolutionValues;
    std::vector<LevelUpOperand> levelUp;
    // The two recognisers return nothing for an operand that is not theirs, so parseAssignment
    // comes last and gets whatever remains. With hp=50 as the only value, `assignments` holds one
    // entry and the other two lists stay empty.
    for (std::size_t i = 2; i < line.operands.size(); ++i) {
        if (auto value = evolutionAssignment(line.operands[i])) {
            evolutionValues.push_back(std::move(*value));
        } else if (auto op = levelUpOperand(line.operands[i])) {
            levelUp.push_back(std::move(*op));
        } else {
            assignments.push_back(parseAssignment(line.operands[i]));
        }
    }
    if (!levelUp.empty() && (!assignments.empty() || !evolutionValues.empty())) {
        throw UsageError("the level-up moves are set by a \"set\" of their own, without other "
                         "fields");
    }
    SpeciesSource source = writableSource(line, file);
    const Game& game = *source.listsGame();
    std::vector<WhereFilter> filters;
    std::vector<int> learns;
    // Conditions on learned moves are kept apart, because they are answered from the level-up file
    // and the others from the species record.
    for (const std::string& where : line.where) {
        if (const auto move = learnsFilter(where, game)) {
            learns.push_back(*move);
        } else {
            filters.push_back(whereFilter(where, game));
        }
    }
    std::vector<std::string> notes;
    std::vector<int> selected = selectedPositions(line.operands[1], game, &notes);
    reportNameNotes(io.err, file, notes);
    // The family is added before any condition is applied, so --where also tests the relatives. In
    // the other order, relatives that fail the condition would be edited.
    if (line.family) {
        selected = familyPositions(readEvolutionRecords(source), game, selected);
    }
    // The level-up file is needed only when a condition asks for a move, so other edits work
    // without one.
    if (!learns.empty()) {
        selected = learning(levelUpFileOf(source, kNothingWritten), game, selected, learns);
    }
    if (!levelUp.empty()) {
        // The species records are read here only to test the conditions; without any, the
        // selection goes on as it is. This branch returns before the lock below is taken.
        if (!filters.empty()) {
            const ListRecords read = readListRecordsOf(source, line.force);
            std::erase_if(selected, [&](int position) {
                return !passes(decode(read.records[static_cast<std::size_t>(position)], game),
                               filters);
            });
        }
        if (selected.empty()) {
            throw Refusal("no species of \"" + line.operands[1] +
                          "\" passes --where. Nothing was written.");
        }
        return levelUpSet(line, io, source, selected, levelUp);
    }
    // Held from the read to the last save: another run saving meanwhile would be overwritten.
    // A dry run writes nothing and so holds nothing.
    const std::optional<FileLock> lock =
        line.dryRun ? std::nullopt : std::optional<FileLock>(std::in_place, file);
    // Read under the lock. These bytes serve the conditions, the plan and the check made at the
    // save, so all three concern the same state of the file.
    const ListRecords read = readListRecordsOf(source, line.force);
    // Each species that passes gets the same assignments. For three selected species of which one
    // fails the condition, two edits result.
    std::vector<SpeciesEdit> edits;
    for (const int position : selected) {
        if (filters.empty() ||
            passes(decode(read.records[static_cast<std::size_t>(position)], game), filters)) {
            edits.push_back({position, assignments, std::nullopt});
        }
    }
    // This also catches a selection that the learned-move conditions emptied earlier.
    if (edits.empty()) {
        throw Refusal("no species of \"" + line.operands[1] +
                      "\" passes --where. Nothing was written.");
    }
    // With false, values the editor already shows are entered again, as typing them would. Without
    // a list of earlier refusals, planning stops at the first species that has a refused value.
    const std::vector<PlannedRecord> plan = planEdits(read, edits, false);
    // The evolution values of every edited species, entered and checked before anything is
    // written, as the species values are.
    EvolutionPlan evolutionPlan;
    // The evolution file is opened only when a value needs it. Otherwise the plan stays empty and
    // adds nothing to the save or to the listing.
    if (!evolutionValues.empty()) {
        const EvolutionArchive archive = evolutionArchiveForEdit(source);
        const EvolutionNames names = evolutionNamesOf(game);
        std::vector<std::pair<int, EvolutionRecord>> edited;
        for (const SpeciesEdit& edit : edits) {
            // A refusal from the evolution values does not say which species it concerns, so it is
            // caught and thrown again with the name in front.
            try {
                edited.emplace_back(
                    edit.position,
                    withEvolutionValues(evolutionRecordAt(archive, game, edit.position),
                                        evolutionValues, names));
            } catch (const Refusal& refused) {
                std::string why = refused.what();
                // The full stop is taken off because one is added below: "bad value." becomes
                // "Pikachu: bad value. Nothing was written." and not a text with two stops.
                if (!why.empty() && why.back() == '.') {
                    why.pop_back();
                }
                throw Refusal(nameOf(edit.position, game) + ": " + why + ". Nothing was written.");
            }
        }
        evolutionPlan = planEvolutions(archive, game, edited);
    }
    // The copy only once the edit is known to be taken.
    std::optional<std::string> notFlushed;
    // A dry run skips just this step and prints the same changes. In a real run they are listed
    // after the save, so a save that throws lists none of them.
    if (!line.dryRun) {
        notFlushed = savePlanned(read, plan, backupRequest(line, io.err), &evolutionPlan.save);
    }
    listChanges(io.out, game, plan);
    for (const std::string& change : evolutionPlan.lines) {
        io.out << change << "\n";
    }
    reportNotes(io.err, file, game, plan);
    // Here the values are written but may not have reached the disk. The changes are listed first,
    // and then the command still ends as a failure.
    if (notFlushed) {
        throw Refusal(*notFlushed);
    }
    return 0;
}

// Turns the input into edits, plans species records, evolutions and level-up lists, and saves only
// when all three plans stand. The lock is held from before the records are read.
int importCommand(const CommandLine& line, CliStreams& io)
{
    requireOperands(line, 2, "FILE IN");
    const std::string& file = line.operands[0];
    // The input is read before the lock is taken, so a slow input stream does not keep other runs
    // waiting.
    const std::string text = readImportText(line.operands[1], io.in);
    SpeciesSource source = writableSource(line, file);
    const Game& game = *source.listsGame();
    const ImportEdits edits = editsFrom(line.operands[1], text, game);
    reportNameNotes(io.err, file, edits.notes);
    std::optional<FileLock> lock =
        line.dryRun ? std::nullopt : std::optional<FileLock>(std::in_place, file);
    // Every species is entered before the first write, so that a refused value anywhere in
    // the input stops the import with nothing written.
    const ListRecords read = readListRecordsOf(source, line.force);
    // Here true skips values the editor already shows. Handing over the refusals found in the
    // input makes planEdits go through every species and report all refused values together, where
    // "set" stops at the first species.
    const std::vector<PlannedRecord> plan = planEdits(read, edits.edits, true, &edits.refused);
    const EvolutionPlan evolutionPlan = plannedImportEvolutions(source, edits);
    LevelUpImportPlan levelUpPlan = plannedImportLevelUp(source, edits);
    // Either plan may carry a note for the user; an empty one means there is nothing to say.
    for (const std::string_view note :
         {std::string_view(evolutionPlan.note), std::string_view(levelUpPlan.note)}) {
        if (!note.empty()) {
            io.err << "morvane-cli: " << file << ": " << note << "\n";
        }
    }
    // The plan can hold records that are there only for their notes, with the same bytes before
    // and after. Of three planned records with one like that, two count as changed.
    const auto changed = static_cast<std::size_t>(
        std::count_if(plan.begin(), plan.end(),
                      [](const PlannedRecord& record) { return record.after != record.before; }));
    // A longer list replaces the whole level-up file, a step of its own that cannot be made one
    // with the records' save: changed lists are imported without other changes.
    if (!levelUpPlan.lists.empty() && (changed > 0 || !evolutionPlan.save.records.empty())) {
        throw Refusal(file + ": the input changes level-up lists (" + levelUpPlan.lines.front() +
                      (levelUpPlan.lines.size() > 1 ? " …" : "") +
                      ") and other values too; import the level-up lists in an input of their "
                      "own, the other values as the file holds them. Nothing was written.");
    }
    std::optional<std::string> notFlushed;
    // At most one of the two saves runs. The refusal above has ruled out changed records and
    // evolutions alongside level-up lists, so leaving out savePlanned in this branch loses no
    // change.
    if (!line.dryRun && !levelUpPlan.lists.empty()) {
        // The save takes the file's lock itself and checks that the file is still the one read.
        lock.reset();
        saveLevelUp(line, io, source, *levelUpPlan.file, levelUpPlan.lists);
    } else if (!line.dryRun) {
        notFlushed = savePlanned(read, plan, backupRequest(line, io.err), &evolutionPlan.save);
    }
    // The listing also counts the changed fields, which the summary needs.
    const std::size_t values = listChanges(io.out, game, plan);
    for (const std::string& change : evolutionPlan.lines) {
        io.out << change << "\n";
    }
    for (const std::string& change : levelUpPlan.lines) {
        io.out << change << "\n";
    }
    // Every species with a changed record, evolution record or level-up list, once.
    std::set<int> changedSpecies(evolutionPlan.positions.begin(), evolutionPlan.positions.end());
    // A set of list positions counts each species once: one with a changed record and a changed
    // evolution is inserted twice but adds one.
    changedSpecies.insert(levelUpPlan.positions.begin(), levelUpPlan.positions.end());
    for (const PlannedRecord& record : plan) {
        if (record.after != record.before) {
            changedSpecies.insert(record.position);
        }
    }
    // Evolution lines are added to the field values, so 5 fields and 2 evolution lines give 7.
    // Level-up lists are passed as a number of their own.
    io.out << changeSummary(values + evolutionPlan.lines.size(), levelUpPlan.lists.size(),
                            changedSpecies.size(), game.species.size())
           << "\n";
    reportNotes(io.err, file, game, plan);
    if (notFlushed) {
        throw Refusal(*notFlushed);
    }
    return 0;
}

// Describes the file step by step and adds the search for machine gaps on request. Nothing is
// written to the file.
int checkCommand(const CommandLine& line, std::ostream& out)
{
    requireOperands(line, 1, "FILE");
    const SourceResolution found = resolveSource(line.operands[0], requestedGame(line));
    // Only a file resolved without doubt passes. A questionable one is refused with the resolver's
    // reason, since this command has no --force.
    if (found.status != SourceResolution::Status::Opened) {
        throw Refusal(found.reason);
    }
    out << line.operands[0] << ": " << found.source->describe() << "\n";
    // The file is species data, which is enough for status 0, but the names and companion files
    // below depend on knowing the game.
    if (found.source->needsGameChoice()) {
        return 0;
    }
    // A copy to work on. Companion files and names are attached to it first, because the reports
    // after that read them from it.
    SpeciesSource source = *found.source;
    withCompanionFiles(line, source);
    withGameNames(line, source);
    for (const std::string& note : namesReport(line, source)) {
        out << "  " << note << "\n";
    }
    for (const std::string& companion : companionReport(source)) {
        out << "  " << companion << "\n";
    }
    for (const std::string& warning : levelUpCheck(source)) {
        out << "  " << warning << "\n";
    }
    if (!line.families) {
        return 0;
    }
    const Game& game = *source.listsGame();
    // All records of the file are read from number 0, not just those in the list, so that they can
    // be matched with the evolution records by number.
    const std::vector<MachineGap> gaps = familyMachineGaps(
        readRecords(source, 0, source.memberCount), readEvolutionRecords(source), game);
    out << machineGapsText(gaps, game);
    out << (gaps.empty() ? std::string("No evolution misses a TM/HM of the species it evolves "
                                       "from.")
                         : std::to_string(gaps.size()) +
                               (gaps.size() == 1 ? " TM/HM an evolution cannot learn"
                                                 : " TMs/HMs evolutions cannot learn") +
                               " while the species they evolve from can.")
        << "\n";
    // Gaps are a finding, not an error, so they get a status of their own and scripts can tell
    // them from a failure.
    return gaps.empty() ? 0 : kFamilyGapsFound;
}

// The family tree of a species, from the game's evolution file.
int familyCommand(const CommandLine& line, CliStreams& io)
{
    requireOperands(line, 2, "FILE SPECIES");
    const SpeciesSource source = readSource(line, line.operands[0]);
    const Game& game = *source.listsGame();
    std::vector<std::string> notes;
    const int position = positionOf(line.operands[1], game, &notes);
    reportNameNotes(io.err, line.operands[0], notes);
    const std::vector<EvolutionRecord> evolutions = readEvolutionRecords(source);
    const int record = recordOf(position, game);
    // The tree is looked up by national number. Where the game gives 0 for a record, the record
    // number itself is used.
    const int dex = nationalDexOfRecord(game, record);
    io.out << familyText(evolutions, dex != 0 ? dex : record, evolutionNamesOf(game));
    return 0;
}

// The name is claimed first and the bytes are built afterwards, so an existing file ends the
// command before that work.
int makeSampleCommand(const CommandLine& line)
{
    requireOperands(line, 1, "FILE");
    const std::string& file = line.operands[0];
    // "x": the open fails when the file exists, so nothing is ever overwritten.
    errno = 0;
    std::FILE* target = std::fopen(file.c_str(), "wbx");
    if (target == nullptr) {
        // Copied before exists is called, which may change errno. That call only chooses between
        // the two messages.
        const int error = errno;
        throw Refusal(std::filesystem::exists(file)
                          ? "the file exists; it was not overwritten"
                          : "cannot create the file: " + std::generic_category().message(error));
    }
    const std::vector<std::uint8_t> bytes = sampleArchive(listGame(line));
    // Cleared so that a value left by an earlier call is not reported. If the write fails without
    // setting it, the message says that the write was cut short.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), target) == bytes.size();
    // fclose must run even after a failed fwrite, hence the separate statement. It also flushes
    // the buffer, so a full disk may show up only here.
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

// The file a failure is about, for the message. diff names the one of its two itself.
std::string subjectOf(const CommandLine& line)
{
    // Gives "FILE: " from the first operand, or nothing when there is none, as after a line that
    // could not be parsed.
    return line.operands.empty() || line.command == "diff" ? std::string()
                                                           : line.operands[0] + ": ";
}

// Declared ahead because the table refers to this function and the function reads the table.
int helpCommand(const CommandLine& line, CliStreams& io);

// Every command, in the order the usage lists them.
const std::vector<Command>& commandTable()
{
    using O = Option;
    // The game a command without FILE takes (listGame), as the summaries name it.
    static const std::string byDefault =
        std::string("(") + std::string(defaultGame().name) + " by default)";
    // The table stores the c_str() pointers of these strings, so they must be static and must be
    // built before it. Local strings would leave the pointers dangling after the first call.
    static const std::string listSummary =
        std::string("the entries of the species list of --game ") + byDefault + " or of FILE";
    static const std::string sampleSummary =
        std::string("write a sample species file of --game ") + byDefault;
    // Each entry gives the name, the operands, the summary, the accepted options and the handler.
    // The small lambdas adapt handlers that take fewer streams. "diff" adds a failure status of 2,
    // because its 1 already means that the files differ.
    static const std::vector<Command> table = {
        {"list",
         "[FILE]",
         listSummary.c_str(),
         {O::Game, O::Names, O::Text, O::Evolutions, O::Moves},
         [](const CommandLine& l, CliStreams& io) { return listCommand(l, io.out); }},
        {"show",
         "FILE SPECIES",
         "what the editor shows for a species",
         {O::Json, O::Force, O::Game, O::Names, O::Text, O::Evolutions, O::Moves},
         showCommand},
        {"export",
         "FILE",
         "every entry, in list order",
         {O::Format, O::TmColumns, O::Output, O::Force, O::Game, O::Names, O::Text, O::Evolutions,
          O::Moves},
         [](const CommandLine& l, CliStreams& io) { return exportCommand(l, io.out); }},
        {"set",
         "FILE SPECIES [FIELD=VALUE...]",
         "enter values as typing would, then save; SPECIES may be a selection; 'moves=1 Tackle, "
         "3 Growl', 'moves+=15 Earthquake', 'moves-=Growl' edit the level-up moves",
         {O::Where, O::Force, O::Game, O::Backup, O::BackupDir, O::BackupNew, O::DryRun, O::Names,
          O::Text, O::Evolutions, O::Moves, O::Family},
         setCommand},
        {"import",
         "FILE IN",
         "apply an export (JSON or CSV) to FILE",
         {O::Force, O::Game, O::Backup, O::BackupDir, O::BackupNew, O::DryRun, O::Names, O::Text,
          O::Evolutions, O::Moves},
         importCommand},
        {"diff",
         "A B",
         "what differs between two files of the same lists; exit 0 equal, 1 different, 2 trouble",
         {O::Json, O::Format, O::Force, O::Game},
         diffCommand,
         2},
        {"check",
         "FILE",
         "what FILE is (game, image or lone file, records, the banks its names come from); exit "
         "0 when it is species data; with --families 3 when an evolution misses a TM/HM",
         {O::Game, O::Names, O::Text, O::Evolutions, O::Moves, O::Families},
         [](const CommandLine& l, CliStreams& io) { return checkCommand(l, io.out); }},
        {"family",
         "FILE SPECIES",
         "the species' evolution family as a tree, from the game's evolution file",
         {O::Force, O::Game, O::Names, O::Text, O::Evolutions},
         familyCommand},
        {"make-sample",
         "FILE",
         sampleSummary.c_str(),
         {O::Game},
         [](const CommandLine& l, CliStreams&) { return makeSampleCommand(l); }},
        {"patch",
         "ORIGINAL MODIFIED",
         "write a patch (BPS by default) that turns ORIGINAL into MODIFIED",
         {O::OutputNeeded, O::PatchFormat},
         patchCommand},
        {"apply-patch",
         "IMAGE PATCH",
         "write IMAGE patched (OUT may be IMAGE), once the result is checked",
         {O::OutputNeeded, O::PatchFormat},
         applyPatchCommand},
        {"help", "[COMMAND]", "this text, or the options of COMMAND", {}, helpCommand},
    };
    return table;
}

// Names are compared exactly, and "help help" works because "help" is in the table too. An unknown
// name is a usage error.
int helpCommand(const CommandLine& line, CliStreams& io)
{
    if (line.operands.size() > 1) {
        throw UsageError("\"help\" takes [COMMAND]");
    }
    if (line.operands.empty()) {
        io.out << usageText(commandTable());
        return 0;
    }
    for (const Command& command : commandTable()) {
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
    // Works on the raw arguments, since the parse may be what failed. A line starting with "set"
    // points to "morvane-cli set --help"; an empty line, an unknown command or "help" points to
    // the general help.
    for (const Command& command : commandTable()) {
        if (!args.empty() && args[0] == command.name && args[0] != "help") {
            return "morvane-cli " + args[0] + " --help";
        }
    }
    return "morvane-cli --help";
}

} // namespace

const std::vector<Command>& commands()
{
    return commandTable();
}

// The one place where failures become an exit status: 2 for a wrong command line, otherwise the
// failure status of the command.
int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err)
{
    // Both live outside the try block so that the handlers can use them. Until the parse succeeds
    // the line is empty and the status 1, so an early failure is reported without a file name.
    CommandLine line;
    int failureStatus = 1;
    try {
        const ParsedLine parsed = parseCommandLine(args, commandTable());
        line = parsed.line;
        failureStatus = parsed.command->failureStatus;
        CliStreams io{in, out, err};
        int status = 0;
        // A request for help is answered from the parse alone, and the handler does not run.
        if (parsed.help) {
            out << *parsed.help;
        } else {
            status = parsed.command->run(line, io);
        }
        // Output that never arrived (a full disk, say) must not pass for success.
        out.flush();
        if (!out) {
            // Thrown inside the try block, so it is reported like any other failure. Files the
            // command has saved by then stay saved.
            throw Refusal("cannot write to standard output");
        }
        return status;
    } catch (const UsageError& usage) {
        // Handlers are tried in order, so the specific ones must stand before std::exception, or
        // they would never be reached.
        err << "morvane-cli: " << usage.what() << " (" << helpHint(args) << " shows the usage)\n";
        return 2;
    } catch (const FileAccessError& failure) {
        // A FileAccessError is built with the path it concerns, which need not be the first
        // operand, so no subject is put in front.
        err << "morvane-cli: " << failure.what() << "\n";
        return failureStatus;
    } catch (const std::exception& failure) {
        err << "morvane-cli: " << subjectOf(line) << failure.what() << "\n";
        return failureStatus;
    }
}

} // namespace morvane::cli
