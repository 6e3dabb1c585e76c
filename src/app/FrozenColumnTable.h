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

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void placeFrozenView();
    void showOnlyFirstColumn();

    QTableView* m_frozen;
};

} // namespace morvane
