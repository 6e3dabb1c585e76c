/*
 * Runs the steps around a write of the open file and turns their outcome into texts for the
 * windows. saveDocument takes them in order: beforeWrite settles whether the source is still the
 * file that was opened and whether an image needs a copy, the document then writes, and
 * afterNothingWritten takes back a copy that proved needless. writeShown does the writing alone,
 * so its caller has to run beforeWrite first. The steps share m_copyMadeForSave and m_backupNote,
 * which are cleared on the way to a new copy so that nothing from an earlier save leaks into this
 * one.
 */
#include "SaveController.h"

#include "FileErrorBox.h"
#include "FileMemory.h"
#include "FormStyle.h"
#include "data/BackupCopy.h"
#include "data/FileByteSource.h"
#include "data/HexFunctions.h"
#include "data/LevelUpSave.h"
#include "data/RecordSaveError.h"
#include "editor/SpeciesEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace morvane {

namespace {

// The copy of an image goes beside it unless the user chose another folder for it.
QString copyPathIn(const QString& image, const QString& folder)
{
    return fromUtf8(backupPathFor(image.toStdString(), folder.toStdString()));
}

// At most this many names in the list of those a save could not save.
constexpr qsizetype kNamesTold = 10;

// One line per record or kind a save did not save.
QStringList failureLines(const PendingRecords& document, const SaveAllResult& result)
{
    QStringList lines;
    for (const auto& [entry, reason] : result.failed) {
        // With 13 failed records, ten are named and the eleventh line reads "… and 3 more".
        if (lines.size() == kNamesTold) {
            lines << QStringLiteral("\u2026 and %1 more").arg(result.failed.size() - kNamesTold);
            break;
        }
        lines << QStringLiteral("%1: %2").arg(fromUtf8(document.name(entry)), fromUtf8(reason));
    }
    // A failure of the one save of species and evolution records is said with each species.
    if (!result.evolutionsFailure.empty() && result.failed.empty())
        lines << QStringLiteral("Evolutions: %1").arg(fromUtf8(result.evolutionsFailure));
    // This failure and the next are added whatever happened to the species, so a save that wrote
    // all its species can still return lines, and saveDocument then counts it as not ok.
    if (!result.levelUpFailure.empty())
        lines << QStringLiteral("Level-up moves: %1").arg(fromUtf8(result.levelUpFailure));
    if (!result.syncFailure.empty())
        lines << QStringLiteral("Written, but not put on the disk: %1")
                     .arg(fromUtf8(result.syncFailure));
    return lines;
}

} // namespace

SaveController::SaveController(AskUser& ask, FileMemory& memory, SpeciesEditor& editor,
                               QWidget* owner)
    : m_ask(ask), m_memory(memory), m_editor(editor), m_owner(owner)
{}

void SaveController::tellFileError(const QString& path, const QString& reason)
{
    showFileError(m_ask, m_owner, path, reason);
}

bool SaveController::beforeWrite(QString& failure)
{
    // Cleared before the source check, because a failed check skips keepImageCopy. A path left
    // from an earlier save would otherwise make afterNothingWritten delete that save's copy.
    m_copyMadeForSave.clear();
    // The source is confirmed first, so a file that was rewritten is refused before the user is
    // asked about a copy or one is made.
    return confirmSourceBeforeSave(failure) && keepImageCopy(failure);
}

bool SaveController::confirmSourceBeforeSave(QString& failure)
{
    if (!m_sourceDoubtful)
        return true;
    // A copy is resolved, so the editor's own source keeps what was confirmed at opening and can
    // be compared with the result.
    SpeciesSource again = m_editor.source();
    try {
        again.resolveAgain();
        // A mismatch is thrown so that it ends in the same handler as a file that cannot be
        // resolved at all: told once, returned in failure, and nothing written.
        if (again.confirmed != m_editor.source().confirmed)
            throw FileAccessError(again.path, 0, "cannot save",
                                  "the file was rewritten since it was opened (its header or "
                                  "species file changed); nothing was written, open it again");
    } catch (const FileAccessError& error) {
        failure = fromUtf8(error.reason());
        tellFileError(fromUtf8(again.path), failure);
        return false;
    }
    // Cleared only on success. After a refusal the doubt stays, and the next save checks the file
    // again.
    m_sourceDoubtful = false;
    return true;
}

