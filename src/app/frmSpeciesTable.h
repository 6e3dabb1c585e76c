// The species table: every entry of the open file in one resizable window, a tab of values, a
// tab of the TM/HM grid, a tab of the evolutions and one of the level-up lists, over the
// document it shares with the main window. Its edits are steps of the document's one history,
// which Undo and Redo of either window step through.
#pragma once

#include "HistoryActions.h"
#include "SpeciesTableModel.h"
#include "editor/PendingRecords.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace morvane {

class FrozenColumnTable;
class SpeciesTableModel;
class SpeciesTableProxy;
struct EditOutcome;

class frmSpeciesTable : public QMainWindow
{
public:
    // What the table asks of the window that opened it.
    struct Hooks
    {
        std::function<void(int entry)> showSpecies; // a row was chosen
        std::function<void()> saveAll;              // File → Save All
        std::function<void()> undo;                 // Edit → Undo and Redo
        std::function<void()> redo;
    };

    // `copiedSpecies` is the species clipboard Copy Species and Paste Species share with the
    // main window.
    frmSpeciesTable(PendingRecords& records, std::optional<RecordBytes>& copiedSpecies, Hooks hooks,
                    QWidget* parent);
    ~frmSpeciesTable() override;

    QLineEdit* txtFilter;
    QTabWidget* tabs;
    FrozenColumnTable* statsView;
    FrozenColumnTable* machinesView;
    FrozenColumnTable* evolutionsView;
    FrozenColumnTable* levelUpView;
    SpeciesTableModel* statsModel;
    SpeciesTableModel* machinesModel;
    SpeciesTableModel* evolutionsModel;
    SpeciesTableModel* levelUpModel;
    SpeciesTableProxy* statsProxy;
    SpeciesTableProxy* machinesProxy;
    SpeciesTableProxy* evolutionsProxy;
    SpeciesTableProxy* levelUpProxy;
    QLabel* lblRows; // "92 of 505": the rows the filter shows

    QAction* mnuSaveAll;
    QAction* mnuClose;
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnuCopySpecies;
    QAction* mnuPasteSpecies;
    QAction* mnuApplyToFamily; // also in the TM/HM grid's context menu

    // After the records took another file: the title names it, and the rows (another game's
    // entries, after a file of another game) stay in the order chosen.
    void showSource();
    // Undo and Redo name the steps of the history they would take back or make again.
    void showEditCommands();

    // Sizes the window to what it asks for (1000 x 600), or to the free area of the screen when
    // that is smaller (a scale factor of 2 on a small screen), and places it there, centred.
    void fitIntoScreen(const QRect& available);

    // The view of the tab shown, with its proxy.
    FrozenColumnTable* currentView() const;
    SpeciesTableProxy* currentProxy() const;
    // Every tab's view, in the tabs' order, and the proxy a view shows.
    std::array<FrozenColumnTable*, 4> views() const;
    static SpeciesTableProxy* proxyOf(const FrozenColumnTable* view);
    // The list entries of the rows with a selected cell, in the order shown (the current row's
    // when nothing is selected).
    std::vector<int> selectedEntries() const;
    // Makes the entry's row current in both tabs (a filter hiding it leaves the rows as they
    // are); false when it is filtered out.
    bool selectEntry(int entry);

    // Clipboard commands: the selected cells as tab-separated text, a block pasted from the
    // selection's top left corner (one value fills the selection), and a species' values.
    void copyCells();
    void pasteCells();
    void copySpecies();
    void pasteSpecies();

    // The TM/HM values of the grid's selected cells, each set for every species of its row's
    // family (found from the file's evolution data, form records included), as one step.
    void applyToFamily();

    // Shown in the status bar: a refusal, the values that became something else, or nothing.
    void report(const EditOutcome& outcome);

    // Marks the cells that differ from another file's records in both tabs (nothing: none).
    void setCompared(const std::optional<std::vector<RecordBytes>>& records, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrozenColumnTable* makeView(SpeciesTableModel* model, SpeciesTableProxy* proxy);
    void buildMenus();
    void showColumnMenu(FrozenColumnTable* view, const QPoint& at);
    std::vector<int> rowsEditedWith(const FrozenColumnTable* view, int sourceRow, int column) const;
    bool clickSelectedCheck(QMouseEvent* event);

    PendingRecords& m_records;
    TableMembers m_members;
    HistoryActions m_historyActions{};
    std::optional<RecordBytes>& m_copiedSpecies;
    Hooks m_hooks;
    void showRowCount();
    // Apply to Family is there on the TM/HM tab of a file with evolution data; otherwise its
    // tool tip says why not.
    void showFamilyAction();
    void showCellMenu(const QAbstractScrollArea* area, const QPoint& at);
    // A tab of evolutions or level-up lists shown: its records read into the document the first
    // time, or why the file has none, in the tab's tool tip and the status bar.
    void showMembersTab();

    bool m_clickTaken = false; // the press on a selected check box was handled; so is its release
    bool m_filtering = false;  // a new filter moves the current row: no species is chosen by it
    QString m_noFamilies;      // why the file's families are not known; empty when they are
};

} // namespace morvane
