/*
 * Shows the pending species records as a window of four tabs and hands what the user does there on
 * to the main window. Each tab is a view over a proxy that filters and sorts, over a model that
 * reads and edits the one set of pending records; the models also share one store of evolution and
 * level-up data. Three kinds of number are in play: views and selections count proxy rows, models
 * count source rows, and the hooks and the main window speak of entries, so each crossing needs
 * its translation. An edit goes through a model, which asks the window which rows it covers and
 * reports the outcome back. After the records take another source, showSource() must be called
 * before the tabs are right again.
 */
#include "frmSpeciesTable.h"

#include "FormStyle.h"
#include "FrozenColumnTable.h"
#include "SpeciesTableModel.h"
#include "SpeciesTableProxy.h"
#include "data/EvolutionSource.h"
#include "data/HexFunctions.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace morvane {
namespace {

// Room for the values' columns and some forty rows.
constexpr QSize kWantedSize(1000, 600);

} // namespace

// Builds from the bottom up: models, proxies, then the views, since makeView() wires a finished
// pair. The signal connections come last, because their handlers use the four views, the menu
// actions and the row label.
frmSpeciesTable::frmSpeciesTable(PendingRecords& records, std::optional<RecordBytes>& copiedSpecies,
                                 Hooks hooks, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_records(records), m_members(records),
      m_copiedSpecies(copiedSpecies), m_hooks(std::move(hooks))
{
    setWindowTitle(QStringLiteral("Species Table"));

    // Every tab's filter may name the evolutions or the level-up lists.
    statsModel =
        new SpeciesTableModel(records, SpeciesTableModel::statsColumns(), this, &m_members);
    machinesModel =
        new SpeciesTableModel(records, SpeciesTableModel::machineColumns(), this, &m_members);
    evolutionsModel =
        new SpeciesTableModel(records, SpeciesTableModel::evolutionColumns(), this, &m_members);
    levelUpModel =
        new SpeciesTableModel(records, SpeciesTableModel::levelUpColumns(), this, &m_members);
    statsProxy = new SpeciesTableProxy(statsModel, this);
    machinesProxy = new SpeciesTableProxy(machinesModel, this);
    evolutionsProxy = new SpeciesTableProxy(evolutionsModel, this);
    levelUpProxy = new SpeciesTableProxy(levelUpModel, this);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("F&ilter:"), client);
    txtFilter = new QLineEdit(client);
    txtFilter->setPlaceholderText(
        QStringLiteral("name, type or ability; or terms like type:rock hp>100 bst>=500 dex:1-151 "
                       "evolves:item learns:earthquake"));
    txtFilter->setToolTip(QStringLiteral(
        "Plain text finds a name, a type or an ability; a number or range (1-151) the dex.\n"
        "Column terms: type:rock, ability:levitate, egg:dragon, item:…, name:…, dex:1-151,\n"
        "and numbers: hp>100, bst>=500, speed<=30, catchrate=45 (= != < <= > >=);\n"
        "evolves:item (a method), evolves-from:eevee, learns:earthquake (by level-up).\n"
        "Several terms, separated by spaces, must all hold; \"quotes\" keep spaces in a "
        "value."));
    txtFilter->setClearButtonEnabled(true);
    filterLabel->setBuddy(txtFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(txtFilter, 1);
    layout->addLayout(filterRow);

    tabs = new QTabWidget(client);
    statsView = makeView(statsModel, statsProxy);
    machinesView = makeView(machinesModel, machinesProxy);
    evolutionsView = makeView(evolutionsModel, evolutionsProxy);
    levelUpView = makeView(levelUpModel, levelUpProxy);
    tabs->addTab(statsView, QStringLiteral("&Values"));
    tabs->addTab(machinesView, QStringLiteral("&TMs/HMs"));
    tabs->addTab(evolutionsView, QStringLiteral("Ev&olutions"));
    tabs->addTab(levelUpView, QStringLiteral("&Level-up Moves"));
    layout->addWidget(tabs, 1);
    setCentralWidget(client);
    // Mouse events of an item view arrive at its viewport, so the filter for check box clicks is
    // installed there and not on the view itself.
    machinesView->viewport()->installEventFilter(this);
    // The widest usual header text, measured in the header's own font, plus 16 pixels of margin.
    statsView->horizontalHeader()->setDefaultSectionSize(
        statsView->horizontalHeader()->fontMetrics().horizontalAdvance(
            QStringLiteral("Egg group 1")) +
        16);
    // Setting the default size resized the name column too, so it is fitted to its contents again;
    // the same order holds for the machines view below.
    statsView->resizeColumnToContents(0);
    // A check box needs no more room than its header's "TM00".
    machinesView->horizontalHeader()->setDefaultSectionSize(
        machinesView->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("TM00")) +
        16);
    machinesView->resizeColumnToContents(0);
    // Room for all but the longest entries (a longer one is cut short, its tool tip shows it);
    // the level-up list takes the rest of the width.
    evolutionsView->horizontalHeader()->setDefaultSectionSize(
        evolutionsView->horizontalHeader()->fontMetrics().horizontalAdvance(
            QStringLiteral("Level 10, personality high → Cascoon")) +
        16);
    levelUpView->horizontalHeader()->setStretchLastSection(true);
    for (FrozenColumnTable* view : {evolutionsView, levelUpView}) {
        view->resizeColumnToContents(0);
        // Column 1 is the dex number, which needs no more room than a TM/HM column.
        view->setColumnWidth(1, machinesView->horizontalHeader()->defaultSectionSize());
    }
    // The frozen name column is a view of its own and sends its own menu requests. The area is
    // captured because the point is relative to the one that was asked.
    for (QTableView* area : {static_cast<QTableView*>(machinesView), machinesView->frozenView()}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& at) { showCellMenu(area, at); });
    }

    connect(txtFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The rows change under the current one; the main window keeps its species.
        const QScopedValueRollback filtering(m_filtering, true);
        // Every tab gets the same text, so they show the same species and the count taken from the
        // first tab holds for the others.
        for (FrozenColumnTable* view : views())
            proxyOf(view)->setFilterText(text);
        showRowCount();
    });
    buildMenus();
    // Connected after the tabs were added: QTabWidget already emits currentChanged for its first
    // tab, when the menu action these handlers deal with does not exist yet.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        showFamilyAction();
        showMembersTab();
    });
    lblRows = new QLabel(this);
    lblRows->setContentsMargins(4, 0, 6, 0);
    statusBar()->addPermanentWidget(lblRows);
    // Another file's rows are counted again.
    connect(statsProxy, &QAbstractItemModel::modelReset, this, [this] { showRowCount(); });
    // Rows also come and go without a new filter text, as when an edited value starts or stops
    // matching the filter.
    connect(statsProxy, &QAbstractItemModel::rowsInserted, this, [this] { showRowCount(); });
    connect(statsProxy, &QAbstractItemModel::rowsRemoved, this, [this] { showRowCount(); });
    showRowCount();
    resize(kWantedSize);
}