void SaveController::afterNothingWritten(QString& failure)
{
    // Empty also when an existing backup was kept in place of a new copy, so an older backup is
    // never removed here.
    if (m_copyMadeForSave.isEmpty())
        return;
    // The sentence is appended only when the removal worked. The path is forgotten either way, so
    // a second call does nothing.
    if (QFile::remove(m_copyMadeForSave))
        failure += QStringLiteral(" The copy %1 made for this save was removed.")
                       .arg(QFileInfo(m_copyMadeForSave).fileName());
    m_copyMadeForSave.clear();
}

QString SaveController::withBackupNote(const QString& message)
{
    if (m_backupNote.isEmpty())
        return message;
    // The exchange empties the note as it is used, so it is told with one message and not repeated
    // with the next.
    return QStringLiteral("%1; %2").arg(message, std::exchange(m_backupNote, QString()));
}

SaveController::BackupWay SaveController::backUpOpenFile(bool stage, QString& failure,
                                                         QString& made)
{
    const QString file = fromUtf8(m_editor.source().path);
    // The first round tries the remembered folder, and each further round tries the one the user
    // has just picked. The loop ends with a copy, with the choice to go without one, with a
    // cancelled question, or with a file error.
    QString folder = m_memory.backupFolder(file);
    for (;;) {
        QString reason;
        bool inTheWay = false;
        try {
            const BackupCopy copy =
                stage
                    ? makeStageBackup(file.toStdString(), folder.toStdString(), std::time(nullptr))
                    : keepBackup(file.toStdString(), folder.toStdString());
            // Remembered only once a copy call has succeeded there, so a folder that refused the
            // copy does not become the next starting point.
            m_memory.setBackupFolder(file, folder);
            // Only a copy written now is this call's: one kept in its place is not.
            made = copy.status == BackupCopy::Status::Made ? fromUtf8(copy.path) : QString();
            m_backupNote = fromUtf8(copy.note);
            return BackupWay::Copied;
        } catch (const BackupRefused& refused) {
            // A refusal concerns the place of the copy, so it leads on to the question about
            // another folder. A FileAccessError below ends the attempt at once.
            reason = fromUtf8(refused.what());
            inTheWay = refused.kind() == BackupRefused::Kind::InTheWay;
        } catch (const FileAccessError& error) {
            failure = QStringLiteral("The copy could not be made (%1). Nothing was written.")
                          .arg(fromUtf8(error.reason()));
            tellFileError(file, failure);
            return BackupWay::Cancelled;
        }
        QStringList choices{QStringLiteral("Keep the Copy &Elsewhere\u2026")};
        // The answer is an index into this list. Index 1 exists only for a save, so a stage copy
        // cannot end as WithoutCopy.
        if (!stage)
            choices << QStringLiteral("&Save Without a Copy");
        const std::optional<int> choice = m_ask.choose(
            m_owner, QStringLiteral("Morvane"),
            QStringLiteral("%1\n\nNo copy of this file can be kept there: %2.\n\n%3")
                .arg(file, reason,
                     QStringLiteral("%1Keep the copy in another folder%2?")
                         .arg(inTheWay ? QStringLiteral("Move that file away and save again, or ")
                                       : QString(),
                              stage ? QString() : QStringLiteral(", or save without a copy"))),
            choices, 0);
        if (choice == 1) {
            // keepImageCopy looks in this list, so further saves of the same image through this
            // controller neither ask again nor try a copy.
            m_savedWithoutCopy << file;
            return BackupWay::WithoutCopy;
        }
        QString chosen;
        if (choice == 0)
            chosen = m_ask.chooseFolder(m_owner, QStringLiteral("Keep the Copy In"),
                                        folder.isEmpty() ? QFileInfo(file).absolutePath() : folder);
        // Still empty when either the question or the folder dialog was dismissed; both count as
        // cancelling.
        if (chosen.isEmpty()) {
            failure = stage ? QStringLiteral("no copy was made")
                            : QStringLiteral("the save was cancelled: no copy could be kept");
            return BackupWay::Cancelled;
        }
        folder = QDir::cleanPath(chosen);
    }
}

