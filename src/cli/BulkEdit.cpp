#include "BulkEdit.h"

#include "AsciiCase.h"
#include "Backup.h"
#include "CliErrors.h"
#include "FieldChanges.h"
#include "HexFunctions.h"
#include "RecordCodec.h"
#include "RecordFile.h"
#include "RecordReader.h"
#include "RecordSaveError.h"
#include "SpeciesEditor.h"
#include "SpeciesSelection.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

namespace morvane::cli {
namespace {

struct GenderChange
{
    bool genderless;
    int value; // the slider position a species with a gender gets
};

// Loads the species from its bytes and enters its values. A gender the editor cannot give or
// take away (the slider of a species without gender is disabled) is collected in `gender` and
// written through the record codec instead. A refused value is added to `refused` (nothing of
// it is entered) and the others are still entered.
std::vector<EntryNote> enterEdit(SpeciesEditor& editor, const SpeciesEdit& edit,
                                 const RecordBytes& bytes, bool skipShown,
                                 std::optional<GenderChange>& gender,
                                 std::vector<RefusedValue>& refused)
{
    editor.showRecord(edit.position, bytes);
    std::vector<EntryNote> notes;
    bool abilityEntered = false;
    const bool genderless = !editor.state().hsGenRat.Enabled;
    bool ratioNeeded = false;
    if (edit.genderless && *edit.genderless != genderless) {
        gender = GenderChange{true, 0};
        ratioNeeded = genderless; // a species given a gender needs its ratio
    }
    for (const Assignment& given : edit.assignments) {
        try {
            const Assignment a = resolvedEntry(editor, given);
            if (isGenderField(a) && (equalIgnoringAsciiCase(a.value, "genderless") || genderless ||
                                     gender.has_value())) {
                std::optional<EntryNote> note;
                gender = equalIgnoringAsciiCase(a.value, "genderless")
                             ? GenderChange{true, 0}
                             : GenderChange{false, genderSliderPosition(a.value, note)};
                if (note) {
                    notes.push_back(std::move(*note));
                }
                ratioNeeded = false;
                continue;
            }
            if (skipShown && showsAlready(editor, a)) {
                continue;
            }
            if (auto note = enterValue(editor, a)) {
                notes.push_back(std::move(*note));
            }
            abilityEntered = abilityEntered || isAbilityField(a);
        } catch (const Refusal& refusal) {
            refused.push_back({exportColumnOf(given.field), refusal.what()});
        }
    }
    if (ratioNeeded) {
        refused.push_back(
            {"gender.genderless",
             "gender.genderless=false: give the ratio it gets in gender.value (0-254)."});
    }
    // Entering an ability leaves its list; both at "None" is the window's warning.
    if (abilityEntered && editor.cboAB_LostFocus(0)) {
        refused.push_back({"abilities", std::string(SpeciesEditor::kAbilityWarningText)});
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

RecordBytes composed(const SpeciesEditor& editor, const RecordBytes& before,
                     const std::optional<GenderChange>& gender)
{
    const RecordBytes shown = editor.composeRecord(before);
    if (!gender) {
        return shown;
    }
    SpeciesRecord record = decode(shown, editor.game());
    record.genderless = gender->genderless;
    record[FieldId::gender] = gender->value;
    return encode(record, shown, editor.game());
}

std::string joinedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? std::string("none") : text;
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
    SpeciesEditor editor;
    editor.setSource(read.source);
    std::vector<PlannedRecord> plan;
    std::vector<std::string> refusals =
        everyRefusal != nullptr ? *everyRefusal : std::vector<std::string>{};
    for (const SpeciesEdit& edit : edits) {
        const RecordBytes& before = read.records.at(static_cast<std::size_t>(edit.position));
        std::optional<GenderChange> gender;
        std::vector<RefusedValue> refused = edit.refused;
        auto notes = enterEdit(editor, edit, before, skipShown, gender, refused);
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
        const RecordBytes after = composed(editor, before, gender);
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
                                       const BackupRequest& backup)
{
    std::vector<RecordWrite> writes;
    std::vector<int> positions;
    for (const PlannedRecord& record : plan) {
        if (record.after == record.before) {
            continue; // a value that became what the record holds
        }
        // The editor took the source: its records lie within 32 bits.
        const int number = read.game().species[static_cast<std::size_t>(record.position)].record;
        const auto offset = static_cast<std::int32_t>(read.source.recordPosition(number));
        const bool whole = offset + RecordLayout::kRecordSize <= read.identity.size;
        writes.push_back({offset, {record.before, whole, read.identity}, record.after});
        positions.push_back(record.position);
    }
    const auto names = [&](std::size_t from, std::size_t to) {
        std::vector<std::string> list;
        for (std::size_t i = from; i < to; ++i) {
            list.push_back(nameOf(positions[i], read.game()));
        }
        return joinedNames(list);
    };
    // The file was checked as read; the copy comes next, and the save confirms the source
    // under the lock after it (another program may write in the time the copy takes).
    const std::vector<std::string> copies =
        backup.wanted() ? backUp(read.file(), backup) : std::vector<std::string>();
    const auto removeCopies = [&copies] {
        std::string removed;
        for (const std::string& copy : copies) {
            std::error_code ignored;
            std::filesystem::remove(copy, ignored);
            removed += (removed.empty() ? "" : ", ") + copy;
        }
        return removed;
    };
    SaveProgress progress;
    try {
        saveRecords(read.file(), writes, {false, false}, progress, read.source.confirmed);
    } catch (const FileAccessError& failure) {
        const auto* refused = dynamic_cast<const RecordSaveError*>(&failure);
        const bool nothingWritten =
            progress.saved == 0 && refused != nullptr && refused->recordUnchanged();
        std::string message =
            nameOf(positions[progress.failing], read.game()) + ": " + failure.reason();
        if (nothingWritten && !copies.empty()) {
            message += "; the backup " + removeCopies() + " made for this save was removed";
        } else {
            try {
                syncFile(read.file()); // what was saved stays saved
            } catch (const FileAccessError& notFlushed) {
                message += "; then " + notFlushed.reason();
            }
        }
        throw SaveRefusal(message + ". Saved: " + names(0, progress.saved) +
                              ". Not saved: " + names(progress.saved, positions.size()) + ".",
                          nothingWritten);
    } catch (const std::invalid_argument& overlap) {
        removeCopies();
        throw SaveRefusal(overlap.what(), true);
    }
    if (writes.empty()) {
        return std::nullopt;
    }
    try {
        syncFile(read.file());
    } catch (const FileAccessError& notFlushed) {
        return names(0, positions.size()) + ": written, but they may not be on the disk (" +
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
