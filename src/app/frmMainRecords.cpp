// The main window's part in the pending records it shares with the species table: the shown
// species' committed changes become pending, a table edit of it shows here, Save All, the
// question about all unsaved records, Copy Species and Paste Species, and the table window.
#include "FormStyle.h"
#include "SpeciesTableModel.h"
#include "data/FieldTable.h"
#include "data/HexFunctions.h"
#include "editor/FieldBinding.h"
#include "editor/TableEdits.h"
#include "frmMain.h"
#include "frmSpeciesTable.h"

#include <QFileInfo>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

namespace morvane {
namespace {

constexpr int kMainWindowListener = 1;
// At most this many names in the question about unsaved species.
constexpr int kNamesAsked = 5;

} // namespace

void frmMain::setUpSharedRecords()
{
    m_pending.setListener(kMainWindowListener,
                          [this](const std::vector<int>& entries) { pendingChanged(entries); });
}

frmSpeciesTable* frmMain::speciesTableWindow() const
{
    return m_table;
}

QString frmMain::nameOf(int entry) const
{
    return fromUtf8(m_pending.name(entry));
}

void frmMain::useRecordsOfSource()
{
    const QScopedValueRollback sharing(m_sharing, true);
    m_shownShared = false;
    // The editor took the source already: its game is one the records take too.
    m_pending.setSource(m_editor.source());
    forgetEvolutions();
    forgetLevelUp();
    m_checkAllSteps.clear();
    forgetComparison(); // of the file open before
    if (!m_table)
        return;
    m_table->showSource();
    try {
        m_pending.readAll();
    } catch (const FileAccessError& error) {
        m_table->close();
        showFileError(fromUtf8(error.path()), fromUtf8(error.reason()));
    }
}

void frmMain::adoptLoaded()
{
    // The shown species takes part once it is loaded whole; its edits are then shared.
    m_shownShared = m_services.trackEdits && m_editor.CurrentIndex() >= 0;
    if (!m_shownShared)
        return;
    const int entry = m_editor.CurrentIndex();
    if (m_pending.isKnown(entry) && m_pending.isPending(entry)) {
        showPending();
        return;
    }
    const QScopedValueRollback sharing(m_sharing, true);
    m_pending.setReference(entry, m_editor.reference());
}

RecordBytes frmMain::shownBytes() const
{
    const int entry = m_editor.CurrentIndex();
    RecordBytes bytes = encodeShown(m_editor, m_pending.bytes(entry));
    // The window shows the gender as the file has it; a species the table made genderless, or
    // gave a ratio, keeps that.
    const bool shownGenderless = !m_editor.state().hsGenRat.Enabled;
    if (m_pending.record(entry).genderless != shownGenderless) {
        const auto gender = static_cast<std::size_t>(fieldSpec(FieldId::gender).offset);
        bytes[gender] = m_pending.bytes(entry)[gender];
    }
    return bytes;
}

bool frmMain::shownUnrecorded() const
{
    const int shown = m_editor.CurrentIndex();
    return m_shownShared && shown >= 0 && shown < m_pending.entryCount() &&
           shownBytes() != m_pending.bytes(shown);
}

std::uint64_t frmMain::shareShown()
{
    if (!shownUnrecorded() || m_sharing)
        return 0;
    const int entry = m_editor.CurrentIndex();
    const RecordBytes bytes = shownBytes();
    // Named as the table names its edits: "HP of Bulbasaur".
    const auto field = changedField(m_pending.bytes(entry), bytes, m_pending.game());
    const QString what =
        QStringLiteral("%1 of %2")
            .arg(field ? SpeciesTableModel::fieldHeader(*field) : QStringLiteral("Values"),
                 nameOf(entry));
    const QScopedValueRollback sharing(m_sharing, true);
    return m_pending.setBytes(entry, bytes, what.toStdString());
}

void frmMain::showPending(std::optional<int> checkAll)
{
    const int entry = m_editor.CurrentIndex();
    SpeciesEditor shown;
    shown.setSource(m_editor.source());
    shown.showRecord(entry, m_pending.bytes(entry));
    EditValues values = shown.values();
    // "(Un)Check All" is no value of the record.
    values.checkAll = checkAll.value_or(m_editor.values().checkAll);
    {
        const QScopedValueRollback sharing(m_sharing, true);
        m_editor.restoreValues(values);
    }
    showState();
}

void frmMain::pendingChanged(const std::vector<int>& entries)
{
    if (m_sharing)
        return;
    if (std::find(entries.begin(), entries.end(), m_editor.CurrentIndex()) == entries.end())
        return;
    // The records beside the species follow the document whether or not the species' own
    // controls take part in it.
    if (m_evolutionsRead)
        showEvolutions();
    if (m_levelUpRead)
        showLevelUp();
    if (m_shownShared)
        showPending();
}

void frmMain::discardShownPending()
{
    if (!m_shownShared)
        return;
    const int entry = m_editor.CurrentIndex();
    const QScopedValueRollback sharing(m_sharing, true);
    m_pending.discard({entry});
}

void frmMain::openSpeciesTable()
{
    if (NarcPath().isEmpty())
        return;
    try {
        m_pending.readAll();
    } catch (const FileAccessError& error) {
        showFileError(fromUtf8(error.path()), fromUtf8(error.reason()));
        return;
    }
    leaveFocusedControl();
    shareShown();
    if (!m_table) {
        frmSpeciesTable::Hooks hooks;
        hooks.showSpecies = [this](int entry) { showSpecies(entry); };
        hooks.saveAll = [this] { saveAll(); };
        hooks.undo = [this] { undoStep(); };
        hooks.redo = [this] { redoStep(); };
        m_table = new frmSpeciesTable(m_pending, m_copiedSpecies, hooks, this);
        m_table->showSource();
        showEditCommands();
        if (const QScreen* shownOn = screen())
            m_table->fitIntoScreen(shownOn->availableGeometry());
    }
    if (m_editor.CurrentIndex() >= 0)
        m_table->selectEntry(m_editor.CurrentIndex());
    m_table->show();
    m_table->raise();
    m_table->activateWindow();
}

void frmMain::showSpecies(int entry)
{
    if (entry == m_editor.CurrentIndex() || !lstPKMN->isEnabled())
        return;
    // The shown species' edits stay pending, so choosing another in the table asks nothing.
    leaveFocusedControl();
    shareShown();
    const QScopedValueRollback keep(m_keepShownEdits, m_shownShared);
    lstPKMN->setCurrentRow(entry, QItemSelectionModel::ClearAndSelect);
}

void frmMain::tellSaveAll(const QString& message, int timeout)
{
    // The table covers the main window while the user works in it: both say it.
    statusBar()->showMessage(message, timeout);
    if (m_table)
        m_table->statusBar()->showMessage(message, timeout);
}

bool frmMain::saveAll()
{
    leaveFocusedControl();
    shareShown();
    const DocumentSave saved = saveDocument();
    tellSaveAll(saved.status, saved.ok ? kStatusMessageMs : 0);
    if (saved.ran && !saved.ok)
        showFileError(NarcPath(), saved.notSaved);
    showState();
    return saved.ok;
}

DocumentSave frmMain::saveDocument(std::optional<int> shownOnly)
{
    DocumentSave saved;
    {
        const QScopedValueRollback sharing(m_sharing, true);
        saved = m_saving.saveDocument(m_pending, shownOnly);
    }
    if (!saved.ran)
        return saved;
    const SaveAllResult& result = saved.result;
    const int shown = m_editor.CurrentIndex();
    // The image grew: the editor's source and reference are the file as it is now.
    if (result.levelUpMoved && m_pending.lastKnownFile())
        m_editor.sourceReplaced(m_pending.source(), *m_pending.lastKnownFile());
    if (m_shownShared &&
        std::find(result.saved.begin(), result.saved.end(), shown) != result.saved.end()) {
        // The file holds what is shown now: that is the shown species' reference from here on.
        const QScopedValueRollback sharing(m_sharing, true);
        try {
            m_editor.lstPKMN_Click(shown);
            m_pending.setReference(shown, m_editor.reference());
        } catch (const FileAccessError& error) {
            m_shownShared = false;
            showFileError(fromUtf8(error.path()), fromUtf8(error.reason()));
        }
    }
    return saved;
}

bool frmMain::confirmDiscardAll()
{
    leaveFocusedControl();
    shareShown();
    const std::vector<int> pending = m_pending.entriesWithPending();
    const int shown = m_editor.CurrentIndex();
    // Only the shown species: the question and the save of the window itself.
    if (pending.empty() || (pending == std::vector<int>{shown} && m_shownShared))
        return confirmDiscard();
    QStringList names;
    for (std::size_t i = 0; i < pending.size() && i < std::size_t(kNamesAsked); ++i)
        names << nameOf(pending[i]);
    const QString text =
        pending.size() == 1
            ? QStringLiteral("Save changes to %1?").arg(names.front())
            : QStringLiteral("Save changes to %1 species (%2%3)?")
                  .arg(pending.size())
                  .arg(names.join(QStringLiteral(", ")), pending.size() > std::size_t(kNamesAsked)
                                                             ? QStringLiteral(", \u2026")
                                                             : QString());
    return askSaveChanges(
        text, [this] { return saveAll(); },
        [this] {
            const QScopedValueRollback sharing(m_sharing, true);
            m_pending.discardAll();
        });
}

void frmMain::mnuCopySpecies_Click()
{
    if (!m_shownShared)
        return;
    leaveFocusedControl();
    shareShown();
    m_copiedSpecies = m_pending.bytes(m_editor.CurrentIndex());
    statusBar()->showMessage(
        QStringLiteral("Copied %1: Paste Species puts its values onto another species.")
            .arg(nameOf(m_editor.CurrentIndex())),
        kStatusMessageMs);
    showState();
}

void frmMain::mnuPasteSpecies_Click()
{
    if (!m_shownShared || !m_copiedSpecies)
        return;
    leaveFocusedControl();
    shareShown();
    const int entry = m_editor.CurrentIndex();
    // Through the listener: the window shows the pasted values, one step of the history.
    m_pending.setBytes(entry,
                       withFieldsOf(*m_copiedSpecies, m_pending.bytes(entry), m_pending.game()),
                       "Paste Species onto " + std::string(m_pending.name(entry)));
}

} // namespace morvane