bool SaveController::keepImageCopy(QString& failure)
{
    m_backupNote.clear();
    m_copyMadeForSave.clear();
    if (m_editor.source().kind != SourceKind::CartridgeImage)
        return true;
    const QString image = fromUtf8(m_editor.source().path);
    // The copy is looked for in the remembered folder. Further down, the memory's mark and the
    // file itself must both be there, so a copy deleted since is made again at the next save.
    const QString copy = copyPathIn(image, m_memory.backupFolder(image));
    FileMemory::Backup answer = m_memory.backupAnswer(image);
    if (answer == FileMemory::Backup::NotAsked) {
        const std::optional<int> choice = m_ask.choose(
            m_owner, QStringLiteral("Morvane"),
            QStringLiteral("%1\n\nThis is the whole cartridge image of your game, and saving "
                           "writes into it. Keep a copy of it as it is now beside it, as %2?")
                .arg(image, QFileInfo(copy).fileName()),
            {QStringLiteral("&Keep a Copy"), QStringLiteral("&Don't Keep a Copy")}, 0);
        // A dismissed question stores no answer, so the next save asks again.
        if (!choice) {
            failure = QStringLiteral("the save was cancelled");
            return false;
        }
        answer = *choice == 0 ? FileMemory::Backup::Keep : FileMemory::Backup::DontKeep;
        m_memory.setBackupAnswer(image, answer);
    }
    if (answer == FileMemory::Backup::DontKeep || m_savedWithoutCopy.contains(image))
        return true;
    // The copy keeps the image as it was before the first save; later saves leave it.
    if (m_memory.backupMade(image) && QFileInfo::exists(copy))
        return true;
    // A copy is made of the file the window opened, not of whatever stands at its path now:
    // one cut or replaced since is refused here, before any copy or write.
    try {
        // Confirmed on a copy of the source, against the identity of the file that stands at the
        // path at this moment.
        SpeciesSource opened = m_editor.source();
        opened.confirmFile(FileByteSource(opened.path).identity());
    } catch (const FileAccessError& error) {
        failure = QStringLiteral("%1 Nothing was written and no copy was made.")
                      .arg(fromUtf8(error.reason()));
        tellFileError(image, failure);
        return false;
    }
    QString made;
    switch (backUpOpenFile(false, failure, made)) {
    case BackupWay::Copied:
        // Marked as made even when an existing backup was kept. In that case `made` is empty, and
        // a save that writes nothing leaves that backup alone.
        m_memory.setBackupMade(image);
        m_copyMadeForSave = made; // removed again when the save then writes nothing
        return true;
    case BackupWay::WithoutCopy:
        return true;
    case BackupWay::Cancelled:
        break;
    }
    return false;
}

QString SaveController::backUpNow(QString& failure)
{
    QString made;
    if (backUpOpenFile(true, failure, made) != BackupWay::Copied)
        return QString();
    // Copied with an empty path means that no new file was written, which for this command counts
    // as having no copy.
    if (made.isEmpty())
        failure = QStringLiteral("no copy was made");
    return made;
}

QString SaveController::writeShown(bool& wroteAny)
{
    QString failure;
    wroteAny = false;
    try {
        // The inner try handles only the overwrite question. A rethrow from its handler, like an
        // exception from the second mnuSave_Click there, goes on to the outer handlers, so both
        // attempts report failures in the same way.
        try {
            m_editor.mnuSave_Click();
        } catch (const RecordSaveError& error) {
            if (error.kind() != RecordSaveError::Kind::RecordChanged)
                throw;
            // Another program changed the record: the user decides, and No keeps its change.
            if (!m_ask.confirm(
                    m_owner, QStringLiteral("Warning!"),
                    QStringLiteral("%1\n\nAnother program changed this species' record since "
                                   "it was loaded. Saving replaces that change with what is "
                                   "shown here.\n\nOverwrite the other program's change?")
                        .arg(fromUtf8(m_editor.source().path))))
                throw;
            m_editor.mnuSave_Click(true);
        }
        wroteAny = true;
    } catch (const RecordSaveError& error) {
        // A failed save may have touched the file already, so this asks the error whether the
        // record is unchanged. The other two handlers leave wroteAny false.
        wroteAny = !error.recordUnchanged();
        failure = fromUtf8(error.reason());
        // A refused overwrite was the user's answer; any other refusal is told.
        if (error.kind() != RecordSaveError::Kind::RecordChanged)
            tellFileError(fromUtf8(error.path()), failure);
    } catch (const FileAccessError& error) {
        failure = fromUtf8(error.reason());
        tellFileError(fromUtf8(error.path()), failure);
    } catch (const std::logic_error& error) {
        // Only reachable if the command were offered without a loaded species.
        failure = fromUtf8(error.what());
        tellFileError(fromUtf8(m_editor.source().path), failure);
    }
    return failure;
}

