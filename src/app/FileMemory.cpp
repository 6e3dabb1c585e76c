/*
 * Keeps small answers about each file as text in a QSettings, under one group per kind of answer
 * and one key per path. Getters read through value and setters write through store; both build the
 * key with keyOf, so an answer is found again only when the path is spelled as it was on saving.
 * Text that is missing or not recognised reads as no answer.
 */
#include "FileMemory.h"

#include "AppSettings.h"

#include <QUrl>

namespace morvane {

namespace {

// These names are part of the stored keys: renaming one loses the answers already saved under it.
const QString kFamilyGroup = QStringLiteral("gameChosen");
const QString kBackupGroup = QStringLiteral("imageBackup");
const QString kBackupMadeGroup = QStringLiteral("imageBackupMade");
const QString kBackupFolderGroup = QStringLiteral("imageBackupFolder");

// A path as one settings key: "/" would open groups and "\\" is the separator on Windows.
QString keyOf(const QString& group, const QString& path)
{
    // Percent-encoding leaves pure ASCII, so fromLatin1 loses nothing: "C:/a b" becomes
    // "C%3A%2Fa%20b".
    return group + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

} // namespace

FileMemory::FileMemory(const QString& settingsFile) : m_settings(openSettings(settingsFile)) {}

std::optional<ListFamily> FileMemory::chosenFamily(const QString& path) const
{
    // The settings are the user's to edit: only the games' own family keys are taken.
    const QString text = value(kFamilyGroup, path);
    for (const Game& game : allGames()) {
        if (text == QLatin1String(game.familyKey.data(), qsizetype(game.familyKey.size())))
            return game.family;
    }
    return std::nullopt;
}

void FileMemory::setChosenFamily(const QString& path, ListFamily family)
{
    // Games may share a family: the first match's key stands for it. A family no game has writes
    // nothing, and the earlier choice stays.
    for (const Game& game : allGames()) {
        if (game.family == family) {
            store(kFamilyGroup, path,
                  QLatin1String(game.familyKey.data(), qsizetype(game.familyKey.size())));
            return;
        }
    }
}

FileMemory::Backup FileMemory::backupAnswer(const QString& path) const
{
    const QString text = value(kBackupGroup, path);
    if (text == QLatin1String("keep"))
        return Backup::Keep;
    if (text == QLatin1String("none"))
        return Backup::DontKeep;
    return Backup::NotAsked;
}

void FileMemory::setBackupAnswer(const QString& path, Backup answer)
{
    // NotAsked is written as empty text, not removed; backupAnswer matches neither word and
    // returns NotAsked again.
    store(kBackupGroup, path,
          answer == Backup::Keep       ? QStringLiteral("keep")
          : answer == Backup::DontKeep ? QStringLiteral("none")
                                       : QString());
}

bool FileMemory::backupMade(const QString& path) const
{
    return value(kBackupMadeGroup, path) == QLatin1String("yes");
}

void FileMemory::setBackupMade(const QString& path)
{
    store(kBackupMadeGroup, path, QStringLiteral("yes"));
}

QString FileMemory::backupFolder(const QString& path) const
{
    return value(kBackupFolderGroup, path);
}

void FileMemory::setBackupFolder(const QString& path, const QString& folder)
{
    store(kBackupFolderGroup, path, folder);
}

QString FileMemory::value(const QString& group, const QString& path) const
{
    return m_settings->value(keyOf(group, path)).toString();
}

void FileMemory::store(const QString& group, const QString& path, const QString& value)
{
    m_settings->setValue(keyOf(group, path), value);
    // Written out now rather than at QSettings' own next sync, so that a crash soon after does not
    // lose the answer.
    m_settings->sync();
}

} // namespace morvane
