/*
 * Runs import, export, comparison and revert for the open file's records, asking and reporting
 * through AskUser. The choose functions only pick a path; importFrom(), exportTo() and
 * compareWith() then work on one. Import and revert build a whole change first and hand it to
 * PendingRecords::edit() in a single call, while export copies the records' bytes once the
 * window's input is settled. compareWith() fills m_compared, which showDifferences(),
 * revertToCompared() and the compared getters read until forgetComparison() empties it or another
 * comparison replaces it.
 */
#include "TransferController.h"

#include "FileErrorBox.h"
#include "FileMemory.h"
#include "FormStyle.h"
#include "data/BackupCopy.h"
#include "data/HexFunctions.h"
#include "dialogs/FileDialog.h"
#include "editor/PendingRecords.h"
#include "transfer/CliErrors.h"
#include "transfer/ImportInput.h"
#include "transfer/OutputFile.h"

#include <QFileInfo>
#include <QStringList>
#include <sstream>

namespace morvane {

namespace {

QStringList linesOf(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& line : lines)
        out << fromUtf8(line);
    return out;
}

} // namespace

TransferController::TransferController(AskUser& ask, FileMemory& memory, PendingRecords& records,
                                       QWidget* owner)
    : m_ask(ask), m_memory(memory), m_records(records), m_owner(owner)
{}

QString TransferController::chooseImport(const QString& folder)
{
    const FileRequest request{QStringLiteral("Import an export"), folder,
                              QStringLiteral("Exports|*.csv;*.json|All files|*"),
                              DialogFlags::kFileMustExist};
    return m_ask.chooseOpenFile(m_owner, request);
}

// Works in three steps: preview, review by the user, edit. Returns before the edit leave the
// document's values as they were.
std::optional<EditOutcome> TransferController::importFrom(const QString& path)
{
    const QString title = QStringLiteral("Import %1").arg(QFileInfo(path).fileName());
    cli::ImportPreview preview;
    try {
        std::istringstream noInput;
        const std::string file = path.toStdString();
        // The records beside the species are compared as the document holds them: read now
        // when no view has read them yet.
        for (const CompanionKind kind : {CompanionKind::Evolutions, CompanionKind::LevelUpMoves})
            m_records.readMembers(kind);
        preview = cli::previewImport(file, cli::readImportText(file, noInput), m_records);
    } catch (const cli::Refusal& refusal) {
        m_ask.inform(m_owner, title, fromUtf8(refusal.what()), AskUser::Icon::Error);
        return std::nullopt;
    }
    // A valid input that changes nothing is told apart from a refused one: no error icon, and the
    // preview's summary gives the reason.
    if (preview.change.empty()) {
        m_ask.inform(m_owner, title,
                     QStringLiteral("Nothing to import: %1.").arg(fromUtf8(preview.summary)),
                     AskUser::Icon::None);
        return std::nullopt;
    }
    QStringList lines = linesOf(preview.lines);
    // The notes are shown below the changes here and also go back in the outcome, so the window
    // can show them after the import.
    lines << linesOf(preview.notes);
    if (!m_ask.reviewChanges(m_owner, title, fromUtf8(preview.summary) + QLatin1Char('.'), lines,
                             QStringLiteral("&Enter the Changes")))
        return std::nullopt;
    // Entered the way every table edit is: one step of the history.
    m_records.edit(preview.change, title.toStdString());
    EditOutcome outcome;
    outcome.change = preview.change;
    outcome.notes = preview.notes;
    return outcome;
}

QString TransferController::chooseExport(const QString& folder)
{
    const FileRequest request{QStringLiteral("Export the species"), folder,
                              QStringLiteral("JSON|*.json|CSV|*.csv"), 0};
    QString chosen = m_ask.chooseSaveFile(m_owner, request);
    // "species" becomes "species.json", while "species.csv" and "species.txt" stay as typed.
    // exportTo() picks the format from the suffix.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".json");
    return chosen;
}