bool SaveController::askSaveChanges(const QString& text, const std::function<bool()>& save,
                                    const std::function<void()>& discard)
{
    switch (m_ask.askSaveChanges(m_owner, QStringLiteral("Morvane"), text)) {
    case AskUser::SaveAnswer::Save:
        // The save's own result is passed on, so a failed save holds the user back just as Cancel
        // does.
        return save();
    case AskUser::SaveAnswer::Discard:
        discard();
        return true;
    case AskUser::SaveAnswer::Cancel:
        break;
    }
    return false;
}

DocumentSave SaveController::saveDocument(PendingRecords& document, std::optional<int> shown)
{
    DocumentSave outcome;
    const QString file = QFileInfo(fromUtf8(document.path())).fileName();
    const QString name = shown ? fromUtf8(document.name(*shown)) : QString();
    if (m_editor.readOnly()) {
        outcome.status = QStringLiteral("Nothing was saved: %1 is open for viewing only").arg(file);
        return outcome;
    }
    // Only Save All stops here. A save of one shown species goes on even with nothing pending. The
    // outcome is ok although ran stays false.
    if (!shown && !document.anyPending()) {
        outcome.ok = true;
        outcome.status = QStringLiteral("Nothing to save: no species was changed");
        return outcome;
    }
    QString failure;
    if (!beforeWrite(failure)) {
        outcome.status = shown ? QStringLiteral("%1 was not saved: %2").arg(name, failure)
                               : QStringLiteral("Nothing was saved: %1").arg(failure);
        return outcome;
    }
    // Set only once the checks have passed, so a window can tell a save that was stopped
    // beforehand from one that ran and failed.
    outcome.ran = true;
    outcome.result = shown ? document.save({*shown}) : document.saveAll();
    const SaveAllResult& result = outcome.result;
    QString copyNote;
    // afterNothingWritten appends to its argument. A separate string lets the sentence about the
    // removed copy follow the list of failures instead of becoming one of them.
    if (!result.wroteAny)
        afterNothingWritten(copyNote);
    const QStringList failures = failureLines(document, result);
    const QString moved = result.levelUpMoved
                              ? QStringLiteral("; ") + fromUtf8(levelUpMovedNote(document.source()))
                              : QString();
    outcome.ok = failures.isEmpty();
    if (outcome.ok) {
        // The backup note is used up only by a successful save. After a failure it stays unread
        // until keepImageCopy clears it.
        outcome.status =
            withBackupNote(shown ? QStringLiteral("Saved %1 to %2%3").arg(name, file, moved)
                                 : QStringLiteral("Saved %1 species to %2%3")
                                       .arg(document.entriesSaved(result).size())
                                       .arg(file, moved));
    } else if (shown) {
        outcome.status = QStringLiteral("%1 was not saved: %2")
                             .arg(name, failures.join(QStringLiteral("; ")) + copyNote);
    } else {
        outcome.status = QStringLiteral("Saved %1 species to %2; %3 not saved%4")
                             .arg(document.entriesSaved(result).size())
                             .arg(file)
                             .arg(failures.size())
                             .arg(moved);
        outcome.notSaved =
            QStringLiteral("Not saved:\n") + failures.join(QLatin1Char('\n')) + copyNote;
    }
    return outcome;
}

} // namespace morvane
