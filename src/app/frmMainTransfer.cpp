// File → Import…, File → Export…, View → Compare with… and Edit → Revert to Compared: the
// menus' wiring to the transfer controller and what the window shows of their outcome. An
// import and a revert are steps of the species table's history, reported there; a comparison
// marks the table's cells that differ from the other file.
#include "frmMain.h"
#include "frmSpeciesTable.h"

#include <QFileInfo>
#include <QStatusBar>

namespace morvane {

void frmMain::mnuImport_Click()
{
    if (NarcPath().isEmpty())
        return;
    const QString chosen = m_transfer.chooseImport(m_opening.lastFolder());
    if (chosen.isEmpty())
        return;
    // The changes go into the table's history; it reads every record, as the import needs.
    openSpeciesTable();
    if (!m_table)
        return;
    const std::optional<EditOutcome> outcome = m_transfer.importFrom(chosen);
    if (!outcome)
        return;
    m_table->report(*outcome);
    showEditCommands();
}

void frmMain::mnuExport_Click()
{
    if (NarcPath().isEmpty())
        return;
    const QString chosen = m_transfer.chooseExport(m_opening.lastFolder());
    if (chosen.isEmpty())
        return;
    const auto settle = [this] {
        leaveFocusedControl();
        shareShown();
    };
    if (!m_transfer.exportTo(chosen, NarcPath(), settle))
        return;
    statusBar()->showMessage(QStringLiteral("Exported %1 species to %2")
                                 .arg(m_pending.entryCount())
                                 .arg(QFileInfo(chosen).fileName()),
                             kStatusMessageMs);
}

void frmMain::forgetComparison()
{
    m_transfer.forgetComparison();
    if (m_table)
        m_table->setCompared(std::nullopt, QString());
    mnuRevertToCompared->setEnabled(false);
}

void frmMain::mnuCompare_Click()
{
    if (NarcPath().isEmpty())
        return;
    const QString chosen = m_transfer.chooseComparison(NarcPath(), m_opening.lastFolder());
    if (chosen.isEmpty())
        return;
    openSpeciesTable();
    if (!m_table || !m_transfer.compareWith(chosen))
        return;
    m_table->setCompared(m_transfer.comparedRecords(), m_transfer.comparedName());
    mnuRevertToCompared->setEnabled(true);
    m_transfer.showDifferences();
}

void frmMain::mnuRevertToCompared_Click()
{
    if (!m_transfer.hasComparison() || !m_table)
        return;
    leaveFocusedControl();
    shareShown();
    const std::optional<EditOutcome> outcome =
        m_transfer.revertToCompared(m_table->selectedEntries());
    if (!outcome)
        return;
    if (outcome->change.empty()) {
        statusBar()->showMessage(QStringLiteral("The selected species hold what %1 holds already")
                                     .arg(m_transfer.comparedName()),
                                 kStatusMessageMs);
        return;
    }
    m_table->report(*outcome);
    showEditCommands();
}

} // namespace morvane
