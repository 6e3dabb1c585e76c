// The main window: the species list, the pages of field controls, the menus. It is the skin of
// the editor model: widget events go to the model's handlers, and the model's state is shown
// in the widgets. Everything it asks the user goes through one AskUser, so that tests can stand
// in for the user.
#pragma once

#include "FileMemory.h"
#include "HistoryActions.h"
#include "OpenController.h"
#include "SaveController.h"
#include "TabPages.h"
#include "TransferController.h"
#include "data/EvolutionNames.h"
#include "data/EvolutionRecord.h"
#include "data/SpeciesSource.h"
#include "dialogs/AskUser.h"
#include "editor/PendingRecords.h"
#include "editor/SpeciesEditor.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCloseEvent;
class QContextMenuEvent;
class QFileSystemWatcher;
class QLineEdit;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QUrl;

namespace morvane {

class MainStatsPage;
class PageEnabledState;
class PointerService;
class TmHmPage;
class EvolutionPage;
class LevelUpPage;
class frmSpeciesTable;
class xpBrennTab;
struct ListBinding;
struct TextBinding;

class frmMain : public QMainWindow
{
public:
    struct Services
    {
        // Messages, questions, the file and folder choosers, the list of an import's changes.
        std::unique_ptr<AskUser> ask;
        // Recent files, the last folder, the games chosen for files and the backup answers;
        // empty: the user's own settings.
        QString settingsFile;
        // Off: no undo history and no unsaved-changes tracking (to measure what they cost).
        bool trackEdits = true;
        // Where the tab strip finds the pointer; none: the real one. Must outlive the window.
        PointerService* pointer = nullptr;
    };

    // Missing services are the real ones: message boxes and the system's dialogs.
    frmMain();
    explicit frmMain(Services services);
    ~frmMain() override;

    // The data file chosen by "Open NARC"; empty until one is chosen.
    QString NarcPath() const { return QString::fromStdString(m_editor.NarcPath()); }

    // Opens `path` as "Open NARC" opens the file chosen in its dialog, with the same checks and
    // messages; a folder is refused with a word. The command line, a dropped file and
    // File > Open Recent come through here.
    void openPath(const QString& path);
    // A file tree extracted from an image: its species file, found by the game's path.
    void openFolder(const QString& folder);

    // Fits the window into `available` (a screen's free area): where it is larger, it shows its
    // controls in a scrolled area of that size, placed with its menu bar on the screen.
    void fitIntoScreen(const QRect& available);

    // The editor model this window shows.
    const SpeciesEditor& editor() const { return m_editor; }

    // Shows page 1 ("MAIN STATS"), 2 ("LEARNABLE TMs/HMs"), 3 ("EVOLUTIONS") or 4 ("LEVEL-UP
    // MOVES"): shows and enables its container, hides and disables the others. Any other
    // number does nothing.
    void showPage(int tab);

    // Enables or disables every control of the window except the File and Help menus with
    // "Open NARC", "Exit" and "About"; when disabling, the frames "BASE STATS", "TYPES",
    // "HELD ITEMS" and "BREEDING DATA" are enabled again afterwards.
    void EnableAllControls(bool enabled);

    // Called before anything discards the shown species' edits. Runs the focus-loss rules of
    // the control that has the focus; then, with unsaved edits, asks "Save changes to …?".
    // True: go on (nothing unsaved, Discard, or Save that succeeded); false: stay as it is
    // (Cancel, or a Save that failed).
    bool confirmDiscard();

    // Whether the shown species differs from what the file holds (the title's [*] marker): its
    // record differs from its reference, or the controls hold a change not recorded yet.
    bool hasUnsavedEdits() const;

    // The document of the open file, shared with the species table: its records, the edits
    // not saved yet and the one undo history. A committed change of the shown species is an
    // edit of it, and a table edit of the shown species shows here.
    PendingRecords& pendingRecords() { return m_pending; }
    // The species table window, once View → Species Table has opened it.
    frmSpeciesTable* speciesTableWindow() const;

    // View → Species Table: reads every record of the file once and shows the table.
    void openSpeciesTable();
    // File → Save All: writes every pending record, each with the save's checks, and nothing
    // else. True when all of them were saved.
    bool saveAll();
    // Before the file is left (another file, closing): asks about every pending record.
    bool confirmDiscardAll();
    // Takes these as the open file's companion files (File > Open Companion Files…), asking
    // about unsaved edits first, as for another file; false when the user keeps the old ones.
    bool useCompanions(const Companions& companions);

    // Shows list entry `entry` as a click on the list would (a row chosen in the table).
    void showSpecies(int entry);
    // Edit → Undo and Redo of either window: one step of the one history, after the change
    // the controls hold and have not recorded yet. A step of another species shows that one.
    void undoStep();
    void redoStep();