// Cuts the callbacks that lead back into this window. Its members, m_hooks among them, are
// destroyed before the base class deletes the child views, so a late edit or row change would run
// on members that are gone.
frmSpeciesTable::~frmSpeciesTable()
{
    // The views go before this object's QObject part: an editor they close on the way must not
    // reach the window any more.
    for (FrozenColumnTable* view : views()) {
        SpeciesTableModel* model = proxyOf(view)->speciesModel();
        model->setEditSink({});
        model->setTargetRows({});
        // Drops just the connections that have this window as receiver; those the view made for
        // itself stay, as it needs them until it is deleted.
        view->selectionModel()->disconnect(this);
    }
}

// Makes one tab's view and wires it to its model and proxy. The view starts as a child of the
// window and passes to the tab widget when it is added as a tab. proxyOf() relies on the proxy set
// here being the view's model.
FrozenColumnTable* frmSpeciesTable::makeView(SpeciesTableModel* model, SpeciesTableProxy* proxy)
{
    auto* view = new FrozenColumnTable(this);
    view->setModel(proxy);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->frozenView()->setEditTriggers(view->editTriggers());
    view->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder); // dex: the list's order
    // Enabling sorting sorts at once by the column the indicator shows, which is why the indicator
    // is set first.
    view->setSortingEnabled(true);
    view->frozenView()->setSortingEnabled(true);
    view->resizeColumnToContents(0);
    for (const auto& header : {view->horizontalHeader(), view->frozenView()->horizontalHeader()}) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QHeaderView::customContextMenuRequested, this,
                [this, view, header](const QPoint& at) {
                    showColumnMenu(view, header->mapToGlobal(at));
                });
    }
    // The frozen column's header sorts the main view, which shows the indicator.
    connect(view->frozenView()->horizontalHeader(), &QHeaderView::sortIndicatorChanged, view,
            [view](int section, Qt::SortOrder order) {
                // Nothing to do when the main header already shows this column and order; the test
                // saves a second sort and keeps the two headers from answering each other.
                if (view->horizontalHeader()->sortIndicatorSection() != section ||
                    view->horizontalHeader()->sortIndicatorOrder() != order)
                    view->sortByColumn(section, order);
            });
    // For an edited cell the model gets the source rows the edit is to cover, worked out from this
    // view's own selection.
    model->setTargetRows(
        [this, view](int row, int column) { return rowsEditedWith(view, row, column); });
    model->setEditSink([this](const EditOutcome& outcome, const QString&) { report(outcome); });
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, proxy](const QModelIndex& current) {
                // The hook takes an entry, so the proxy row is translated first. While the filter
                // is changing, the current row moves without the user having chosen a species, and
                // m_filtering holds the hook back.
                if (current.isValid() && m_hooks.showSpecies && !m_filtering)
                    m_hooks.showSpecies(proxy->entryAt(current.row()));
            });
    return view;
}

