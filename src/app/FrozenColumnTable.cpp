#include "FrozenColumnTable.h"

#include <QHeaderView>
#include <QScrollBar>

namespace morvane {

FrozenColumnTable::FrozenColumnTable(QWidget* parent)
    : QTableView(parent), m_frozen(new QTableView(this))
{
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    setVerticalScrollMode(ScrollPerPixel);
    // Row numbers would read as list positions, which count from 0 elsewhere; the dex column
    // and the name say which entry a row is.
    verticalHeader()->hide();
    viewport()->stackUnder(m_frozen);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section == 0) {
                    m_frozen->setColumnWidth(0, size);
                    placeFrozenView();
                }
            });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { m_frozen->setRowHeight(section, size); });
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void FrozenColumnTable::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setEditTriggers(editTriggers());
    showOnlyFirstColumn();
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { showOnlyFirstColumn(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showOnlyFirstColumn(); });
    m_frozen->show();
    placeFrozenView();
}

void FrozenColumnTable::showOnlyFirstColumn()
{
    if (!model()) {
        return;
    }
    for (int c = 1; c < model()->columnCount(); ++c) {
        m_frozen->setColumnHidden(c, true);
    }
    m_frozen->setColumnWidth(0, columnWidth(0));
    // The sort indicator is the main view's; the frozen header sorts through it.
    m_frozen->horizontalHeader()->setSortIndicatorShown(horizontalHeader()->isSortIndicatorShown());
    m_frozen->horizontalHeader()->setSortIndicator(horizontalHeader()->sortIndicatorSection(),
                                                   horizontalHeader()->sortIndicatorOrder());
}

void FrozenColumnTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeFrozenView();
}

void FrozenColumnTable::placeFrozenView()
{
    const int rowHeader = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    m_frozen->setGeometry(rowHeader + frameWidth(), frameWidth(), columnWidth(0),
                          viewport()->height() + horizontalHeader()->height());
}

QModelIndex FrozenColumnTable::moveCursor(CursorAction cursorAction,
                                          Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A cell moved to from the right must not end up under the frozen column.
    if (cursorAction == MoveLeft && current.column() > 0 &&
        visualRect(current).topLeft().x() < m_frozen->columnWidth(0)) {
        const int shift = visualRect(current).topLeft().x() - m_frozen->columnWidth(0);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift);
    }
    return current;
}

void FrozenColumnTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The frozen column is always in view: going to one of its cells scrolls only up or down.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() == 0) {
        horizontalScrollBar()->setValue(sideways);
    }
}

} // namespace morvane
