// View → Names from the Game: the species, items, abilities and machine moves as the image's
// own text names them, where they differ from the built-in English lists.
#include "AppSettings.h"
#include "FormStyle.h"
#include "data/GameNames.h"
#include "data/HexFunctions.h"
#include "frmMain.h"

#include <QAction>
#include <QListWidget>
#include <QStatusBar>

namespace morvane {

SpeciesSource frmMain::withGameNames(SpeciesSource source)
{
    source.names.reset();
    // An image's own message archive, or one found beside a lone species file or chosen for it.
    if (!mnuNamesFromGame->isChecked() || source.companions.find(CompanionKind::Text) == nullptr)
        return source;
    if (!m_gameNamesRead) {
        m_gameNamesRead = true;
        try {
            m_gameNames = readGameNames(source);
        } catch (const FileAccessError& error) {
            // The records are still there to edit; only the names stay the built-in ones.
            statusBar()->showMessage(QStringLiteral("The game's own names could not be read: %1")
                                         .arg(fromUtf8(error.reason())),
                                     8000);
        }
    }
    source.names = m_gameNames;
    return source;
}

namespace {

const QString kNamesFromGameKey = QStringLiteral("namesFromGame");

} // namespace

bool frmMain::namesFromGameSetting() const
{
    return openSettings(m_services.settingsFile)->value(kNamesFromGameKey, true).toBool();
}

void frmMain::mnuNamesFromGame_Click()
{
    openSettings(m_services.settingsFile)
        ->setValue(kNamesFromGameKey, mnuNamesFromGame->isChecked());
    if (NarcPath().isEmpty() || m_editor.source().companions.find(CompanionKind::Text) == nullptr)
        return;
    // Every list is filled again: edits not saved yet are asked about first, as for another
    // file.
    if (!confirmDiscardAll()) {
        const QSignalBlocker blocker(mnuNamesFromGame);
        mnuNamesFromGame->setChecked(!mnuNamesFromGame->isChecked());
        openSettings(m_services.settingsFile)
            ->setValue(kNamesFromGameKey, mnuNamesFromGame->isChecked());
        return;
    }
    reloadSource(m_editor.source());
}

bool frmMain::reloadSource(const SpeciesSource& source)
{
    const int shown = m_editor.CurrentIndex();
    if (!useFile(OpenedSource{source, m_openedAnyway}))
        return false;
    useRecordsOfSource(); // a new document: the history goes with the lists it was made in
    EnableAllControls(false);
    lstPKMN->setEnabled(true);
    if (shown >= 0) {
        lstPKMN->setCurrentRow(shown);
        lstPKMN_Click(shown);
    }
    return true;
}

QString frmMain::namesNote() const
{
    const SpeciesSource& source = m_editor.source();
    if (source.kind != SourceKind::CartridgeImage &&
        source.companions.find(CompanionKind::Text) == nullptr)
        return {};
    if (!mnuNamesFromGame->isChecked())
        return QStringLiteral("\nnames: built-in (View \u2192 Names from the Game is off)");
    if (source.names == nullptr)
        return QStringLiteral("\nnames: built-in (the image's own text was not read)");
    QString note;
    for (const std::string& line : source.names->report())
        note += QLatin1Char('\n') + fromUtf8(line);
    return note;
}

} // namespace morvane
