/*
 * Builds import previews, comparisons, reverts and export text from records held in memory,
 * without changing the records passed in. An import is planned against the current bytes and comes
 * back as before and after bytes with the lines that describe them, so the caller decides whether
 * to enter it. A comparison has to come from readComparison before differencesFrom or revertChange
 * use it, because they take an entry number as an index into both sets of records. The export
 * needs no pending records: it walks plain vectors in list order and looks up companion data by
 * species record.
 */
#include "RecordsTransfer.h"

#include "BulkEdit.h"
#include "CliErrors.h"
#include "CliEvolutions.h"
#include "FieldChanges.h"
#include "LevelUpJson.h"
#include "LevelUpText.h"
#include "RecordJson.h"
#include "RecordReader.h"
#include "SpeciesSelection.h"
#include "TableEdits.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace morvane::cli {

namespace {

// The document's evolution records as they are now, in the shape the import's plan compares.
EvolutionArchive heldEvolutions(const PendingRecords& records)
{
    EvolutionArchive held;
    held.records = records.allEvolutions();
    // Bytes and offsets grow together in record order, so that one index serves for both.
    for (int record = 0; record < records.memberCount(CompanionKind::Evolutions); ++record) {
        const MemberBytes& bytes = records.member(CompanionKind::Evolutions, record);
        // Starting from zeros gives a shorter member a zero tail; the copy relies on no member
        // being longer than RecordBytes.
        RecordBytes member{};
        std::copy(bytes.begin(), bytes.end(), member.begin());
        held.bytes.push_back(member);
        held.offsets.push_back(0); // the plan's save is not used: the document saves them
    }
    return held;
}

// An import that would change records of a companion file the window has not read (`what`:
// "evolutions", "level-up lists"), its first change shown.
[[noreturn]] void refuseUnread(const std::string& path, const char* what,
                               const std::vector<std::string>& lines)
{
    // `lines` must hold at least one line, so callers come here only with a plan that changes
    // something. The ellipsis shows that further changes follow the one quoted.
    throw Refusal(path + " changes " + what + " (" + lines.front() +
                  (lines.size() > 1 ? " …" : "") +
                  "), which the window has not read; nothing was entered");
}

} // namespace

