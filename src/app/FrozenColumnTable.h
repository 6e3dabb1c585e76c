// A table view whose first column stays in place while the others scroll sideways: a second
// view over the same model and selection, showing only that column, lies over the first.
#pragma once

#include <QTableView>

namespace morvane {

class FrozenColumnTable : public QTableView
{
public:
    explicit FrozenColumnTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QTableView* frozenView() const { return m_frozen; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The rows' height: one for every row of both views, taken again from the font when it
    // changes (font height + 6).
    int rowHeight() const { return m_rowHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void placeFrozenView();
    void showOnlyFirstColumn();
    // Gives the frozen view the main view's row geometry: the same default and minimum size,
    // resize mode and the size of every section, so that each name lies beside its row.
    void matchRows();
    void setRowHeightFromFont();

    QTableView* m_frozen;
    int m_rowHeight = 0;
};

} // namespace morvane
