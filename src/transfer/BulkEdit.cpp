#include "BulkEdit.h"

#include "ArchiveSave.h"
#include "Backup.h"
#include "BackupCopy.h"
#include "CliErrors.h"
#include "FieldChanges.h"
#include "HexFunctions.h"
#include "RecordCodec.h"
#include "RecordEntry.h"
#include "RecordFile.h"
#include "RecordReader.h"
#include "RecordSaveError.h"
#include "SpeciesSelection.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace morvane::cli {
namespace {

// Enters the edit's values into the record, each through its field's entry function. A
// refused value is added to `refused` (nothing of it is entered) and the others are still
// entered; so is a species given a gender without its ratio, and both abilities "None" once
// an ability was entered (the window's warning).
std::vector<EntryNote> enterEdit(SpeciesRecord& record, const SpeciesEdit& edit, const Game& game,
                                 bool skipShown, std::vector<RefusedValue>& refused)
{
    std::vector<EntryNote> notes;
    bool abilityEntered = false;
    // A species given a gender needs its ratio; one whose gender is taken away has none.
    bool ratioNeeded = false;
    if (edit.genderless && *edit.genderless != record.genderless) {
        ratioNeeded = record.genderless;
        record.genderless = *edit.genderless;
    }
    for (const Assignment& given : edit.assignments) {
        try {
            const Assignment a = resolvedEntry(record, given, game);
            const FieldSpec& field = fieldOf(a);
            if (field.kind == FieldKind::Gender) {
                ratioNeeded = false;
            }
            if (skipShown && showsAlready(record, a, game)) {
                continue;
            }
            if (auto note = enterValue(record, a, game)) {
                notes.push_back(std::move(*note));
            }
            abilityEntered = abilityEntered || field.list == ValueList::Abilities;
        } catch (const Refusal& refusal) {
            refused.push_back({exportColumnOf(given.field), refusal.what()});
        }
    }
    if (ratioNeeded) {
        refused.push_back(
            {"gender.genderless",
             "gender.genderless=false: give the ratio it gets in gender.value (0-254)."});
    }
    if (abilityEntered && !abilityProblem(record).empty()) {
        refused.push_back({"abilities", abilityProblem(record)});
    }
    return notes;
}

// "Pikachu: hp=x: …", or with where the input gives it, "Pikachu (row 3, baseStats.hp): …".
std::string refusalLine(const std::string& name, const SpeciesEdit& edit, const RefusedValue& value)
{
    if (edit.origin.empty()) {
        return name + ": " + value.reason;
    }
    return name + " (" + edit.origin + (value.column.empty() ? "" : ", " + value.column) +
           "): " + value.reason;
}

// One refusal as one line; several as a count and one indented line each.
[[noreturn]] void refuseAll(const std::vector<std::string>& lines)
{
    if (lines.size() == 1) {
        const std::string& line = lines.front();
        const bool ended = !line.empty() && (line.back() == '.' || line.back() == '!');
        throw Refusal(line + (ended ? " " : ". ") + "Nothing was written.");
    }
    std::string text = std::to_string(lines.size()) + " values refused; nothing was written:";
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    throw Refusal(text);
}

std::string joinedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? std::string("none") : text;
}

// Removes the backup copies made for a save that then wrote nothing; returns their names.
std::string removeCopies(const std::vector<std::string>& copies)
{
    std::string removed;
    for (const std::string& copy : copies) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        removed += (removed.empty() ? "" : ", ") + copy;
    }
    return removed;
}

// Whether the evolution records lie in a file other than the species file.
bool inAFileOfTheirOwn(const ListRecords& read, const EvolutionSave& evolutions)
{
    if (evolutions.path.empty() || evolutions.path == read.file()) {
        return false;
    }
    return !evolutions.file || evolutions.file->device != read.identity.device ||
           evolutions.file->inode != read.identity.inode;
}

