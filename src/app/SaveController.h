// What every save of the open file goes through, whichever window asked for it: the checks
// before a write (the file resolved again after another program wrote to it), the copy of a
// cartridge image with its questions, the overwrite question when another program changed
// the record, and the copy removed again when the save then wrote nothing. The main window's
// save, Save All (the species table's too) and File → Back Up Now call it. It shows nothing
// itself but its questions and the boxes that tell a failure; the windows tell the outcome.
#pragma once

#include "dialogs/AskUser.h"
#include "editor/PendingRecords.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace morvane {

class FileMemory;
class SpeciesEditor;

// What a save of the document did, and the texts that tell it.
struct DocumentSave
{
    bool ran = false;     // the file checks and the copy let it write
    bool ok = false;      // every record given was saved
    QString status;       // for the status bars
    QString notSaved;     // for the error box when not `ok` and it ran: one line per failure
    SaveAllResult result; // when it ran
};

class SaveController
{
public:
    // Every reference must outlive the controller; `owner` is the window its questions are
    // shown over.
    SaveController(AskUser& ask, FileMemory& memory, SpeciesEditor& editor, QWidget* owner);

    // A file was opened: nothing about it is in doubt.
    void fileOpened() { m_sourceDoubtful = false; }
    // Another program wrote to the open file: the next save resolves it again first.
    void fileChangedByOthers() { m_sourceDoubtful = true; }

    // Before anything is written: the file checks, then the copy of a cartridge image (asked
    // about once per image). False, with `failure` said, when the save must not write.
    bool beforeWrite(QString& failure);
    // After a save that wrote nothing: the copy it made is removed again, and `failure` says
    // so.
    void afterNothingWritten(QString& failure);
    // A save's message, with the note of a backup kept in place of a new copy.
    QString withBackupNote(const QString& message);

    // Writes the shown species through the editor; another program's change of its record is
    // replaced only when the user says so. Empty, or what failed (already told, except for the
    // user's own No). `wroteAny`: whether the file may have been written.
    QString writeShown(bool& wroteAny);

    // Saves the document's pending records of every kind (Save All), or those of one list
    // entry and the records beside it (`shown`: the main window's Save of the species it
    // shows): the file checks, the copy of a cartridge image, then the document's save, which
    // confirms the source under the lock before it writes; a copy made for a save that wrote
    // nothing is removed again. Nothing is written into a file open for viewing only, nor when
    // nothing is pending. The windows show the texts.
    DocumentSave saveDocument(PendingRecords& document, std::optional<int> shown = std::nullopt);

    // File → Back Up Now: a further copy of the open file under a name of its own. The copy's
    // path, or empty with `failure` saying why there is none.
    QString backUpNow(QString& failure);

    // "Save changes to …?" with Save, Discard and Cancel: true when the user goes on (`save`
    // succeeded, or Discard after `discard`), false for Cancel or a failed save.
    bool askSaveChanges(const QString& text, const std::function<bool()>& save,
                        const std::function<void()>& discard);

private:
    enum class BackupWay
    {
        Copied,
        WithoutCopy,
        Cancelled
    };
    // The backup of the open file in the remembered folder (a stage copy under a new name
    // with `stage`); when none can be made there, asks for another folder, or (not `stage`)
    // to save without one. `made`: the copy written now, if any.
    BackupWay backUpOpenFile(bool stage, QString& failure, QString& made);
    bool keepImageCopy(QString& failure);
    bool confirmSourceBeforeSave(QString& failure);
    void tellFileError(const QString& path, const QString& reason);

    AskUser& m_ask;
    FileMemory& m_memory;
    SpeciesEditor& m_editor;
    QWidget* m_owner;
    bool m_sourceDoubtful = false;  // another program changed the file: resolve it again
    QString m_copyMadeForSave;      // the image's copy the current save made, if any
    QString m_backupNote;           // "keeping the existing backup …", told with the save
    QStringList m_savedWithoutCopy; // images the user chose to save without a copy this session
};

} // namespace morvane
