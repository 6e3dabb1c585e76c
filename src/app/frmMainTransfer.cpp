// File → Import…, File → Export…, View → Compare with… and Edit → Revert to Compared: the
// command-line tool's formats and its diff in the window. An import is previewed, then entered
// as pending edits, one step of the species table's history; an export writes the records as
// the windows hold them, pending edits included; a comparison marks the table's cells that
// differ from another file, whose values a revert enters as such a step.
#include "FormStyle.h"
#include "cli/CliErrors.h"
#include "cli/ImportInput.h"
#include "cli/OutputFile.h"
#include "cli/RecordsTransfer.h"
#include "data/BackupCopy.h"
#include "data/HexFunctions.h"
#include "dialogs/FileDialog.h"
#include "editor/TableEdits.h"
#include "frmMain.h"
#include "frmSpeciesTable.h"

#include <QFileInfo>
#include <QStatusBar>
#include <sstream>

namespace morvane {

void frmMain::mnuImport_Click()
{
    if (NarcPath().isEmpty())
        return;
    const FileRequest request{QStringLiteral("Import an export"), m_opening.lastFolder(),
                              QStringLiteral("Exports|*.csv;*.json|All files|*"),
                              DialogFlags::kFileMustExist};
    const QString chosen = m_services.ask->chooseOpenFile(this, request);
    if (chosen.isEmpty())
        return;
    // The changes go into the table's history; it reads every record, as the import needs.
    openSpeciesTable();
    if (!m_table)
        return;
    const QString title = QStringLiteral("Import %1").arg(QFileInfo(chosen).fileName());
    cli::ImportPreview preview;
    try {
        std::istringstream noInput;
        const std::string path = chosen.toStdString();
        preview = cli::previewImport(path, cli::readImportText(path, noInput), m_pending);
    } catch (const cli::Refusal& refusal) {
        m_services.ask->inform(this, title, fromUtf8(refusal.what()), AskUser::Icon::Error);
        return;
    }
    if (preview.change.empty()) {
        m_services.ask->inform(
            this, title, QStringLiteral("Nothing to import: %1.").arg(fromUtf8(preview.summary)),
            AskUser::Icon::None);
        return;
    }
    QStringList lines;
    for (const std::string& line : preview.lines)
        lines << fromUtf8(line);
    for (const std::string& note : preview.notes)
        lines << fromUtf8(note);
    if (!m_services.ask->reviewChanges(this, title, fromUtf8(preview.summary) + QLatin1Char('.'),
                                       lines, QStringLiteral("&Enter the Changes")))
        return;
    // Entered the way every table edit is: one step of the history.
    m_pending.edit(preview.change, title.toStdString());
    EditOutcome outcome;
    outcome.change = preview.change;
    outcome.notes = preview.notes;
    m_table->report(outcome);
    showEditCommands();
}

void frmMain::mnuExport_Click()
{
    if (NarcPath().isEmpty())
        return;
    const FileRequest request{QStringLiteral("Export the species"), m_opening.lastFolder(),
                              QStringLiteral("JSON|*.json|CSV|*.csv"), 0};
    QString chosen = m_services.ask->chooseSaveFile(this, request);
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".json");
    const bool csv =
        QFileInfo(chosen).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
    try {
        m_pending.readAll();
        leaveFocusedControl();
        shareShown();
        std::vector<RecordBytes> records;
        for (int entry = 0; entry < m_pending.entryCount(); ++entry)
            records.push_back(m_pending.bytes(entry));
        if (QFileInfo(chosen).exists() &&
            QFileInfo(chosen).canonicalFilePath() == QFileInfo(NarcPath()).canonicalFilePath())
            throw cli::Refusal("the export would overwrite the data file itself");
        cli::writeOutputFile(chosen.toStdString(),
                             cli::exportText(m_pending.source(), records, csv));
    } catch (const FileAccessError& error) {
        showFileError(fromUtf8(error.path()), fromUtf8(error.reason()));
        return;
    } catch (const std::exception& failure) {
        m_services.ask->inform(
            this, QStringLiteral("Export"),
            QStringLiteral("%1 was not written: %2").arg(chosen, fromUtf8(failure.what())),
            AskUser::Icon::Error);
        return;
    }
    statusBar()->showMessage(QStringLiteral("Exported %1 species to %2")
                                 .arg(m_pending.entryCount())
                                 .arg(QFileInfo(chosen).fileName()),
                             kStatusMessageMs);
}

