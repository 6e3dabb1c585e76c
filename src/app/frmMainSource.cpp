// What the window opens: the file resolved by its content into a species source (a lone
// species file or a cartridge image, and its game), the questions that takes, the lists of
// the open file's game and the status bar's note of what is open.
#include "FormStyle.h"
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
#include <iterator>

namespace morvane {

namespace {

// The games a source can be taken as.
std::vector<const Game*> candidateGames(const SpeciesSource& source)
{
    std::vector<const Game*> games;
    for (const GameId id : source.candidates)
        games.push_back(&game(id));
    return games;
}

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
    // On the right, beside the transient messages. A message too long for the room left of it
    // has the whole bar while it is shown, instead of being cut off where the note begins;
    // one longer than the bar can still be read whole in its tool tip.
    statusBar()->addPermanentWidget(lblSource);
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
        statusBar()->setToolTip(message);
        const int room = statusBar()->width() - lblSource->sizeHint().width() -
                         3 * statusBar()->fontMetrics().averageCharWidth();
        lblSource->setVisible(message.isEmpty() ||
                              statusBar()->fontMetrics().horizontalAdvance(message) <= room);
    });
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
                               "positions of the %3 archive and can damage it. Open it anyway?")
                    .arg(path, reason, fromUtf8(familyName(defaultGame().family)))))
            return std::nullopt;
        return ChosenSource{*resolution.source, true};
    case SourceResolution::Status::Opened:
        break;
    }
    if (!resolution.source->needsGameChoice())
        return ChosenSource{*resolution.source, false};
    const std::optional<ListFamily> family = askFamily(path, *resolution.source);
    if (!family)
        return std::nullopt;
    return ChosenSource{withFamily(*resolution.source, *family), false};
}

std::optional<ListFamily> frmMain::askFamily(const QString& path, const SpeciesSource& source)
{
    // The file holds a member count that games of several families share and cannot say
    // more; the families are offered in the games' order, the last answer for it the default.
    const std::vector<const Game*> games = candidateGames(source);
    const std::vector<ListFamily> families = familiesOf(games);
    const std::optional<ListFamily> last = m_memory.chosenFamily(path);
    QStringList choices;
    QStringList origins;
    int defaultChoice = 0;
    for (std::size_t i = 0; i < families.size(); ++i) {
        choices.push_back(QStringLiteral("&") + fromUtf8(familyName(families[i])));
        std::vector<const Game*> members;
        std::copy_if(games.begin(), games.end(), std::back_inserter(members),
                     [&](const Game* g) { return g->family == families[i]; });
        origins.push_back(QStringLiteral("from ") + fromUtf8(gameNameList(members, " and ")));
        if (last == families[i])
            defaultChoice = int(i);
    }
    const std::optional<int> answer = m_services.messenger->choose(
        this, QStringLiteral("Morvane"),
        QStringLiteral("%1\n\nThis species file holds %2 records: it comes %3, and the file "
                       "alone does not tell which. Which game is it from?")
            .arg(path, QString::number(source.memberCount), origins.join(QStringLiteral(" or "))),
        choices, defaultChoice);
    if (!answer)
        return std::nullopt;
    const ListFamily chosen = families[std::size_t(*answer)];
    m_memory.setChosenFamily(path, chosen);
    return chosen;
}

void frmMain::showSource()
{
    const SpeciesSource& source = m_editor.source();
    if (&m_editor.game() != m_listsGame)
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
    lblSource->setToolTip(fromUtf8(source.path) + QLatin1Char('\n') + fromUtf8(source.describe()) +
                          namesNote());
}

void frmMain::fillGameLists()
{
    // The editor's game is the open file's; until a file is open, Diamond and Pearl's. The
    // page is built with Diamond's lists, so they are filled again only for other texts.
    const Game* const shown = m_listsGame != nullptr ? m_listsGame : &defaultGame();
    const std::shared_ptr<const GameNames> shownNames = m_listsNames; // keeps `shown` alive
    m_listsGame = &m_editor.game();
    m_listsNames = m_editor.source().names;
    {
        const QSignalBlocker blocker(lstPKMN);
        lstPKMN->clear();
        for (const SpeciesListEntry& entry : m_editor.speciesList()) {
            auto* item = new QListWidgetItem(fromUtf8(entry.name), lstPKMN);
            item->setData(Qt::UserRole, qint64(m_editor.source().recordPosition(entry.record)));
        }
    }
    // A list whose texts changed is filled again; the editor's state is shown next.
    for (const auto& [kind, lists] : {std::pair{ListKind::cboITEM, picMain->cboITEM},
                                      std::pair{ListKind::cboAB, picMain->cboAB}}) {
        const auto texts = m_editor.listTexts(kind);
        if (texts.data() == SpeciesEditor::listTexts(kind, *shown).data())
            continue;
        // Both lists of a pair hold the one list.
        const QSignalBlocker first(lists[0]);
        const QSignalBlocker second(lists[1]);
        picMain->setListTexts(kind, texts);
        for (QComboBox* list : lists)
            list->setCurrentIndex(-1);
    }
    for (int flag = 0; flag < TmHmPage::kMachineCount; ++flag)
        picTMHM->machines[std::size_t(flag)]->setToolTip(fromUtf8(m_editor.machineMove(flag)));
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
