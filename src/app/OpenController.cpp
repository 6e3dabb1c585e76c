#include "OpenController.h"

#include "FileErrorBox.h"
#include "FileMemory.h"
#include "FormStyle.h"
#include "data/HexFunctions.h"
#include "dialogs/FileDialog.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <utility>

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

} // namespace

OpenController::OpenController(AskUser& ask, FileMemory& memory, const QString& settingsFile,
                               QWidget* owner,
                               std::function<void(const QString& path)> changedOnDisk)
    : m_ask(ask), m_memory(memory), m_recent(settingsFile), m_owner(owner),
      m_changedOnDisk(std::move(changedOnDisk))
{}

QString OpenController::chooseFile()
{
    // The dialog starts in the folder of the file opened last.
    // A lone species file or a whole cartridge image; which one is decided by the content.
    const FileRequest request{
        QStringLiteral("Select the personal.narc file..."), lastFolder(),
        // The dialog shows each text with its patterns: "Species data (personal.narc …)".
        QStringLiteral("Species data|personal.narc;*.narc;*.nds|All files|*"),
        DialogFlags::kFileMustExist};
    return m_ask.chooseOpenFile(m_owner, request);
}

bool OpenController::acceptsPath(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return true;
    m_ask.inform(
        m_owner, QStringLiteral("Morvane"),
        QStringLiteral("%1\n\nThis is a folder. Open the personal.narc file in it.").arg(path),
        AskUser::Icon::Warning);
    return false;
}

std::optional<OpenedSource> OpenController::resolve(const QString& path)
{
    SourceResolution resolution;
    try {
        resolution = resolveSource(path.toStdString());
    } catch (const FileAccessError& error) {
        showFileError(m_ask, m_owner, path, fromUtf8(error.reason()));
        return std::nullopt;
    }
    const QString reason = fromUtf8(resolution.reason);
    switch (resolution.status) {
    case SourceResolution::Status::Refused:
        showFileError(m_ask, m_owner, path,
                      QStringLiteral("%1\n\nThe file is not opened.").arg(reason));
        return std::nullopt;
    case SourceResolution::Status::Questionable:
        if (!m_ask.confirm(
                m_owner, QStringLiteral("Warning!"),
                QStringLiteral("%1\n\nThis file is not the species archive of a game Morvane "
                               "knows: %2\n\nSaving a species writes into it at the fixed "
                               "positions of the %3 archive and can damage it. Open it anyway?")
                    .arg(path, reason, fromUtf8(familyName(defaultGame().family)))))
            return std::nullopt;
        return OpenedSource{*resolution.source, true};
    case SourceResolution::Status::Opened:
        break;
    }
    if (!resolution.source->needsGameChoice())
        return OpenedSource{*resolution.source, false};
    const std::optional<ListFamily> family = askFamily(path, *resolution.source);
    if (!family)
        return std::nullopt;
    return OpenedSource{withFamily(*resolution.source, *family), false};
}

std::optional<ListFamily> OpenController::askFamily(const QString& path,
                                                    const SpeciesSource& source)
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
    const std::optional<int> answer = m_ask.choose(
        m_owner, QStringLiteral("Morvane"),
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

void OpenController::watch(const QString& path)
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(m_owner);
        QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, m_owner,
                         [this](const QString& changedPath) { changed(changedPath); });
    }
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    m_watched = path;
    m_watcher->addPath(path);
}

void OpenController::changed(const QString& path)
{
    if (path != m_watched)
        return; // a change to a file watched before
    // A file replaced by renaming another over it leaves the watch: watch the new one.
    if (!m_watcher->files().contains(path))
        m_watcher->addPath(path);
    m_changedOnDisk(path);
}

} // namespace morvane