// Creates the actions and connects them. Save All, Undo and Redo belong to the main window and run
// through hooks, each of which may be unset and is tested before the call.
void frmSpeciesTable::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuSaveAll = file->addAction(QStringLiteral("Save &All"));
    mnuSaveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_historyActions = addHistoryActions(edit);
    mnuUndo = m_historyActions.undo;
    mnuRedo = m_historyActions.redo;
    showEditCommands();
    edit->addSeparator();
    mnuCopy = edit->addAction(QStringLiteral("&Copy"));
    mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPaste = edit->addAction(QStringLiteral("&Paste"));
    mnuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    mnuCopySpecies = edit->addAction(QStringLiteral("Copy &Species"));
    mnuCopySpecies->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    mnuPasteSpecies = edit->addAction(QStringLiteral("Paste Sp&ecies"));
    mnuPasteSpecies->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    edit->addSeparator();
    mnuApplyToFamily = edit->addAction(QStringLiteral("Apply to &Family"));
    // A QMenu does not show the tool tips of its actions unless told to.
    edit->setToolTipsVisible(true);

    connect(mnuSaveAll, &QAction::triggered, this, [this] {
        if (m_hooks.saveAll)
            m_hooks.saveAll();
    });
    connect(mnuUndo, &QAction::triggered, this, [this] {
        if (m_hooks.undo)
            m_hooks.undo();
    });
    connect(mnuRedo, &QAction::triggered, this, [this] {
        if (m_hooks.redo)
            m_hooks.redo();
    });
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
    connect(mnuCopy, &QAction::triggered, this, [this] { copyCells(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { pasteCells(); });
    connect(mnuCopySpecies, &QAction::triggered, this, [this] { copySpecies(); });
    connect(mnuPasteSpecies, &QAction::triggered, this, [this] { pasteSpecies(); });
    connect(mnuApplyToFamily, &QAction::triggered, this, [this] { applyToFamily(); });
}

// Offers a check entry for each column but the first. The menu is built anew each time from what
// the view hides, so no second record of the columns is kept, and each tab has its own choice.
// exec() blocks, so the menu on the stack outlives the choice; its actions and their connections
// go with it.
void frmSpeciesTable::showColumnMenu(FrozenColumnTable* view, const QPoint& at)
{
    QMenu menu(this);
    const QAbstractItemModel* model = view->model();
    // The name stays: it is the frozen column that tells the rows apart.
    for (int c = 1; c < model->columnCount(); ++c) {
        QAction* shown = menu.addAction(model->headerData(c, Qt::Horizontal).toString());
        shown->setCheckable(true);
        shown->setChecked(!view->isColumnHidden(c));
        connect(shown, &QAction::toggled, view,
                [view, c](bool on) { view->setColumnHidden(c, !on); });
    }
    menu.exec(at);
}

// Brings the window over to the source the records hold now, so m_records must have taken it
// first. The evolution and level-up data is forgotten before the proxies filter again: a term such
// as evolves:item looks into it and would otherwise be judged by the file before.
void frmSpeciesTable::showSource()
{
    setWindowTitle(QStringLiteral("Species Table - %1")
                       .arg(QFileInfo(QString::fromStdString(m_records.path())).fileName()));
    // Another file: its records beside the species are read again when a view needs them.
    m_members.forget();
    for (FrozenColumnTable* view : views()) {
        proxyOf(view)->refilter();
        const QHeaderView* header = view->horizontalHeader();
        // The header keeps the column and order the user chose, but the new values may fall in
        // another order, so the sort is run again.
        view->model()->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
        view->resizeColumnToContents(0);
    }
    // Another file: its evolution data, or the lack of it, decides.
    std::string why;
    // Leaves m_noFamilies empty when the evolution records can be had, and otherwise holding the
    // reason, whether it is returned or thrown. A file that cannot be read thus does not stop the
    // rest of the table from being shown. It is settled before showFamilyAction() runs.
    try {
        if (!evolutionRecordsOf(m_records.source(), &why))
            m_noFamilies = fromUtf8(why);
        else
            m_noFamilies.clear();
    } catch (const FileAccessError& error) {
        m_noFamilies = fromUtf8(error.reason());
    }
    showFamilyAction();
    showMembersTab();
}

// Loads the evolution or level-up data for the tab in front only, so a file's data is not read for
// a tab nobody opens. Both tabs get a tool tip saying why they are empty, or none; the tab in
// front also says it in the status bar.
void frmSpeciesTable::showMembersTab()
{
    for (FrozenColumnTable* view : {evolutionsView, levelUpView}) {
        SpeciesTableModel* model = proxyOf(view)->speciesModel();
        // Read without a test, so the loop must name only views whose model has a member kind.
        const CompanionKind kind = *model->memberKind();
        const bool shown = tabs->currentWidget() == view;
        if (shown)
            model->takeMembers();
        // Asked after takeMembers(), since the attempt to read can be what finds the data
        // unavailable.
        const QString& why = m_members.unavailable(kind);
        const QString tip =
            why.isEmpty()
                ? QString()
                : QStringLiteral("No %1 to show: %2.").arg(fromUtf8(companionKindName(kind)), why);
        tabs->setTabToolTip(tabs->indexOf(view), tip);
        if (shown && !why.isEmpty())
            statusBar()->showMessage(tip);
    }
}

// Shows how many rows pass the filter out of all, such as "12 of 500", and any problem with the
// filter text. A solved problem clears the status bar only if the message there starts with
// "Filter: ", so the report of an edit is not wiped by a recount.
void frmSpeciesTable::showRowCount()
{
    lblRows->setText(
        QStringLiteral("%1 of %2").arg(statsProxy->rowCount()).arg(statsModel->rowCount()));
    const QString problem = statsProxy->filterProblem();
    if (!problem.isEmpty())
        statusBar()->showMessage(QStringLiteral("Filter: %1").arg(problem));
    else if (statusBar()->currentMessage().startsWith(QStringLiteral("Filter: ")))
        statusBar()->clearMessage();
}

void frmSpeciesTable::fitIntoScreen(const QRect& available)
{
    // The frame is known once the window has been shown; before that it counts as none.
    const QSize decoration = frameGeometry().size() - size();
    // On a free area of 1280 x 800, before the first show, the window keeps 1000 x 600 and is
    // centred with its corner at 140, 100. On 800 x 480 it shrinks to that size and sits at the
    // area's corner.
    resize(kWantedSize.boundedTo(available.size() - decoration));
    QRect placed = frameGeometry();
    placed.moveCenter(available.center());
    // Where the frame is larger than its estimate, the title bar stays on the screen.
    placed.moveTopLeft(
        QPoint(std::max(placed.left(), available.left()), std::max(placed.top(), available.top())));
    move(placed.topLeft());
}

// Falls back to the first view, so callers need no test for null.
FrozenColumnTable* frmSpeciesTable::currentView() const
{
    for (FrozenColumnTable* view : views()) {
        if (tabs->currentWidget() == view)
            return view;
    }
    return statsView;
}

SpeciesTableProxy* frmSpeciesTable::currentProxy() const
{
    return proxyOf(currentView());
}

// In the order of the tabs. Usable once the constructor has made all four views, since callers
// follow the pointers untested.
std::array<FrozenColumnTable*, 4> frmSpeciesTable::views() const
{
    return {statsView, machinesView, evolutionsView, levelUpView};
}

// The cast is unchecked: it holds because makeView() gives each view a SpeciesTableProxy as its
// model.
SpeciesTableProxy* frmSpeciesTable::proxyOf(const FrozenColumnTable* view)
{
    return static_cast<SpeciesTableProxy*>(view->model());
}

// Answers which source rows an edit of one cell covers. A cell outside the selection stands alone,
// and so does one whose row is filtered out, as it maps to an invalid index that is never
// selected. Otherwise each row with a selected cell counts, whatever its column: with cells
// selected in three rows, editing one of them returns all three.
std::vector<int> frmSpeciesTable::rowsEditedWith(const FrozenColumnTable* view, int sourceRow,
                                                 int column) const
{
    const SpeciesTableProxy* proxy = proxyOf(view);
    const QModelIndex at = proxy->mapFromSource(proxy->speciesModel()->index(sourceRow, column));
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection->isSelected(at)) {
        return {sourceRow};
    }
    // The set removes repeats: three rows selected across two columns give six indexes but three
    // rows.
    std::set<int> rows;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        rows.insert(proxy->mapToSource(index).row());
    }
    return {rows.begin(), rows.end()};
}

