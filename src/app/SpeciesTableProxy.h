// The species table's filter (plain text and column terms, SpeciesFilter) over its model. Sorting
// is the model's own, by keys it keeps at hand, so that ordering the rows costs little; the proxy
// keeps the model's order.
#pragma once

#include "editor/SpeciesFilter.h"

#include <QSortFilterProxyModel>
#include <string>
#include <vector>

namespace morvane {

class SpeciesTableModel;

class SpeciesTableProxy : public QSortFilterProxyModel
{
public:
    explicit SpeciesTableProxy(SpeciesTableModel* model, QObject* parent = nullptr);

    // A filter whose terms need the evolutions or the level-up lists (evolves:, learns:) has
    // them read into the document first.
    void setFilterText(const QString& text);
    // The filter again, over the records as they are now (another file).
    void refilter();
    // What the filter did not understand; empty when all of it was.
    QString filterProblem() const;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    SpeciesTableModel* speciesModel() const { return m_model; }
    // The list entry of a row of the proxy.
    int entryAt(int proxyRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const SpeciesFilter& filter() const;

    SpeciesTableModel* m_model;
    std::string m_filter;
    // Made for the game of the records; made again when they are another game's. The members
    // its terms need, as they were when it was made.
    mutable SpeciesFilter m_compiled;
    mutable const Game* m_compiledFor = nullptr;
    mutable std::vector<EvolutionRecord> m_evolutions;
    mutable std::vector<LevelUpList> m_levelUp;
};

} // namespace morvane
