/*
 * Narrows the species model's rows to those that match a typed filter, and leaves their order to
 * the model. A new text makes refilter() load the companion records its terms need, drop the
 * compiled filter and have the rows tested again. The row test then asks filter() for it, which
 * compiles on first use and keeps the result for later rows.
 */
#include "SpeciesTableProxy.h"

#include "SpeciesTableModel.h"
#include "editor/SpeciesFilter.h"

namespace morvane {

SpeciesTableProxy::SpeciesTableProxy(SpeciesTableModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), m_model(model)
{
    // An edit does not make its row vanish or move; a new filter or sort does.
    setDynamicSortFilter(false);
    setSourceModel(model);
}

void SpeciesTableProxy::setFilterText(const QString& text)
{
    const std::string filter = text.toStdString();
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    refilter();
}

void SpeciesTableProxy::refilter()
{
    const SpeciesFilter::Needs needs = SpeciesFilter::needs(m_filter);
    if (TableMembers* members = m_model->members()) {
        // Read here, not while the rows are filtered: the document tells its views.
        if (needs.evolutions)
            members->take(CompanionKind::Evolutions);
        if (needs.levelUp)
            members->take(CompanionKind::LevelUpMoves);
    }
    // filter() compares only the game, so without this reset it would go on using the previous
    // text and records.
    m_compiledFor = nullptr;
    invalidateRowsFilter();
}

const SpeciesFilter& SpeciesTableProxy::filter() const
{
    const Game& game = m_model->records().game();
    if (m_compiledFor != &game) {
        const SpeciesFilter::Needs needs = SpeciesFilter::needs(m_filter);
        const TableMembers* members = m_model->members();
        m_evolutions.clear();
        m_levelUp.clear();
        if (members != nullptr && needs.evolutions)
            m_evolutions = members->allEvolutions();
        if (members != nullptr && needs.levelUp)
            m_levelUp = members->allLevelUp();
        m_compiled = SpeciesFilter(m_filter, game, m_evolutions, m_levelUp);
        m_compiledFor = &game;
    }
    return m_compiled;
}

QString SpeciesTableProxy::filterProblem() const
{
    return QString::fromStdString(filter().problem());
}

void SpeciesTableProxy::sort(int column, Qt::SortOrder order)
{
    m_model->sortBy(column, order);
}

int SpeciesTableProxy::entryAt(int proxyRow) const
{
    // The row must exist: an invalid index maps to row -1, which the model would use unchecked as
    // a vector position.
    return m_model->entryAt(mapToSource(index(proxyRow, 0)).row());
}

bool SpeciesTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const SpeciesFilter& rows = filter();
    if (rows.keepsAll()) {
        return true;
    }
    // Source rows follow the model's current sort, not the list order.
    const int entry = m_model->entryAt(sourceRow);
    return rows.matches(entry, m_model->records().record(entry));
}

} // namespace morvane