// Gives the entries selected in the tab in front, in the order the rows are shown and not by entry
// number. With nothing selected the current row stands in, so the result is empty only if there is
// no current row either.
std::vector<int> frmSpeciesTable::selectedEntries() const
{
    const FrozenColumnTable* view = currentView();
    const SpeciesTableProxy* proxy = currentProxy();
    std::set<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    if (rows.empty() && view->currentIndex().isValid()) {
        rows.insert(view->currentIndex().row());
    }
    std::vector<int> entries;
    for (const int row : rows) {
        entries.push_back(proxy->entryAt(row));
    }
    return entries;
}

// Makes the species current in each tab that shows it, so that switching tabs stays on it. A tab
// whose filter hides it keeps its current row; the result is false if no tab shows it.
bool frmSpeciesTable::selectEntry(int entry)
{
    bool shown = false;
    for (auto* view : views()) {
        SpeciesTableProxy* proxy = proxyOf(view);
        SpeciesTableModel* model = proxy->speciesModel();
        const QModelIndex at = proxy->mapFromSource(model->index(model->rowOf(entry), 0));
        if (!at.isValid()) {
            continue;
        }
        shown = true;
        // When the row is current already, the user's column and selected cells are left alone.
        if (view->currentIndex().row() != at.row()) {
            // Without the blocker the row change would call the showSpecies hook and send the main
            // window's own choice back to it.
            const QSignalBlocker blocker(view->selectionModel());
            view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
            // The blocked signals are also what tells a view to repaint its selection, so both
            // views are asked to do it here.
            view->viewport()->update();
            view->frozenView()->viewport()->update();
        }
    }
    return shown;
}

