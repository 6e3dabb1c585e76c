// The species table's filter (name, type, ability or dex range) over its model. Sorting is the
// model's own, by keys it keeps at hand, so that ordering the rows costs little; the proxy keeps
// the model's order.
#pragma once

#include <QSortFilterProxyModel>
#include <string>

namespace morvane {

class SpeciesTableModel;

class SpeciesTableProxy : public QSortFilterProxyModel
{
public:
    explicit SpeciesTableProxy(SpeciesTableModel* model, QObject* parent = nullptr);

    void setFilterText(const QString& text);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    SpeciesTableModel* speciesModel() const { return m_model; }
    // The list entry of a row of the proxy.
    int entryAt(int proxyRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    SpeciesTableModel* m_model;
    std::string m_filter;
};

} // namespace morvane
