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
    invalidateRowsFilter();
}

void SpeciesTableProxy::sort(int column, Qt::SortOrder order)
{
    m_model->sortBy(column, order);
}

int SpeciesTableProxy::entryAt(int proxyRow) const
{
    return m_model->entryAt(mapToSource(index(proxyRow, 0)).row());
}

bool SpeciesTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (m_filter.empty()) {
        return true;
    }
    const int entry = m_model->entryAt(sourceRow);
    const PendingRecords& records = m_model->records();
    return matchesFilter(records.game(), entry, records.record(entry), m_filter);
}

} // namespace morvane