// Tells the result of an edit in the status bar. The models call it through their edit sink, and
// the main window calls it for an import or a revert. A refusal returns early, leaving the history
// commands as they are; a success without notes clears an earlier refusal.
void frmSpeciesTable::report(const EditOutcome& outcome)
{
    if (outcome.refused()) {
        // Stays until the next message: the value was not taken.
        statusBar()->showMessage(QStringLiteral("Not changed: ") +
                                 QString::fromStdString(outcome.refusal));
        return;
    }
    showEditCommands();
    QStringList notes;
    for (const std::string& note : outcome.notes)
        notes << QString::fromStdString(note);
    if (!notes.isEmpty())
        statusBar()->showMessage(notes.join(QStringLiteral("; ")));
    else
        statusBar()->clearMessage();
}

// Passes on the records to mark differences against, or none to end the comparison. Only the first
// two tabs take part: they show the species' own record bytes, while evolutions and level-up moves
// are kept beside them.
void frmSpeciesTable::setCompared(const std::optional<std::vector<RecordBytes>>& records,
                                  const QString& name)
{
    statsModel->setCompared(records, name);
    machinesModel->setCompared(records, name);
}

// To be called after each change of the shared history, including those made from the main window,
// so that Undo and Redo match it.
void frmSpeciesTable::showEditCommands()
{
    showHistoryActions(m_historyActions, m_records.history());
}

bool frmSpeciesTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == machinesView->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress &&
            clickSelectedCheck(static_cast<QMouseEvent*>(event)))
            return true;
        // The release after a taken press is withheld as well: Qt's item delegate toggles a check
        // box on release and would turn the clicked one back.
        if ((type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) &&
            m_clickTaken) {
            m_clickTaken = type == QEvent::MouseButtonDblClick;
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmSpeciesTable::clickSelectedCheck(QMouseEvent* event)
{
    // A click on a check box inside a selection of several rows sets that TM/HM for all of them,
    // instead of selecting its cell alone.
    m_clickTaken = false;
    // Clicks with Ctrl or Shift change the selection and are left to the view.
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return false;
    const QModelIndex at = machinesView->indexAt(event->position().toPoint());
    // The count is of rows, so several selected cells within one row do not qualify. The whole
    // cell reacts, not just the box drawn in it.
    if (!at.isValid() || !(at.flags() & Qt::ItemIsUserCheckable) ||
        !machinesView->selectionModel()->isSelected(at) || selectedEntries().size() < 2)
        return false;
    // The clicked cell decides for all the rows, which are set alike and not flipped one by one:
    // with on, off, on selected, a click on the first turns all three off. The other rows are
    // reached through the target rows given to the model in makeView().
    const bool checked = at.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    machinesProxy->setData(at, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    // Set whatever setData() returned, so a refused change still leaves the selection standing.
    m_clickTaken = true;
    return true;
}

} // namespace morvane
