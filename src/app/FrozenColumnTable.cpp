/*
 * Keeps the first column in place while the others scroll sideways, by laying a second table view
 * over the left edge that shows only column 0 of the same model. Both views share one selection,
 * and their vertical scroll bars drive each other. The main view is the authority on sizes:
 * matchRows copies its row heights to the overlay and placeFrozenView fits the overlay to its
 * first column, after model, font and geometry changes alike.
 */
#include "FrozenColumnTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace morvane {

FrozenColumnTable::FrozenColumnTable(QWidget* parent)
    : QTableView(parent), m_frozen(new QTableView(this))
{
    // Keyboard focus stays with the main view, whose moveCursor and scrollTo allow for the
    // overlay.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both views scroll by pixel because their bars exchange raw values: counted per item, 3 would
    // mean three rows in one view and three pixels in the other.
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    setVerticalScrollMode(ScrollPerPixel);
    // Row numbers would read as list positions, which count from 0 elsewhere; the dex column
    // and the name say which entry a row is.
    verticalHeader()->hide();
    // The viewport is a sibling of the overlay and would otherwise be able to cover it.
    viewport()->stackUnder(m_frozen);
    for (QHeaderView* rows : {verticalHeader(), m_frozen->verticalHeader()})
        rows->setSectionResizeMode(QHeaderView::Fixed);
    setRowHeightFromFont();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section == 0) {
                    m_frozen->setColumnWidth(0, size);
                    placeFrozenView();
                }
            });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // In setModel the main view gets its rows first, so a section may not exist in the
                // overlay yet.
                if (section < m_frozen->verticalHeader()->count())
                    m_frozen->setRowHeight(section, size);
            });
    // The two connections do not loop: a bar set to the value it already has emits no
    // valueChanged.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void FrozenColumnTable::setModel(QAbstractItemModel* model)
{
    // The order matters: the main view's setModel creates the selection model for this model, and
    // the overlay must have the same model before it can take that selection model.
    QTableView::setModel(model);
    m_frozen->setModel(model);
    m_frozen->setSelectionModel(selectionModel());
    // Copied at this moment: triggers set on the main view later reach the overlay only with the
    // next setModel.
    m_frozen->setEditTriggers(editTriggers());
    showOnlyFirstColumn();
    // Connected once both views have the model. Slots run in the order they were connected, so the
    // views have taken in a change before their rows are compared.
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
        showOnlyFirstColumn();
        matchRows();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        showOnlyFirstColumn();
        matchRows();
    });
    // Rows a filter lets in take the frozen view's own default unless told otherwise.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { matchRows(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { matchRows(); });
    m_frozen->show();
    matchRows();
    placeFrozenView();
}

void FrozenColumnTable::setRowHeightFromFont()
{
    m_rowHeight = fontMetrics().height() + 6;
    for (QHeaderView* rows : {verticalHeader(), m_frozen->verticalHeader()}) {
        // A header does not go below its minimum, so the minimum is lowered before the default is
        // set: with a minimum of 24 and a row height of 20 it becomes 20. A smaller minimum is
        // left as it is.
        rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), m_rowHeight));
        rows->setDefaultSectionSize(m_rowHeight);
    }
    matchRows();
}

void FrozenColumnTable::matchRows()
{
    QHeaderView* rows = verticalHeader();
    QHeaderView* frozen = m_frozen->verticalHeader();
    // Values are written only where they differ, as updateGeometries calls this often and a
    // matching overlay should not be laid out again. The minimum goes first because the later
    // sizes are held to it.
    if (frozen->minimumSectionSize() != rows->minimumSectionSize())
        frozen->setMinimumSectionSize(rows->minimumSectionSize());
    if (frozen->defaultSectionSize() != rows->defaultSectionSize())
        frozen->setDefaultSectionSize(rows->defaultSectionSize());
    // An empty overlay has no row 0 whose mode could be compared, so the mode is then set
    // regardless.
    if (frozen->sectionResizeMode(0) != rows->sectionResizeMode(0) || frozen->count() == 0)
        frozen->setSectionResizeMode(rows->sectionResizeMode(0));
    // The headers learn of inserted or removed rows one after the other. With 10 rows in one and 9
    // in the other, only the 9 they share are touched.
    const int count = std::min(rows->count(), frozen->count());
    for (int section = 0; section < count; ++section) {
        const int size = rows->sectionSize(section);
        if (frozen->sectionSize(section) != size)
            frozen->resizeSection(section, size);
    }
    // The headers above the rows have one height too, or every row would be shifted by the
    // difference.
    if (m_frozen->horizontalHeader()->height() != horizontalHeader()->height())
        m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void FrozenColumnTable::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_frozen->setFont(font());
        setRowHeightFromFont();
    }
}

void FrozenColumnTable::updateGeometries()
{
    // The base class goes first: the overlay is fitted to the header and viewport sizes it works
    // out.
    QTableView::updateGeometries();
    if (m_frozen != nullptr && model() != nullptr) {
        matchRows();
        placeFrozenView();
    }
}

void FrozenColumnTable::showOnlyFirstColumn()
{
    if (!model()) {
        return;
    }
    // Hiding belongs to the header's sections, which a model reset builds anew; that is why this
    // runs again after one.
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
    // The height ends the overlay above the horizontal scroll bar. With no row header, a frame of
    // 1, a first column of 120, a viewport 300 high and a header of 24, it lies at (1, 1) and
    // measures 120 by 324.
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
        // Negative here: a cell at x 80 against a frozen width of 120 gives -40, which moves the
        // bar to the left.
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
    // Other columns keep the base class's sideways move. For column 0 an offset of 200 is put back
    // even if the base class went to 0.
    if (index.column() == 0) {
        horizontalScrollBar()->setValue(sideways);
    }
}

} // namespace morvane