void frmMain::forgetComparison()
{
    m_comparedPath.clear();
    m_comparedRecords.reset();
    if (m_table)
        m_table->setCompared(std::nullopt, QString());
    mnuRevertToCompared->setEnabled(false);
}

void frmMain::mnuCompare_Click()
{
    if (NarcPath().isEmpty())
        return;
    const QString title = QStringLiteral("Compare with");
    QString chosen;
    // The copy kept before the first write into the file is the usual thing to compare with.
    // The backup where the window keeps it: beside the file, or in the folder chosen for it.
    const QString backup = fromUtf8(
        backupPathFor(NarcPath().toStdString(), m_memory.backupFolder(NarcPath()).toStdString()));
    if (QFileInfo(backup).isFile()) {
        const std::optional<int> which = m_services.ask->choose(
            this, title,
            QStringLiteral("Compare the species with the backup %1 or with another file?")
                .arg(QFileInfo(backup).fileName()),
            {QStringLiteral("&Backup"), QStringLiteral("&Another File\u2026")}, 0);
        if (!which)
            return;
        if (*which == 0)
            chosen = backup;
    }
    if (chosen.isEmpty()) {
        const FileRequest request{
            QStringLiteral("Compare with"), m_opening.lastFolder(),
            QStringLiteral("Species data|personal.narc;*.narc;*.nds;*.bak|All files|*"),
            DialogFlags::kFileMustExist};
        chosen = m_services.ask->chooseOpenFile(this, request);
        if (chosen.isEmpty())
            return;
    }
    openSpeciesTable();
    if (!m_table)
        return;
    cli::Comparison other;
    try {
        other = cli::readComparison(chosen.toStdString(), m_pending);
    } catch (const FileAccessError& error) {
        showFileError(fromUtf8(error.path()), fromUtf8(error.reason()));
        return;
    } catch (const cli::Refusal& refusal) {
        m_services.ask->inform(this, title, fromUtf8(refusal.what()), AskUser::Icon::Error);
        return;
    }
    m_comparedPath = chosen;
    m_comparedRecords = other.records;
    const QString name = QFileInfo(chosen).fileName();
    m_table->setCompared(m_comparedRecords, name);
    mnuRevertToCompared->setEnabled(true);
    const cli::Differences differences = cli::differencesFrom(m_pending, other);
    QStringList lines;
    for (const std::string& line : differences.lines)
        lines << fromUtf8(line);
    m_services.ask->reviewChanges(this, QStringLiteral("Compared with %1").arg(name),
                                  QStringLiteral("%1 from %2 to the species as they are now.")
                                      .arg(fromUtf8(differences.summary), name),
                                  lines, QString());
}

void frmMain::mnuRevertToCompared_Click()
{
    if (!m_comparedRecords || !m_table)
        return;
    leaveFocusedControl();
    shareShown();
    const cli::Comparison other{m_comparedPath.toStdString(), *m_comparedRecords};
    EditOutcome outcome;
    outcome.change = cli::revertChange(m_pending, other, m_table->selectedEntries());
    if (outcome.change.empty()) {
        statusBar()->showMessage(QStringLiteral("The selected species hold what %1 holds already")
                                     .arg(QFileInfo(m_comparedPath).fileName()),
                                 kStatusMessageMs);
        return;
    }
    m_pending.edit(outcome.change, "Revert to Compared");
    m_table->report(outcome);
    showEditCommands();
}

} // namespace morvane
