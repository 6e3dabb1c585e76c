// The ways into a file besides "Open NARC": the command line, a file dropped on the window and
// File > Open Recent. All of them go through openPath and the checks "Open NARC" makes.
#include "FileDropFilter.h"
#include "data/HexFunctions.h"
#include "data/RecordFile.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>

namespace morvane {

void frmMain::setUpFileEntries()
{
    mnuOpenFolder = new QAction(QStringLiteral("Open &Folder\u2026"), this);
    mnuFile->insertAction(mnuSave, mnuOpenFolder);
    connect(mnuOpenFolder, &QAction::triggered, this, [this] { mnuOpenFolder_Click(); });
    mnuOpenCompanions = new QAction(QStringLiteral("Open Compa&nion Files\u2026"), this);
    mnuOpenCompanions->setEnabled(false); // a lone species file's; an image holds its own
    mnuFile->insertAction(mnuSave, mnuOpenCompanions);
    connect(mnuOpenCompanions, &QAction::triggered, this, [this] { mnuOpenCompanions_Click(); });
    mnuRecent = new QMenu(QStringLiteral("Open &Recent"), this);
    mnuFile->insertMenu(mnuSave, mnuRecent);
    showRecentFiles();
    new FileDropFilter(this, [this](const QList<QUrl>& urls) { filesDropped(urls); });
}

void frmMain::openPath(const QString& path)
{
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isDir()) {
        openFolder(path);
        return;
    }
    if (!m_opening.acceptsPath(path))
        return;
    openChosenPath(QFileInfo(path).absoluteFilePath());
}

bool frmMain::openChosenPath(const QString& path)
{
    const QString previous = NarcPath();
    // The same file again changes nothing; another file put at that path is opened anew.
    if (path == previous && isStillOpenFile())
        return true;
    const std::optional<OpenedSource> chosen = m_opening.resolve(path);
    if (!chosen) {
        // Refused as a cancelled dialog is: a file in force stays, with none everything greys.
        if (previous.isEmpty())
            EnableAllControls(false);
        return false;
    }
    // Only a new file discards the shown species; its edits are asked about first.
    if (!confirmDiscardAll())
        return false;
    m_gameNames.reset(); // another file: its own names, read when needed
    m_gameNamesRead = false;
    if (!useFile(*chosen))
        return false;
    useRecordsOfSource();
    // Nothing of the last file's species stays in view, not even greyed. The focus leaves the
    // form first: a box that lost it only after the clear would run its rules on the empty text.
    if (QWidget* focused = QApplication::focusWidget();
        focused && clientArea()->isAncestorOf(focused))
        lstPKMN->setFocus(Qt::OtherFocusReason);
    m_editor.clearShown();
    {
        const QSignalBlocker blocker(lstPKMN);
        lstPKMN->setCurrentRow(-1);
        lstPKMN->clearSelection();
    }
    EnableAllControls(false);
    lstPKMN->setEnabled(true);
    m_opening.opened(path);
    showRecentFiles();
    return true;
}

bool frmMain::isStillOpenFile() const
{
    try {
        SpeciesSource source = m_editor.source();
        source.confirmFile(fileIdentity(NarcPath().toStdString()));
        return true;
    } catch (const FileAccessError&) {
        return false;
    }
}

void frmMain::showRecentFiles()
{
    mnuRecent->clear();
    const QStringList files = m_opening.recentFiles().files();
    int number = 0;
    for (const QString& path : files) {
        // "&1 path": the number is the access key; an "&" in a path is shown, not taken as one.
        ++number;
        const QString shown = QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = mnuRecent->addAction(
            number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(shown) : shown);
        connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    mnuRecent->addSeparator();
    QAction* clear = mnuRecent->addAction(QStringLiteral("&Clear List"));
    connect(clear, &QAction::triggered, this, [this] {
        m_opening.recentFiles().clear();
        showRecentFiles();
    });
    mnuRecent->setEnabled(!files.isEmpty());
}

void frmMain::openRecent(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        // Gone since: said once, then taken off the list.
        showFileError(path, QStringLiteral("The file no longer exists; it is taken off the "
                                           "list of recent files."));
        m_opening.recentFiles().remove(path);
        showRecentFiles();
        return;
    }
    openPath(path);
}

void frmMain::filesDropped(const QList<QUrl>& urls)
{
    const auto refuse = [this](const QString& text) {
        m_services.ask->inform(this, QStringLiteral("Morvane"), text, AskUser::Icon::None);
    };
    if (urls.size() != 1) {
        refuse(QStringLiteral("Drop one personal.narc file at a time."));
        return;
    }
    const QString path = urls.front().toLocalFile();
    if (path.isEmpty()) {
        refuse(QStringLiteral("%1\n\nOnly a file on this computer can be opened.")
                   .arg(urls.front().toDisplayString()));
        return;
    }
    openPath(path);
}

} // namespace morvane