ImportPreview previewImport(const std::string& path, const std::string& text,
                            const PendingRecords& records)
{
    const Game& game = records.game();
    // Filled in entry order from the held bytes, so the plan's "before" is what the window shows
    // now, not what the file last held.
    ListRecords now{records.source(), {}, {}};
    for (int entry = 0; entry < records.entryCount(); ++entry) {
        now.records.push_back(records.bytes(entry));
    }
    const ImportEdits edits = editsFrom(path, text, game);
    // The values refused while reading the text go in with the edits, so that one refusal can list
    // them together with those the plan rejects.
    const std::vector<PlannedRecord> plan = planEdits(now, edits.edits, true, &edits.refused);
    ImportPreview preview;
    preview.notes = edits.notes;
    // The evolution records and level-up lists the document holds (read when the window
    // first needed them) are compared as they are now, edits not saved yet included.
    std::set<int> changedSpecies;
    // Evolution changes count as values, one for each line; a level-up list counts once as a
    // whole, however many of its entries change.
    std::size_t memberValues = 0;
    std::size_t lists = 0;
    if (records.hasMembers(CompanionKind::Evolutions)) {
        const EvolutionPlan evolutions =
            plannedImportEvolutions(heldEvolutions(records), game, edits);
        // `positions` and `save.records` run in parallel. The change is keyed by species record,
        // while changedSpecies holds list positions, as the field edits below do.
        for (std::size_t i = 0; i < evolutions.positions.size(); ++i) {
            const int record = recordOf(evolutions.positions[i], game);
            const RecordBytes& after = evolutions.save.records[i].after;
            preview.change.members.push_back({CompanionKind::Evolutions, record,
                                              records.member(CompanionKind::Evolutions, record),
                                              MemberBytes(after.begin(), after.end())});
            changedSpecies.insert(evolutions.positions[i]);
        }
        preview.lines.insert(preview.lines.end(), evolutions.lines.begin(), evolutions.lines.end());
        memberValues += evolutions.lines.size();
    } else {
        // Without held members the plan is made against the source's own file, just to learn
        // whether the import would alter it. An input that repeats the values already there
        // passes; a real change is refused, since there is no held member to give as its "before".
        const EvolutionPlan evolutions = plannedImportEvolutions(records.source(), edits);
        if (!evolutions.save.records.empty()) {
            refuseUnread(path, "evolutions", evolutions.lines);
        }
        if (!evolutions.note.empty()) {
            preview.notes.push_back(evolutions.note);
        }
    }
    if (records.hasMembers(CompanionKind::LevelUpMoves)) {
        LevelUpImportPlan levelUp;
        // The lambda hands over the lists as held, so a list already edited in the window is
        // compared in its edited form.
        plannedLevelUpLists(
            levelUp, [&records](int record) { return records.levelUpList(record); },
            records.memberCount(CompanionKind::LevelUpMoves), game, edits);
        for (const auto& [record, entries] : levelUp.lists) {
            // Encoding a list can fail on its contents. The error becomes a Refusal naming the
            // file, so the caller meets the same exception as for other rejected input; the
            // half-built preview is simply dropped.
            try {
                preview.change.members.push_back(
                    {CompanionKind::LevelUpMoves, record,
                     records.member(CompanionKind::LevelUpMoves, record),
                     records.levelUpMember(record, entries)});
            } catch (const std::invalid_argument& error) {
                throw Refusal(path + ": " + error.what() + ". Nothing was written.");
            }
        }
        changedSpecies.insert(levelUp.positions.begin(), levelUp.positions.end());
        preview.lines.insert(preview.lines.end(), levelUp.lines.begin(), levelUp.lines.end());
        lists = levelUp.lists.size();
    } else {
        const LevelUpImportPlan levelUp = plannedImportLevelUp(records.source(), edits);
        if (!levelUp.lists.empty()) {
            refuseUnread(path, "level-up lists", levelUp.lines);
        }
        if (!levelUp.note.empty()) {
            preview.notes.push_back(levelUp.note);
        }
    }
    std::size_t values = 0;
    for (const PlannedRecord& record : plan) {
        // Notes are collected before unchanged records are skipped: a given value may be turned
        // into the one already held, and the user should still be told.
        for (const EntryNote& n : record.notes) {
            preview.notes.push_back(nameOf(record.position, game) + ": " + n.field + "=" + n.given +
                                    " became " + n.became);
        }
        if (record.after == record.before) {
            continue;
        }
        for (const FieldChange& change :
             recordChanges(record.position, record.before, record.after, game)) {
            preview.lines.push_back(changeLine(change, game));
            ++values;
        }
        // Entries, before and after must stay in step, one element each for a changed record.
        preview.change.entries.push_back(record.position);
        preview.change.before.push_back(record.before);
        preview.change.after.push_back(record.after);
        changedSpecies.insert(record.position);
    }
    // A species with two changed fields and one changed evolution line adds 3 to the values but 1
    // to the species, because the set holds its position once.
    preview.summary =
        changeSummary(values + memberValues, lists, changedSpecies.size(), game.species.size());
    return preview;
}

Comparison readComparison(const std::string& path, const PendingRecords& records)
{
    const Game& game = records.game();
    SourceResolution found = resolveSource(path);
    if (found.status == SourceResolution::Status::Opened && found.source->needsGameChoice()) {
        found = resolveSource(path, game.id); // the lone file is taken as the open file's game
    }
    // Checks whichever attempt came last, as the second can fail although the first opened the
    // file.
    if (found.status != SourceResolution::Status::Opened) {
        throw Refusal(path + ": " + found.reason);
    }
    const Game* other = found.source->listsGame();
    // Sharing the family is enough, since its games share their species lists; a file with no
    // known list cannot be matched by position at all.
    if (other == nullptr || other->family != game.family) {
        throw Refusal(path + " holds " +
                      (other != nullptr ? std::string(familyName(other->family)) + " species"
                                        : std::string("species of another list")) +
                      ", whose lists differ from those of " + std::string(familyName(game.family)) +
                      "; its records cannot be compared");
    }
    return {path, readListRecords(*found.source)};
}

