// What the window opens: the file resolved by its content into a species source (a lone
// species file or a cartridge image, and its game), the questions that takes, the lists of
// the open file's game, the status bar's note of what is open, and the copy of an image kept
// before the first write into it.
#include "FormStyle.h"
#include "ImageBackup.h"
#include "MainStatsPage.h"
#include "TmHmPage.h"
#include "data/HexFunctions.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStatusBar>
#include <algorithm>

namespace morvane {

namespace {

// The families a lone 508-member file can be taken as, in the order the question offers them.
constexpr ListFamily kChoosableFamilies[] = {ListFamily::Platinum, ListFamily::HeartGoldSoulSilver};

// The source narrowed to the games of one list family.
SpeciesSource withFamily(SpeciesSource source, ListFamily family)
{
    std::erase_if(source.candidates, [family](GameId id) { return game(id).family != family; });
    return source;
}

QString gameText(const SpeciesSource& source)
{
    if (const Game* one = source.game())
        return fromUtf8(one->name);
    return fromUtf8(familyName(source.listsGame()->family));
}

} // namespace

void frmMain::setUpSourceDisplay()
{
    lblSource = new QLabel(this);
    lblSource->setTextFormat(Qt::PlainText);
    lblSource->setContentsMargins(4, 0, 6, 0);
    // On the right, beside the transient messages, which never hide it.
    statusBar()->addPermanentWidget(lblSource);
}

std::optional<frmMain::ChosenSource> frmMain::sourceToOpen(const QString& path)
{
    SourceResolution resolution;
    try {
        resolution = resolveSource(path.toStdString());
    } catch (const FileAccessError& error) {
        showFileError(path, fromUtf8(error.reason()));
        return std::nullopt;
    }
    const QString reason = fromUtf8(resolution.reason);
    switch (resolution.status) {
    case SourceResolution::Status::Refused:
        showFileError(path, QStringLiteral("%1\n\nThe file is not opened.").arg(reason));
        return std::nullopt;
    case SourceResolution::Status::Questionable:
        if (!m_services.messenger->confirm(
                this, QStringLiteral("Warning!"),
                QStringLiteral("%1\n\nThis file is not the species archive of a game Morvane "
                               "knows: %2\n\nSaving a species writes into it at the fixed "
                               "positions of the Diamond/Pearl archive and can damage it. Open "
                               "it anyway?")
                    .arg(path, reason)))
            return std::nullopt;
        return ChosenSource{*resolution.source, true};
    case SourceResolution::Status::Opened:
        break;
    }
    if (!resolution.source->needsGameChoice())
        return ChosenSource{*resolution.source, false};
    const std::optional<ListFamily> family = askFamily(path);
    if (!family)
        return std::nullopt;
    return ChosenSource{withFamily(*resolution.source, *family), false};
}

std::optional<ListFamily> frmMain::askFamily(const QString& path)
{
    // The file holds 508 records and cannot say more; the last answer for it is the default.
    const std::optional<ListFamily> last = m_memory.chosenFamily(path);
    QStringList choices;
    int defaultChoice = 0;
    for (std::size_t i = 0; i < std::size(kChoosableFamilies); ++i) {
        choices.push_back(QStringLiteral("&") + fromUtf8(familyName(kChoosableFamilies[i])));
        if (last == kChoosableFamilies[i])
            defaultChoice = int(i);
    }
    const std::optional<int> answer = m_services.messenger->choose(
        this, QStringLiteral("Morvane"),
        QStringLiteral("%1\n\nThis species file holds 508 records: it comes from Platinum or "
                       "from HeartGold and SoulSilver, and the file alone does not tell which. "
                       "Which game is it from?")
            .arg(path),
        choices, defaultChoice);
    if (!answer)
        return std::nullopt;
    const ListFamily chosen = kChoosableFamilies[std::size_t(*answer)];
    m_memory.setChosenFamily(path, chosen);
    return chosen;
}

void frmMain::showSource()
{
    const SpeciesSource& source = m_editor.source();
    if (m_editor.game().family != m_listsGame->family)
        fillGameLists();

    const QString file = QFileInfo(fromUtf8(source.path)).fileName();
    QString text;
    if (source.kind == SourceKind::CartridgeImage) {
        // "a/0/0/2" says more than its name "2".
        const QString inside = fromUtf8(source.speciesPath);
        const QString name = inside.section(QLatin1Char('/'), -1);
        text = QStringLiteral("%1 \u2014 %2 in %3")
                   .arg(gameText(source), name.contains(QLatin1Char('.')) ? name : inside, file);
    } else if (m_openedAnyway) {
        text = QStringLiteral("Unknown layout, read as %1 \u2014 %2").arg(gameText(source), file);
    } else {
        text = QStringLiteral("%1 \u2014 %2").arg(gameText(source), file);
    }
    lblSource->setText(text);
    lblSource->setToolTip(fromUtf8(source.path) + QLatin1Char('\n') + fromUtf8(source.describe()));
}

void frmMain::fillGameLists()
{
    // The editor's game is the open file's; until a file is open, Diamond and Pearl's. The
    // page is built with Diamond's lists, so they are filled again only for other texts.
    const Game* const shown = m_listsGame != nullptr ? m_listsGame : &game(GameId::Diamond);
    m_listsGame = &m_editor.game();
    {
        const QSignalBlocker blocker(lstPKMN);
        lstPKMN->clear();
        for (const SpeciesListEntry& entry : m_editor.speciesList()) {
            auto* item = new QListWidgetItem(fromUtf8(entry.name), lstPKMN);
            item->setData(Qt::UserRole, qint64(m_editor.source().recordPosition(entry.record)));
        }
    }
    const auto items = m_editor.listTexts(ListKind::cboITEM);
    if (items.data() != SpeciesEditor::listTexts(ListKind::cboITEM, *shown).data()) {
        for (QComboBox* list : picMain->cboITEM) {
            const QSignalBlocker blocker(list);
            list->clear();
            for (std::string_view item : items)
                list->addItem(fromUtf8(item));
            list->setCurrentIndex(-1); // the editor's state is shown next
        }
    }
    for (int flag = 0; flag < TmHmPage::kMachineCount; ++flag)
        picTMHM->machines[std::size_t(flag)]->setToolTip(fromUtf8(m_editor.machineMove(flag)));
}

bool frmMain::keepImageCopy(QString& failure)
{
    if (m_editor.source().kind != SourceKind::CartridgeImage)
        return true;
    const QString image = fromUtf8(m_editor.source().path);
    const QString copy = backupPath(image);
    FileMemory::Backup answer = m_memory.backupAnswer(image);
    if (answer == FileMemory::Backup::NotAsked) {
        const std::optional<int> choice = m_services.messenger->choose(
            this, QStringLiteral("Morvane"),
            QStringLiteral("%1\n\nThis is the whole cartridge image of your game, and saving "
                           "writes into it. Keep a copy of it as it is now beside it, as %2?")
                .arg(image, QFileInfo(copy).fileName()),
            {QStringLiteral("&Keep a Copy"), QStringLiteral("&Don't Keep a Copy")}, 0);
        if (!choice) {
            failure = QStringLiteral("the save was cancelled");
            return false;
        }
        answer = *choice == 0 ? FileMemory::Backup::Keep : FileMemory::Backup::DontKeep;
        m_memory.setBackupAnswer(image, answer);
    }
    if (answer == FileMemory::Backup::DontKeep)
        return true;
    // The copy keeps the image as it was before the first save; later saves leave it.
    if (m_memory.backupMade(image) && QFileInfo::exists(copy))
        return true;
    const BackupResult made = makeBackup(image);
    m_copyMadeForSave = made.status == BackupResult::Status::Made ? copy : QString();
    switch (made.status) {
    case BackupResult::Status::Made:
    case BackupResult::Status::AlreadyThere:
        m_memory.setBackupMade(image);
        return true;
    case BackupResult::Status::OtherFileThere:
        failure = QStringLiteral("%1 already exists and is not a copy of this image; Morvane "
                                 "does not replace it. Nothing was written. Move that file "
                                 "away, then save again.")
                      .arg(copy);
        break;
    case BackupResult::Status::Failed:
        failure = QStringLiteral("The copy %1 could not be made (%2). Nothing was written.")
                      .arg(copy, made.reason);
        break;
    }
    showFileError(image, failure);
    return false;
}

bool frmMain::confirmSourceBeforeSave(QString& failure)
{
    if (!m_sourceDoubtful)
        return true;
    SpeciesSource again = m_editor.source();
    try {
        again.resolveAgain();
        if (again.confirmed != m_editor.source().confirmed)
            throw FileAccessError(again.path, 0, "cannot save",
                                  "the file was rewritten since it was opened (its header or "
                                  "species file changed); nothing was written, open it again");
    } catch (const FileAccessError& error) {
        failure = fromUtf8(error.reason());
        showFileError(fromUtf8(again.path), failure);
        return false;
    }
    m_sourceDoubtful = false;
    return true;
}

void frmMain::dropCopyOfRefusedSave(QString& failure)
{
    if (m_copyMadeForSave.isEmpty())
        return;
    if (QFile::remove(m_copyMadeForSave))
        failure += QStringLiteral(" The copy %1 made for this save was removed.")
                       .arg(QFileInfo(m_copyMadeForSave).fileName());
    m_copyMadeForSave.clear();
}

} // namespace morvane