// The copies `backup` asks for of each file, made before the first write; when one is refused,
// those already made are removed and nothing is written.
std::vector<std::string> backUpEach(const std::vector<std::string>& files,
                                    const BackupRequest& backup)
{
    if (!backup.wanted()) {
        return {};
    }
    // Two files of one name backed up into one folder would take each other's copy as theirs.
    if (backup.keep) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            for (std::size_t j = i + 1; j < files.size(); ++j) {
                const std::string folder = backup.folder.value_or(std::string());
                if (backupPathFor(files[i], folder) == backupPathFor(files[j], folder)) {
                    throw Refusal("the backups of " + files[i] + " and " + files[j] +
                                  " would both be " + backupPathFor(files[i], folder) +
                                  "; nothing was written. Give another folder with --backup-dir "
                                  "DIR, or leave out --backup.");
                }
            }
        }
    }
    std::vector<std::string> copies;
    try {
        for (const std::string& file : files) {
            const std::vector<std::string> made = backUp(file, backup);
            copies.insert(copies.end(), made.begin(), made.end());
        }
    } catch (const Refusal&) {
        removeCopies(copies);
        throw;
    }
    return copies;
}

// The species records and the evolution records of a file of their own, as one save across the
// two files. Each file is committed whole or put back (saveArchives), so a failure leaves each
// holding all its old records or all its new ones, and the message says which.
void saveWithEvolutionFile(const ListRecords& read, const std::vector<PlannedRecord>& plan,
                           const BackupRequest& backup, const EvolutionSave& evolutions)
{
    std::vector<ArchiveSave> saves;
    std::vector<std::string> speciesLabels;
    ArchiveSave species{speciesArchive(read.source), {}};
    for (const PlannedRecord& record : plan) {
        if (record.after == record.before) {
            continue;
        }
        const int number = recordOf(record.position, read.game());
        const std::int32_t offset = species.archive.recordOffset(number);
        const bool whole = offset + RecordLayout::kRecordSize <= read.identity.size;
        species.writes.push_back({number, {record.before, whole, read.identity}, record.after});
        speciesLabels.push_back(nameOf(record.position, read.game()));
    }
    saves.push_back(std::move(species));
    const FileIdentity evolutionFile = evolutions.file.value_or(fileIdentity(evolutions.path));
    std::vector<std::string> evolutionLabels;
    for (const PlannedEvolution& record : evolutions.records) {
        if (record.offset < 0 ||
            record.offset + RecordLayout::kRecordSize > std::numeric_limits<std::int32_t>::max()) {
            throw SaveRefusal(record.label + ": the record lies beyond the first 2 GB of the "
                                             "file. Nothing was written.",
                              true);
        }
        // Each record as an archive of one member where it lies: the members' places come
        // from the archive's own table, never from a layout assumed here. The file's
        // confirmed bytes are checked once, with its first record.
        const bool whole = record.offset + RecordLayout::kRecordSize <= evolutionFile.size;
        saves.push_back(memberSave(evolutions.path, record.offset,
                                   evolutionLabels.empty() ? evolutions.confirmed : SourceCheck{},
                                   {record.before, whole, evolutionFile}, record.after));
        evolutionLabels.push_back(record.label);
    }
    std::vector<std::string> written;
    if (!speciesLabels.empty()) {
        written.push_back(read.file());
    }
    if (!evolutionLabels.empty()) {
        written.push_back(evolutions.path);
    }
    const std::vector<std::string> copies = backUpEach(written, backup);
    FilesSaveProgress progress;
    try {
        saveArchives(saves, false, progress);
    } catch (const FileAccessError& failure) {
        const auto* error = dynamic_cast<const RecordSaveError*>(&failure);
        const bool failingUnchanged = error == nullptr || error->recordUnchanged();
        const auto committed = [&](const std::string& path) {
            return std::find(progress.committed.begin(), progress.committed.end(), path) !=
                   progress.committed.end();
        };
        std::vector<std::string> saved;
        std::vector<std::string> notSaved;
        std::vector<std::string> inDoubt;
        const auto place = [&](const std::string& path, const std::vector<std::string>& labels) {
            std::vector<std::string>& into = committed(path) ? saved
                                             : failure.path() == path && !failingUnchanged
                                                 ? inDoubt
                                                 : notSaved;
            into.insert(into.end(), labels.begin(), labels.end());
        };
        place(read.file(), speciesLabels);
        place(evolutions.path, evolutionLabels);
        const bool nothingWritten = progress.committed.empty() && failingUnchanged;
        std::string message = failure.path() + ": " + failure.reason();
        if (nothingWritten && !copies.empty()) {
            message += "; the backup " + removeCopies(copies) + " made for this save was removed";
        }
        message += ". Saved: " + joinedNames(saved) + ". Not saved: " + joinedNames(notSaved) + ".";
        if (!inDoubt.empty()) {
            message += error != nullptr && error->kind() == RecordSaveError::Kind::NotFlushed
                           ? " Written, but not confirmed on the disk: "
                           : " Partly written (check the file): ";
            message += joinedNames(inDoubt) + ".";
        }
        throw SaveRefusal(message, nothingWritten);
    } catch (const std::invalid_argument& overlap) {
        removeCopies(copies);
        throw SaveRefusal(overlap.what(), true);
    }
}

} // namespace