    QListWidget* lstPKMN;
    QLabel* lblSource;  // in the status bar, on the right: the game and the file open
    xpBrennTab* xpTabs; // the tab strip that holds the pages
    MainStatsPage* picMain;
    // Made when first shown or first used through the handle.
    PageHandle<TmHmPage> picTMHM;
    PageHandle<EvolutionPage> picEVO;
    PageHandle<LevelUpPage> picLVL;

    QMenu* mnuFile;
    QAction* mnuOpen;
    QAction* mnuOpenFolder; // "Open Folder…": an extracted file tree
    // "Open Companion Files…": the evolution, level-up and text files of a lone species file
    QAction* mnuOpenCompanions;
    QMenu* mnuRecent; // "Open Recent": the last files opened, newest first
    QAction* mnuSave;
    QAction* mnuSep;
    QAction* mnuExit;
    QAction* mnuSaveAll;
    QAction* mnuBackUpNow;
    QAction* mnuImport; // "Import…": an export's changes, previewed, entered as pending edits
    QAction* mnuExport; // "Export…": the records as they are now, in the tool's formats
    QMenu* mnuEdit;
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuCopySpecies;
    QAction* mnuPasteSpecies;
    QAction* mnuRevertToCompared; // the species selected in the table to the compared file's
    QMenu* mnuView;
    QAction* mnuSpeciesTable;
    QAction* mnuCompare; // "Compare with…": another file's records, or the image's backup
    QAction* mnuNamesFromGame;
    QMenu* mnuHelp;
    QAction* mnuAbout;

    // How long the status bar shows the outcome of a save.
    static constexpr int kStatusMessageMs = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void loadTabLayout();
    void bindEditor();
    void showState();
    void enableWindowControls(bool enabled);
    void lstPKMN_Click(int row);
    int selectedRow() const; // -1 when no entry is selected
    void mnuSave_Click();
    bool saveShown(); // true when the save wrote the record
    void showStep(const HistoryStep* step, bool redone);
    // "Save changes to …?": true when the user goes on, as SaveController::askSaveChanges.
    bool askSaveChanges(const QString& text, const std::function<bool()>& save,
                        const std::function<void()>& discard);
    void recordEdit();  // the change the controls hold, recorded and shown
    void recordShown(); // recorded only
    void showEditCommands();
    void showEditCommands(bool unrecorded); // shownUnrecorded() as found already
    bool hasUnsavedEdits(bool unrecorded) const;
    void restoreListSelection();
    void leaveFocusedControl();
    bool keyFilter(QObject* watched, QKeyEvent* event);
    void pasteInto(const TextBinding& box);
    void showBoxMenu(const TextBinding& box, QContextMenuEvent* event);
    bool textKeyPress(const TextBinding& box, QKeyEvent* event);
    void textLostFocus(const TextBinding& box);
    void listLostFocus(const ListBinding& list);
    void lostFocus(QObject* control);
    void focusMoved(QWidget* now);
    const TextBinding* textBinding(const QObject* widget) const;
    const ListBinding* listBinding(const QObject* widget) const;
    void Form_Load();
    void mnuOpen_Click();
    void mnuExit_Click();
    void mnuAbout_Click();
    void setUpSourceDisplay();
    void showSource();
    // The species list and the page's lists, in the open file's game and names.
    void fillGameLists();
    void fillSpeciesList();
    void fillPageLists();
    void mnuBackUpNow_Click();
    // Save All's result, in the status bars of both windows (0: until the next message).
    void tellSaveAll(const QString& message, int timeout = 0);
    void setUpFileEntries();
    void mnuOpenFolder_Click();
    void mnuOpenCompanions_Click();
    bool openChosenPath(const QString& path); // an absolute path; false when it was refused
    bool isStillOpenFile() const; // the open path still holds the file it was opened from
    void showRecentFiles();
    void openRecent(const QString& path);
    void filesDropped(const QList<QUrl>& urls);
    QWidget* clientArea() const; // the controls' parent, scrolled or not
    void showFileError(const QString& path, const QString& reason);
    void setUpSharedRecords();
    // The shared records follow the editor's source and game; the table, when open, reads them.
    void useRecordsOfSource();
    // Takes the open file again as this source (its names or companions changed), with a new
    // document, and shows the species shown before; false when the editor cannot take it.
    bool reloadSource(const SpeciesSource& source);
    // The evolution page shows the loaded species' record of the file's evolution file, read
    // into the document when first needed, and edits it there; forgotten with the file.
    void setUpEvolutionPage(EvolutionPage& page);
    void showEvolutions();
    void forgetEvolutions();
    // The level-up page shows and edits the loaded species' list, a member of the document read
    // from the file's level-up file when the page is made (first shown); forgotten with the file.
    void setUpLevelUpPage(LevelUpPage& page);
    void showLevelUp();
    void forgetLevelUp();
    // Whether the records beside the shown species (its evolutions, its level-up moves) have
    // edits not saved yet.
    bool shownMembersPending() const;
    // Saves the shown species with the records beside it, as one save of the document.
    bool saveShownWithMembers();
    // The save controller's save of the document (Save All, or the shown species `shownOnly`
    // with the records beside it); after a save that wrote the shown species, the editor reads
    // it again, so that the file's new bytes are its reference.
    DocumentSave saveDocument(std::optional<int> shownOnly = std::nullopt);
    QString nameOf(int entry) const; // an entry of the open file's species list
    void adoptLoaded();
    // The record as the controls describe it, and whether that is not its record in the
    // document yet.
    RecordBytes shownBytes() const;
    bool shownUnrecorded() const;
    std::uint64_t shareShown(); // the step that holds the shown change; 0: none
    void showPending(std::optional<int> checkAll = std::nullopt);
    void pendingChanged(const std::vector<int>& entries);
    void discardShownPending();
    void mnuCopySpecies_Click();
    void mnuPasteSpecies_Click();
    void mnuImport_Click();
    void mnuExport_Click();
    void mnuCompare_Click();
    void mnuRevertToCompared_Click();
    void forgetComparison();
    bool useFile(const OpenedSource& chosen); // false when the editor cannot take it
    // The source with the image's own names while View → Names from the Game is on; they are
    // read from the image once per opened file, when first needed.
    SpeciesSource withGameNames(SpeciesSource source);
    void mnuNamesFromGame_Click();
    bool namesFromGameSetting() const; // the menu's last state, kept in the settings
    QString namesNote() const;         // for the status bar's tool tip
    void fileChangedOnDisk(const QString& path);