Differences differencesFrom(const PendingRecords& records, const Comparison& other)
{
    Differences out;
    const Game& game = records.game();
    for (int entry = 0; entry < records.entryCount(); ++entry) {
        // The other file's record is the "before" side: with 90 there and 120 here, the line reads
        // "90 → 120".
        const auto changes = recordChanges(entry, other.records.at(static_cast<std::size_t>(entry)),
                                           records.bytes(entry), game);
        for (const FieldChange& change : changes) {
            out.lines.push_back(changeLine(change, game));
        }
        if (!changes.empty()) {
            out.entries.push_back(entry);
        }
    }
    // Lines count single values and entries count species, so three differing fields of one
    // species give "3 values differ in 1 species".
    out.summary = std::to_string(out.lines.size()) +
                  (out.lines.size() == 1 ? " value differs in " : " values differ in ") +
                  std::to_string(out.entries.size()) + " species";
    return out;
}

RecordsChange revertChange(const PendingRecords& records, const Comparison& other,
                           const std::vector<int>& entries)
{
    RecordsChange change;
    for (const int entry : entries) {
        const RecordBytes& now = records.bytes(entry);
        // The current bytes are the base and only fields are taken over, which keeps the bits
        // outside them. Comparing whole records afterwards is therefore enough to drop entries
        // with nothing to revert.
        const RecordBytes back =
            withFieldsOf(other.records.at(static_cast<std::size_t>(entry)), now, records.game());
        if (back != now) {
            change.entries.push_back(entry);
            change.before.push_back(now);
            change.after.push_back(back);
        }
    }
    return change;
}

std::string exportText(const SpeciesSource& source, const std::vector<RecordBytes>& records,
                       bool csv, MachineCells machines,
                       const std::vector<EvolutionRecord>* evolutions, const LevelUpFile* levelUp)
{
    // The source must know its lists' game; the pointer is used unchecked.
    const Game& game = *source.listsGame();
    const EvolutionNames names = evolutionNamesOf(game);
    // A record past the evolution file's end has no entries: seven unused ones keep the shape.
    const auto evolutionsOf = [&](int position) {
        const auto record = static_cast<std::size_t>(recordOf(position, game));
        return record < evolutions->size() ? (*evolutions)[record] : EvolutionRecord{};
    };
    // Covers both a missing file and a record past its end, so `list` is called only for members
    // that exist.
    const auto hasLevelUp = [&](int position) {
        return levelUp != nullptr && recordOf(position, game) < levelUp->memberCount();
    };
    const auto count = static_cast<int>(records.size());
    std::string text = csv ? "" : "[\n";
    for (int p = 0; p < count; ++p) {
        const SpeciesRecord record = decode(records[static_cast<std::size_t>(p)], game);
        if (csv) {
            Json more = evolutions != nullptr ? evolutionCsvColumns(evolutionsOf(p), names)
                                              : Json::object();
            if (levelUp != nullptr) {
                // Every row has the cell, so that the header's columns fit each of them.
                more[std::string(kLevelUpKey)] =
                    hasLevelUp(p)
                        ? Json(formatLevelUp(levelUp->list(recordOf(p, game)).entries, game.moves))
                        : Json();
            }
            // Null tells the CSV writer that there are no extra columns.
            const Json* const moreColumns = more.empty() ? nullptr : &more;
            // The names line comes from the first record with the same extra columns as its
            // values, so header and cells agree; it has to be appended before those values.
            if (p == 0) {
                appendSpeciesCsv(text, source, p, record, machines, CsvLine::Names, moreColumns);
            }
            appendSpeciesCsv(text, source, p, record, machines, CsvLine::Values, moreColumns);
        } else {
            appendSpeciesJson(text, source, p, record);
            if (evolutions != nullptr || hasLevelUp(p)) {
                // Reopens the finished object to add keys after "game": {…} becomes
                // {…,"evolutions":…}. The leading comma is valid because the object already has
                // keys, and the brace is put back once both additions are done.
                text.pop_back(); // the object's closing brace
                if (evolutions != nullptr) {
                    text += ",\"evolutions\":" + evolutionsJson(evolutionsOf(p), names).dump();
                }
                if (hasLevelUp(p)) {
                    text += ",\"" + std::string(kLevelUpKey) + "\":" +
                            levelUpJson(levelUp->list(recordOf(p, game)).entries, game).dump();
                }
                text += "}";
            }
            // Three entries get two ",\n" separators, and the last one closes the array instead.
            text += p + 1 < count ? ",\n" : "\n]\n";
        }
    }
    return text;
}

} // namespace morvane::cli
