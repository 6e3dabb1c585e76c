// The open file's records in and out of the exchange formats, for the windows, apart from what
// they show: File → Import… (an export's changes, previewed, entered into the document as one
// step of the history), File → Export… (the records as the windows hold them, pending edits
// included), View → Compare with… (another file's records, held to mark what differs) and
// Edit → Revert to Compared (those records' values entered as one step). It asks its questions
// and tells its failures itself; the window shows the outcome (the table's marks and report,
// the status bar, the menus).
#pragma once

#include "data/ArchiveLayout.h"
#include "dialogs/AskUser.h"
#include "editor/TableEdits.h"
#include "transfer/RecordsTransfer.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace morvane {

class FileMemory;
class PendingRecords;

class TransferController
{
public:
    // Every reference must outlive the controller; `owner` is the window its questions are
    // shown over.
    TransferController(AskUser& ask, FileMemory& memory, PendingRecords& records, QWidget* owner);

    // File → Import…'s file chooser, starting in `folder`: the export chosen, or empty.
    QString chooseImport(const QString& folder);
    // Previews importing `path` into every record (all of them read) and, when the user
    // enters the changes, enters them into the document as one step. The change entered, with
    // the import's notes; nothing when the input is refused, changes nothing (both told) or
    // the user declined.
    std::optional<EditOutcome> importFrom(const QString& path);

    // File → Export…'s file chooser: the file to write (".json" added to a name without an
    // extension), or empty.
    QString chooseExport(const QString& folder);
    // Reads every record, lets `settle` enter the change the window's controls hold, then
    // writes every record as it is now to `path` (CSV for a .csv name, JSON otherwise); never
    // over `openFile` itself. True when written; a failure is told.
    bool exportTo(const QString& path, const QString& openFile,
                  const std::function<void()>& settle);

    // View → Compare with…: the backup of `openFile` where the window keeps it (beside it, or
    // in the folder chosen for it) when the user chooses it, else the file chosen in a file
    // chooser starting in `folder`; empty when cancelled.
    QString chooseComparison(const QString& openFile, const QString& folder);
    // Reads the records of `path` to compare with, in place of any held before. False when it
    // is no species data of the open file's lists or cannot be read (told); the comparison
    // held before stays then.
    bool compareWith(const QString& path);
    // The list of what differs between the compared records and the records as they are now.
    void showDifferences();

    // The comparison held, if any.
    bool hasComparison() const { return m_compared.has_value(); }
    std::optional<std::vector<RecordBytes>> comparedRecords() const;
    QString comparedName() const; // the compared file's name, without its folder
    void forgetComparison();

    // Enters the compared file's values of these entries into the document as one step. The
    // change, empty when they hold those values already (nothing is entered then); nothing
    // when there is no comparison.
    std::optional<EditOutcome> revertToCompared(const std::vector<int>& entries);

private:
    AskUser& m_ask;
    FileMemory& m_memory;
    PendingRecords& m_records;
    QWidget* m_owner;
    std::optional<cli::Comparison> m_compared;
};

} // namespace morvane