ListRecords readListRecordsOf(const SpeciesSource& source, bool forced)
{
    // The identity is taken before and after the read, so that it is the file that was read.
    // The file is resolved again in between: one put in its place since the source was
    // resolved (another image, an archive of another layout) would be written at the old
    // positions, outside its species records.
    const std::string& file = source.path;
    const Game* const one = source.game();
    const std::optional<GameId> asked = one != nullptr ? std::optional(one->id) : std::nullopt;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const FileIdentity identity = fileIdentity(file);
        const SourceResolution now = resolveSource(file, asked);
        const bool taken = now.status == SourceResolution::Status::Opened ||
                           (forced && now.status == SourceResolution::Status::Questionable);
        if (!taken || !now.source->samePlaces(source)) {
            throw FileAccessError(file, 1, "cannot read the species",
                                  "the file is no longer the one that was opened (replaced or "
                                  "rewritten since); nothing was written");
        }
        ListRecords read{source, identity, readListRecords(source)};
        if (fileIdentity(file) == read.identity) {
            return read;
        }
    }
    throw FileAccessError(file, 1, "cannot read the species",
                          "the file kept changing while it was read");
}

std::vector<PlannedRecord> planEdits(const ListRecords& read, const std::vector<SpeciesEdit>& edits,
                                     bool skipShown, const std::vector<std::string>* everyRefusal)
{
    const Game& game = read.game();
    std::vector<PlannedRecord> plan;
    std::vector<std::string> refusals =
        everyRefusal != nullptr ? *everyRefusal : std::vector<std::string>{};
    for (const SpeciesEdit& edit : edits) {
        const RecordBytes& before = read.records.at(static_cast<std::size_t>(edit.position));
        std::vector<RefusedValue> refused = edit.refused;
        SpeciesRecord record = decode(before, game);
        auto notes = enterEdit(record, edit, game, skipShown, refused);
        if (!refused.empty()) {
            const std::string name = nameOf(edit.position, read.game());
            for (const RefusedValue& value : refused) {
                refusals.push_back(refusalLine(name, edit, value));
            }
            if (everyRefusal == nullptr) {
                break;
            }
            continue;
        }
        const RecordBytes after = encode(record, before, game);
        if (after != before) {
            plan.push_back({edit.position, before, after, std::move(notes)});
        } else if (!notes.empty()) {
            plan.push_back({edit.position, before, before, std::move(notes)});
        }
    }
    if (!refusals.empty()) {
        refuseAll(refusals);
    }
    return plan;
}