bool TransferController::exportTo(const QString& path, const QString& openFile,
                                  const std::function<void()>& settle)
{
    // The suffix alone decides, in either case: "a.CSV" is written as CSV, "a.txt" as JSON.
    const bool csv =
        QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
    try {
        // The order matters: the records are read, then settle() enters what the controls still
        // hold, and only then are the bytes copied. Copying before settle() would leave the last
        // input out of the export.
        m_records.readAll();
        settle();
        std::vector<RecordBytes> records;
        for (int entry = 0; entry < m_records.entryCount(); ++entry)
            records.push_back(m_records.bytes(entry));
        // Canonical paths resolve symbolic links and "..", so another spelling of the open file's
        // path is recognised too. QFileInfo gives an empty canonical path for a file that does not
        // exist; without the exists() test, a new export would match an open file that has since
        // gone from the disk, as both would be empty.
        if (QFileInfo(path).exists() &&
            QFileInfo(path).canonicalFilePath() == QFileInfo(openFile).canonicalFilePath())
            throw cli::Refusal("the export would overwrite the data file itself");
        cli::writeOutputFile(path.toStdString(), cli::exportText(m_records.source(), records, csv));
    } catch (const FileAccessError& error) {
        showFileError(m_ask, m_owner, fromUtf8(error.path()), fromUtf8(error.reason()));
        return false;
    } catch (const std::exception& failure) {
        m_ask.inform(m_owner, QStringLiteral("Export"),
                     QStringLiteral("%1 was not written: %2").arg(path, fromUtf8(failure.what())),
                     AskUser::Icon::Error);
        return false;
    }
    return true;
}

QString TransferController::chooseComparison(const QString& openFile, const QString& folder)
{
    // The copy kept before the first write into the file is the usual thing to compare with.
    const QString backup = fromUtf8(
        backupPathFor(openFile.toStdString(), m_memory.backupFolder(openFile).toStdString()));
    // Without a backup on disk there is nothing to choose between, so the question is skipped and
    // the file chooser opens at once.
    if (QFileInfo(backup).isFile()) {
        const std::optional<int> which = m_ask.choose(
            m_owner, QStringLiteral("Compare with"),
            QStringLiteral("Compare the species with the backup %1 or with another file?")
                .arg(QFileInfo(backup).fileName()),
            {QStringLiteral("&Backup"), QStringLiteral("&Another File\u2026")}, 0);
        if (!which)
            return QString();
        // The answer is the button's index: 0 is the backup, and the other button goes on to the
        // file chooser below.
        if (*which == 0)
            return backup;
    }
    const FileRequest request{
        QStringLiteral("Compare with"), folder,
        QStringLiteral("Species data|personal.narc;*.narc;*.nds;*.bak|All files|*"),
        DialogFlags::kFileMustExist};
    return m_ask.chooseOpenFile(m_owner, request);
}

bool TransferController::compareWith(const QString& path)
{
    // Read into a local first: when readComparison() throws, m_compared has not been touched and
    // the earlier comparison stays in use.
    cli::Comparison other;
    try {
        other = cli::readComparison(path.toStdString(), m_records);
    } catch (const FileAccessError& error) {
        showFileError(m_ask, m_owner, fromUtf8(error.path()), fromUtf8(error.reason()));
        return false;
    } catch (const cli::Refusal& refusal) {
        m_ask.inform(m_owner, QStringLiteral("Compare with"), fromUtf8(refusal.what()),
                     AskUser::Icon::Error);
        return false;
    }
    m_compared = std::move(other);
    return true;
}

void TransferController::showDifferences()
{
    if (!m_compared)
        return;
    // Worked out anew at each call, so edits made since the comparison was read are counted.
    const cli::Differences differences = cli::differencesFrom(m_records, *m_compared);
    const QString name = comparedName();
    m_ask.reviewChanges(m_owner, QStringLiteral("Compared with %1").arg(name),
                        QStringLiteral("%1 from %2 to the species as they are now.")
                            .arg(fromUtf8(differences.summary), name),
                        linesOf(differences.lines), QString());
}

std::optional<std::vector<RecordBytes>> TransferController::comparedRecords() const
{
    if (!m_compared)
        return std::nullopt;
    // Returns a copy, which stays valid after forgetComparison() or a new compareWith().
    return m_compared->records;
}

QString TransferController::comparedName() const
{
    return m_compared ? QFileInfo(fromUtf8(m_compared->path)).fileName() : QString();
}

void TransferController::forgetComparison()
{
    m_compared.reset();
}

// The two empty results differ: no value means there is no comparison, while an outcome with an
// empty change means the entries already match it.
std::optional<EditOutcome> TransferController::revertToCompared(const std::vector<int>& entries)
{
    if (!m_compared)
        return std::nullopt;
    EditOutcome outcome;
    outcome.change = cli::revertChange(m_records, *m_compared, entries);
    // An empty change is not entered, so a revert that alters nothing adds no step to the history.
    if (!outcome.change.empty())
        m_records.edit(outcome.change, "Revert to Compared");
    return outcome;
}

} // namespace morvane
