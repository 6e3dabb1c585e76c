/*
 * Keeps one live strip together with the path and the settings it was last read from or written
 * to. New and Open put a fresh strip in place, fill it and then call startTracking, which takes
 * the settings to compare with. From then on each change the strip notifies refreshes the title,
 * and whatever would discard the layout passes confirmDiscard first. The property sheet works on
 * the strip directly, so it never outlives it.
 */
#include "DesignerWindow.h"

#include "LayoutFile.h"
#include "SheetPlacement.h"
#include "TabStripPropertySheet.h"
#include "tabstrip/xpBrennTab.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <utility>

namespace morvane {

namespace {

// The size of the main window's strip, a good size to design any strip at.
constexpr QSize kStripSize(465, 447);

// Qt resource paths begin with a colon and cannot be written to, so save asks for a file instead.
bool isCompiledIn(const QString& path)
{
    return path.startsWith(QLatin1Char(':'));
}

} // namespace

DesignerWindow::DesignerWindow(AskUser& ask, QWidget* parent) : QMainWindow(parent), m_ask(ask)
{
    buildMenus();
    // This creates the first strip. The functions that use m_strip do not check it for null, so it
    // has to exist before the constructor ends.
    newLayout();
    // Big enough for the whole strip below the menu bar, as far as the screen allows.
    QSize size(kStripSize.width(), kStripSize.height() + menuBar()->sizeHint().height());
    if (const QScreen* s = screen()) {
        size = size.boundedTo(s->availableGeometry().size());
    }
    resize(size);
}

DesignerWindow::~DesignerWindow()
{
    delete m_sheet.data(); // it refers to the strip, which goes with the window
}

void DesignerWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"), QKeySequence::New, this, [this] {
        if (confirmDiscard()) {
            newLayout();
        }
    });
    file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, [this] {
        if (!confirmDiscard()) {
            return;
        }
        const QString path = designer::chooseLayoutToOpen(m_ask, this);
        if (!path.isEmpty()) {
            openLayout(path);
        }
    });
    file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] { save(); });
    file->addAction(QStringLiteral("Save &As..."), QKeySequence::SaveAs, this,
                    [this] { saveAsChosen(); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, [this] { close(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Properties..."), QKeySequence(Qt::Key_F4), this,
                    [this] { showProperties(); });
}

xpBrennTab& DesignerWindow::replaceStrip()
{
    // The sheet refers to the old strip, which setCentralWidget disposes of below. Deleting it
    // also clears the QPointer, so the next showProperties builds a sheet for the new strip.
    delete m_sheet.data();
    m_strip = new xpBrennTab;
    m_strip->resize(kStripSize);
    setCentralWidget(m_strip); // also gives it the window as its container
    return *m_strip;
}

void DesignerWindow::newLayout()
{
    xpBrennTab& strip = replaceStrip();
    strip.InitProperties();
    strip.Resize();
    m_path.clear();
    startTracking();
}

bool DesignerWindow::openLayout(const QString& path)
{
    QString error;
    // The file is read completely before replaceStrip runs; a failed read therefore leaves strip,
    // path and sheet as they were.
    const auto store = PropertyStore::loadFromFile(path, &error);
    if (!store) {
        designer::tell(m_ask, this,
                       QStringLiteral("The layout \"%1\" cannot be opened.\n%2").arg(path, error));
        return false;
    }
    LayoutFile::restore(replaceStrip(), *store);
    m_path = path;
    startTracking();
    return true;
}

bool DesignerWindow::save()
{
    if (m_path.isEmpty() || isCompiledIn(m_path)) {
        return saveAsChosen();
    }
    return saveAs(m_path);
}

bool DesignerWindow::saveAsChosen()
{
    // For a resource only the file name is suggested: ":/a/main.xpTabs" becomes "main.xpTabs".
    const QString suggestion = isCompiledIn(m_path) ? QFileInfo(m_path).fileName() : m_path;
    const QString path = designer::chooseLayoutToSave(m_ask, this, suggestion);
    return !path.isEmpty() && saveAs(path);
}

bool DesignerWindow::saveAs(const QString& path)
{
    // The settings written are the same ones remembered in m_saved. That happens only after the
    // write has succeeded, so a failed save leaves the layout modified and its path unchanged.
    PropertyStore settings = LayoutFile::settingsOf(*m_strip);
    QString error;
    if (!settings.saveToFile(path, &error)) {
        designer::tell(
            m_ask, this,
            QStringLiteral("The layout could not be saved to \"%1\".\n%2").arg(path, error));
        return false;
    }
    m_path = path;
    m_saved = std::move(settings);
    updateTitle();
    return true;
}

TabStripPropertySheet& DesignerWindow::showProperties()
{
    // Closing the sheet deletes it and thereby empties the QPointer. An open sheet is only brought
    // to the front and keeps its place.
    if (m_sheet.isNull()) {
        m_sheet = new TabStripPropertySheet(*m_strip, m_ask, this);
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_sheet, &TabStripPropertySheet::finished, this, [this] { updateTitle(); });
        placeSheet();
    }
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
    return *m_sheet;
}

void DesignerWindow::placeSheet()
{
    // Its pages at their full size; beside the window where the screen has room, otherwise
    // where the platform puts a dialog.
    m_sheet->adjustSize();
    if (const QScreen* s = screen()) {
        const QSize frame = m_sheet->frameGeometry().size().expandedTo(m_sheet->size());
        if (const auto at = SheetPlacement(frameGeometry(), frame, s->availableGeometry())) {
            m_sheet->move(*at);
        }
    }
}

bool DesignerWindow::modified() const
{
    // The contents are compared, not a flag: a width changed from 85 to 90 and back to 85 leaves
    // the layout unmodified.
    return !(LayoutFile::settingsOf(*m_strip) == m_saved);
}

void DesignerWindow::startTracking()
{
    // Call this only once the strip is filled, or its starting values would count as changes. The
    // connection is made anew for each strip and ends with it.
    m_saved = LayoutFile::settingsOf(*m_strip);
    connect(m_strip, &xpBrennTab::PropertyChanged, this, [this] { updateTitle(); });
    updateTitle();
}

void DesignerWindow::updateTitle()
{
    const QString name =
        m_path.isEmpty() ? QStringLiteral("(new layout)") : QFileInfo(m_path).fileName();
    // Qt shows its modified mark in place of [*] while setWindowModified is true, and nothing
    // otherwise.
    setWindowTitle(QStringLiteral("%1[*] - Tab Strip Designer").arg(name));
    setWindowModified(modified());
}

bool DesignerWindow::confirmDiscard()
{
    if (!modified()) {
        return true;
    }
    switch (designer::askSaveLayout(m_ask, this)) {
    case AskUser::SaveAnswer::Save:
        // When the save is cancelled or fails, the answer is false, so the layout stays instead of
        // being lost.
        return save();
    case AskUser::SaveAnswer::Discard:
        return true;
    case AskUser::SaveAnswer::Cancel:
        break;
    }
    return false;
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    if (confirmDiscard()) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace morvane