std::optional<std::string> savePlanned(const ListRecords& read,
                                       const std::vector<PlannedRecord>& plan,
                                       const BackupRequest& backup, const EvolutionSave* evolutions)
{
    if (evolutions != nullptr && !evolutions->records.empty() &&
        inAFileOfTheirOwn(read, *evolutions)) {
        saveWithEvolutionFile(read, plan, backup, *evolutions);
        return std::nullopt;
    }
    std::vector<RecordWrite> writes;
    std::vector<std::string> labels; // what each write saves, for the messages
    for (const PlannedRecord& record : plan) {
        if (record.after == record.before) {
            continue; // a value that became what the record holds
        }
        // The editor took the source: its records lie within 32 bits.
        const int number = recordOf(record.position, read.game());
        const auto offset = static_cast<std::int32_t>(read.source.recordPosition(number));
        const bool whole = offset + RecordLayout::kRecordSize <= read.identity.size;
        writes.push_back({offset, {record.before, whole, read.identity}, record.after});
        labels.push_back(nameOf(record.position, read.game()));
    }
    SourceCheck confirmed = read.source.confirmed;
    if (evolutions != nullptr && !evolutions->records.empty()) {
        for (const PlannedEvolution& record : evolutions->records) {
            if (record.offset < 0 || record.offset + RecordLayout::kRecordSize >
                                         std::numeric_limits<std::int32_t>::max()) {
                throw SaveRefusal(record.label + ": the record lies beyond the first 2 GB of the "
                                                 "file. Nothing was written.",
                                  true);
            }
            const auto offset = static_cast<std::int32_t>(record.offset);
            const bool whole = offset + RecordLayout::kRecordSize <= read.identity.size;
            writes.push_back({offset, {record.before, whole, read.identity}, record.after});
            labels.push_back(record.label);
        }
        // One check under the lock of everything the save writes into.
        confirmed.regions.insert(confirmed.regions.end(), evolutions->confirmed.regions.begin(),
                                 evolutions->confirmed.regions.end());
    }
    const auto names = [&](std::size_t from, std::size_t to) {
        return joinedNames(
            std::vector<std::string>(labels.begin() + static_cast<std::ptrdiff_t>(from),
                                     labels.begin() + static_cast<std::ptrdiff_t>(to)));
    };
    // The file was checked as read; the copy comes next, and the save confirms the source
    // under the lock after it (another program may write in the time the copy takes).
    const std::vector<std::string> copies =
        backup.wanted() ? backUp(read.file(), backup) : std::vector<std::string>();
    SaveProgress progress;
    try {
        saveRecords(read.file(), writes, {false, false}, progress, confirmed);
    } catch (const FileAccessError& failure) {
        const auto* refused = dynamic_cast<const RecordSaveError*>(&failure);
        const bool nothingWritten =
            progress.saved == 0 && refused != nullptr && refused->recordUnchanged();
        std::string message = labels[progress.failing] + ": " + failure.reason();
        if (nothingWritten && !copies.empty()) {
            message += "; the backup " + removeCopies(copies) + " made for this save was removed";
        } else {
            try {
                syncFile(read.file()); // what was saved stays saved
            } catch (const FileAccessError& notFlushed) {
                message += "; then " + notFlushed.reason();
            }
        }
        throw SaveRefusal(message + ". Saved: " + names(0, progress.saved) +
                              ". Not saved: " + names(progress.saved, labels.size()) + ".",
                          nothingWritten);
    } catch (const std::invalid_argument& overlap) {
        removeCopies(copies);
        throw SaveRefusal(overlap.what(), true);
    }
    if (writes.empty()) {
        return std::nullopt;
    }
    try {
        syncFile(read.file());
    } catch (const FileAccessError& notFlushed) {
        return names(0, labels.size()) + ": written, but they may not be on the disk (" +
               notFlushed.reason() + ")";
    }
    return std::nullopt;
}

std::size_t listChanges(std::ostream& out, const Game& game, const std::vector<PlannedRecord>& plan)
{
    std::size_t values = 0;
    for (const PlannedRecord& record : plan) {
        for (const FieldChange& change :
             recordChanges(record.position, record.before, record.after, game)) {
            out << changeLine(change, game) << "\n";
            ++values;
        }
    }
    return values;
}

void reportNotes(std::ostream& err, const std::string& file, const Game& game,
                 const std::vector<PlannedRecord>& plan)
{
    for (const PlannedRecord& record : plan) {
        for (const EntryNote& n : record.notes) {
            err << "morvane-cli: " << file << ": " << nameOf(record.position, game) << ": "
                << n.field << "=" << n.given << " became " << n.became << "\n";
        }
    }
}

} // namespace morvane::cli
