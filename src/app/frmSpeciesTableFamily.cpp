// Apply to Family on the species table's TM/HM grid: the selected machines of a species set
// for every species of its family, as the file's own evolution data makes the family.
#include "FormStyle.h"
#include "FrozenColumnTable.h"
#include "SpeciesTableModel.h"
#include "SpeciesTableProxy.h"
#include "data/EvolutionFamily.h"
#include "data/EvolutionSource.h"
#include "data/HexFunctions.h"
#include "frmSpeciesTable.h"

#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <map>
#include <utility>

namespace morvane {

// Spreads selected TM/HM values over evolution families and keeps the command's enabled state and
// tool tip in step with whether that is possible. Applying reads the document's evolution records,
// finds the family of each selected species, and collects one value per entry and field before it
// edits anything. A conflict therefore ends the command with the document unchanged. When the
// evolutions can't be read, the reason is stored in a member that the tool tip code tests first,
// because it holds on every tab.
void frmSpeciesTable::showFamilyAction()
{
    if (!m_noFamilies.isEmpty()) {
        mnuApplyToFamily->setEnabled(false);
        mnuApplyToFamily->setToolTip(
            QStringLiteral("No families to apply to: %1.").arg(m_noFamilies));
    } else if (tabs->currentWidget() != machinesView) {
        mnuApplyToFamily->setEnabled(false);
        mnuApplyToFamily->setToolTip(
            QStringLiteral("Applies the selected cells of the TMs/HMs tab to their families."));
    } else {
        mnuApplyToFamily->setEnabled(true);
        mnuApplyToFamily->setToolTip(
            QStringLiteral("Sets the selected TM/HM values of each species for every species "
                           "of its family."));
    }
}

void frmSpeciesTable::showCellMenu(const QAbstractScrollArea* area, const QPoint& at)
{
    QMenu menu(this);
    // Menus hide tool tips by default; this lets a disabled Apply to Family show its reason.
    menu.setToolTipsVisible(true);
    menu.addAction(mnuCopy);
    menu.addAction(mnuPaste);
    menu.addSeparator();
    menu.addAction(mnuApplyToFamily);
    // The point is in viewport coordinates. The call returns once the menu closes, so a local menu
    // is enough, and the shared actions outlive it because adding them does not transfer
    // ownership.
    menu.exec(area->viewport()->mapToGlobal(at));
}

void frmSpeciesTable::applyToFamily()
{
    if (tabs->currentWidget() != machinesView)
        return;
    // The families the document's evolution records make, edits not saved yet included.
    if (!m_members.take(CompanionKind::Evolutions)) {
        // The reason is stored before the refresh, which disables the action because of it.
        m_noFamilies = m_members.unavailable(CompanionKind::Evolutions);
        showFamilyAction();
        statusBar()->showMessage(QStringLiteral("Not changed: %1").arg(m_noFamilies));
        return;
    }
    const std::vector<EvolutionRecord> evolutions = m_members.allEvolutions();
    const Game& game = m_records.game();
    SpeciesTableModel* model = machinesModel;
    // (entry, field) -> the value and the species it comes from.
    std::map<std::pair<int, FieldId>, std::pair<std::string, int>> values;
    int sources = 0;
    std::map<int, std::vector<int>> families; // selected entry -> its family
    for (const QModelIndex& index : machinesView->selectionModel()->selectedIndexes()) {
        const QModelIndex at = machinesProxy->mapToSource(index);
        const std::optional<FieldId> field = model->fieldAt(at.column());
        // Cells in columns without a field are passed over before the family lookup, so they do
        // not count as a source.
        if (!field)
            continue;
        const int entry = model->entryAt(at.row());
        auto family = families.find(entry);
        // The family is looked up once per species, however many of its cells are selected. The
        // counter counts selected species, not families: two members of one family make 2.
        if (family == families.end()) {
            family = families.emplace(entry, familyPositions(evolutions, game, {entry})).first;
            ++sources;
        }
        const std::string text = model->cellText(at.row(), at.column()).toStdString();
        for (const int member : family->second) {
            // Inserting never replaces a value already there, so the first species to supply one
            // stays on record. If A and B are of one family and both selected with equal text, B's
            // insert fails harmlessly; with different text the check below stops the command and
            // names both.
            const auto [place, added] =
                values.emplace(std::pair(member, *field), std::pair(text, entry));
            if (!added && place->second.first != text) {
                // Two selected species of one family disagree: which one is meant is unclear.
                statusBar()->showMessage(
                    QStringLiteral("Not changed: %1 and %2 are of one family and differ on %3.")
                        .arg(fromUtf8(m_records.name(place->second.second)),
                             fromUtf8(m_records.name(entry)),
                             SpeciesTableModel::fieldHeader(*field)));
                return;
            }
        }
    }
    // Reached with no selection, or with only cells that stand for no field.
    if (values.empty()) {
        statusBar()->showMessage(
            QStringLiteral("Select the TM/HM cells whose values the family should take."));
        return;
    }
    std::vector<CellEdit> cells;
    for (const auto& [where, value] : values)
        cells.push_back({where.first, where.second, value.first});
    // All cells go in one call, which makes them one step of the history. With a single source the
    // map holds just that species, so its first key gives the name.
    const EditOutcome outcome = model->edit(
        cells, sources == 1 ? QStringLiteral("Apply to Family of %1")
                                  .arg(fromUtf8(m_records.name(families.begin()->first)))
                            : QStringLiteral("Apply to Family of %1 species").arg(sources));
    if (outcome.refused())
        return; // the edit sink showed why
    // Counts the records the edit reports as changed, not those it was asked to set: a family of
    // three where one already has the values can give 2.
    const auto changed = static_cast<int>(outcome.change.entries.size());
    QStringList names;
    for (const int entry : outcome.change.entries)
        names << fromUtf8(m_records.name(entry));
    statusBar()->showMessage(
        changed == 0   ? QStringLiteral("Apply to Family: every record of the family has these "
                                          "values already; nothing changed.")
        : changed == 1 ? QStringLiteral("Apply to Family changed 1 record: %1.")
                             .arg(names.join(QStringLiteral(", ")))
                       : QStringLiteral("Apply to Family changed %1 records: %2.")
                             .arg(changed)
                             .arg(names.join(QStringLiteral(", "))));
}

} // namespace morvane
