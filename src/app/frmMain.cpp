#include "frmMain.h"

#include "AppVersion.h"
#include "EvolutionPage.h"
#include "FormLabel.h"
#include "FormStyle.h"
#include "FormTree.h"
#include "LevelUpPage.h"
#include "MainStatsPage.h"
#include "StartupWarmUp.h"
#include "TmHmPage.h"
#include "dialogs/DialogAskUser.h"
#include "frmSpeciesTable.h"
#include "platform/PropertyStore.h"
#include "tabstrip/StoredLayouts.h"
#include "tabstrip/xpBrennTab.h"

#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>

namespace morvane {

frmMain::frmMain() : frmMain(Services()) {}

namespace {

// Missing services are the real ones.
frmMain::Services withRealServices(frmMain::Services services)
{
    if (!services.ask)
        services.ask = std::make_unique<DialogAskUser>();
    return services;
}

} // namespace

frmMain::frmMain(Services services)
    : m_services(withRealServices(std::move(services))),
      m_editor(QLocale().decimalPoint().toStdString()), m_memory(m_services.settingsFile),
      m_opening(*m_services.ask, m_memory, m_services.settingsFile, this,
                [this](const QString& path) { fileChangedOnDisk(path); }),
      m_saving(*m_services.ask, m_memory, m_editor, this),
      m_transfer(*m_services.ask, m_memory, m_pending, this)
{

    setWindowTitle(QStringLiteral("Morvane"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(verdana(kWindowFontSize));
    useFormBackground(this);

    auto* client = new QWidget(this);
    client->setFixedSize(607, 446);
    setCentralWidget(client);

    lstPKMN = new QListWidget(client);
    lstPKMN->setAccessibleName(QStringLiteral("Species"));
    lstPKMN->setGeometry(0, 0, 145, 446);
    lstPKMN->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPKMN->setUniformItemSizes(true);
    lstPKMN->setEnabled(false);

    xpTabs = new xpBrennTab(client, m_services.pointer);
    xpTabs->setAccessibleName(QStringLiteral("Pages"));
    xpTabs->setGeometry(144, 0, 465, 447);
    markContainer(xpTabs);
    markWithoutEnabledState(xpTabs);
    // What measures no text comes first, while the font configuration may still be read
    // (StartupWarmUp); the pages measure theirs.
    buildMenus();
    setUpFileEntries();
    fillSpeciesList();
    StartupWarmUp::waitForFonts();
    // Every page of the strip, in tab order; the first is shown, the others are made when
    // first needed.
    m_pages = std::make_unique<TabPages>(xpTabs, [this](QWidget& page) { pageMade(page); });
    picMain = addPage(new MainStatsPage(xpTabs));
    picTMHM = addPage<TmHmPage>([this](TmHmPage& page) { setUpTmHmPage(page); });
    picEVO = addPage<EvolutionPage>([this](EvolutionPage& page) { setUpEvolutionPage(page); });
    picLVL = addPage<LevelUpPage>([this](LevelUpPage& page) { setUpLevelUpPage(page); });
    // The strip stores its selection before it raises TabPressed, so the handler reads the
    // strip rather than the previous tab it is given.
    connect(xpTabs, &xpBrennTab::TabPressed, this,
            [this](std::int16_t) { showPage(xpTabs->SelectedTab()); });
    loadTabLayout();

    setUpSharedRecords();
    bindEditor();
    // The status bar lies below the client area, which keeps its size: the window grows by the
    // bar's height. The window cannot be resized, so the bar has no size grip.
    statusBar()->setSizeGripEnabled(false);
    setUpSourceDisplay();
    fillPageLists();
    // The client area stays 607 x 446 and the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
    showState();
    // The first page's captions are drawn on a thread of their own while the window is fitted
    // and shown; its first paint copies them.
    CaptionImages::makeFor(picMain);
}

frmMain::~frmMain()
{
    // The controls are destroyed after this body; their focus changes must not reach us then.
    disconnect(m_focusWatch);
    // The table's models listen to the pending records, which go before the child windows do.
    delete m_table;
}

void frmMain::buildMenus()
{
    // Access keys and the shortcuts desktop users expect. The save command's caption names the
    // species and is set when one is loaded.
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuOpen = mnuFile->addAction(QStringLiteral("&Open NARC"));
    mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave = mnuFile->addAction(QString());
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSave->setVisible(false);
    mnuSave->setEnabled(false);
    mnuSaveAll = mnuFile->addAction(QStringLiteral("Save &All"));
    mnuSaveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuSaveAll->setEnabled(false);
    mnuFile->addSeparator();
    mnuBackUpNow = mnuFile->addAction(QStringLiteral("&Back Up Now"));
    mnuBackUpNow->setEnabled(false);
    mnuImport = mnuFile->addAction(QStringLiteral("&Import\u2026"));
    mnuImport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuImport->setEnabled(false);
    mnuExport = mnuFile->addAction(QStringLiteral("&Export\u2026"));
    mnuExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuExport->setEnabled(false);
    mnuSep = mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_historyActions = addHistoryActions(mnuEdit);
    mnuUndo = m_historyActions.undo;
    mnuRedo = m_historyActions.redo;
    mnuEdit->addSeparator();
    mnuCopySpecies = mnuEdit->addAction(QStringLiteral("&Copy Species"));
    mnuCopySpecies->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    mnuPasteSpecies = mnuEdit->addAction(QStringLiteral("&Paste Species"));
    mnuPasteSpecies->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    mnuCopySpecies->setEnabled(false);
    mnuPasteSpecies->setEnabled(false);
    mnuEdit->addSeparator();
    mnuRevertToCompared = mnuEdit->addAction(QStringLiteral("Revert to Compare&d"));
    mnuRevertToCompared->setEnabled(false);

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuSpeciesTable = mnuView->addAction(QStringLiteral("Species &Table"));
    mnuSpeciesTable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuSpeciesTable->setEnabled(false);
    mnuCompare = mnuView->addAction(QStringLiteral("&Compare with\u2026"));
    mnuCompare->setEnabled(false);
    mnuNamesFromGame = mnuView->addAction(QStringLiteral("&Names from the Game"));
    mnuNamesFromGame->setCheckable(true);
    mnuNamesFromGame->setChecked(namesFromGameSetting());

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About"));
    mnuAbout->setShortcut(QKeySequence(Qt::Key_F1));

    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(mnuUndo, &QAction::triggered, this, [this] { undoStep(); });
    connect(mnuRedo, &QAction::triggered, this, [this] { redoStep(); });
    connect(mnuBackUpNow, &QAction::triggered, this, [this] { mnuBackUpNow_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
    connect(mnuSaveAll, &QAction::triggered, this, [this] { saveAll(); });
    connect(mnuImport, &QAction::triggered, this, [this] { mnuImport_Click(); });
    connect(mnuExport, &QAction::triggered, this, [this] { mnuExport_Click(); });
    connect(mnuCompare, &QAction::triggered, this, [this] { mnuCompare_Click(); });
    connect(mnuRevertToCompared, &QAction::triggered, this,
            [this] { mnuRevertToCompared_Click(); });
    connect(mnuCopySpecies, &QAction::triggered, this, [this] { mnuCopySpecies_Click(); });
    connect(mnuPasteSpecies, &QAction::triggered, this, [this] { mnuPasteSpecies_Click(); });
    connect(mnuSpeciesTable, &QAction::triggered, this, [this] { openSpeciesTable(); });
    connect(mnuNamesFromGame, &QAction::triggered, this, [this] { mnuNamesFromGame_Click(); });
}

void frmMain::Form_Load()
{
    picMain->lblInfo->setText(
        QStringLiteral("Morvane %1 \u2013 species editor for Pok\u00e9mon Generation IV\n"
                       "Read the included README.txt for a small 'howto'.")
            .arg(QLatin1Char('v') + versionText()));
}

void frmMain::loadTabLayout()
{
    // The layout is compiled in; failing to read it is a build fault, so say so loudly rather
    // than show a window without its tabs.
    QString error;
    const auto store = PropertyStore::loadFromFile(StoredLayouts::frmMainTabs(), &error);
    if (!store)
        qFatal("The main window's tab layout cannot be read: %s", qPrintable(error));
    xpTabs->ReadProperties(*store);
}

void frmMain::showPage(int tab)
{
    if (tab >= 1)
        m_pages->show(std::size_t(tab) - 1);
}

void frmMain::pageMade(QWidget& page)
{
    // The collection is walked again when next needed, with this page's controls in it.
    m_controlCollection.clear();
    if (!m_controlsEnabled || !isContainer(&page))
        return;
    forEachControl(&page, [enabled = *m_controlsEnabled](QWidget* control) {
        if (!hasEnabledState(control))
            return;
        if (auto* inner = dynamic_cast<PageEnabledState*>(control))
            inner->setPageEnabled(enabled);
        else
            control->setEnabled(enabled);
    });
}

} // namespace morvane