    Services m_services;
    SpeciesEditor m_editor;
    FileMemory m_memory;
    OpenController m_opening;          // the file chooser, the questions of opening, recent files
    SaveController m_saving;           // the checks, copies and questions of every save
    bool m_openedAnyway = false;       // the open file was taken with "Open it anyway?"
    const Game* m_listsGame = nullptr; // whose lists the widgets show
    HistoryActions m_historyActions{};
    // "(Un)Check All" is no value of the record: the steps that clicked it, with its state
    // before and after.
    std::map<std::uint64_t, std::pair<int, int>> m_checkAllSteps;
    int m_checkAllRecorded = 0;
    std::shared_ptr<const GameNames> m_listsNames; // keeps m_listsGame alive when it is theirs
    std::shared_ptr<const GameNames> m_gameNames;  // of the open image, once read
    bool m_gameNamesRead = false;
    // The pages of the tab strip in tab order: tab n shows page n - 1. A further page is one
    // more addPage where the constructor makes the pages: addPage<P>(setUp) makes it when it
    // is first needed and then tells `setUp`; addPage(page) takes one made already.
    std::unique_ptr<TabPages> m_pages;
    template <class P> PageHandle<P> addPage(std::function<void(P&)> setUp)
    {
        return m_pages->add<P>(std::move(setUp));
    }
    template <class P> P* addPage(P* page) { return m_pages->addMade(page); }
    // A page just made: its controls join the control collection with the state the window's
    // controls were last given.
    void pageMade(QWidget& page);
    void setUpTmHmPage(TmHmPage& page);
    void showMachines(TmHmPage& page);     // the shown species' machine boxes
    void showMachineTips(TmHmPage& page);  // the moves of the game's machines
    std::optional<bool> m_controlsEnabled; // the last enableWindowControls; none: as built
    // Every control with an enabled state, in the window's control order; a page is switched
    // through its own flag.
    std::vector<std::pair<QWidget*, PageEnabledState*>> m_controlCollection;
    QMetaObject::Connection m_focusWatch;
    QPointer<QWidget> m_focusParked; // lost the focus to a menu or another window
    int m_rowAtPress = -1;           // the selected row when the mouse went down on the list
    PendingRecords m_pending;
    bool m_evolutionsRead = false;
    QString m_noEvolutions;
    std::unique_ptr<EvolutionNames> m_evolutionNames;
    bool m_levelUpRead = false;
    QString m_noLevelUp;
    QPointer<frmSpeciesTable> m_table;
    std::optional<RecordBytes> m_copiedSpecies; // Copy Species, for Paste Species in either window
    // Import, export, and the file compared with (View → Compare with…).
    TransferController m_transfer;
    bool m_shownShared = false; // the shown species was loaded whole and takes part in the sharing
    bool m_sharing = false;     // the window itself changes the pending records
    bool m_keepShownEdits = false; // another species is chosen in the table: no question
};

} // namespace morvane
