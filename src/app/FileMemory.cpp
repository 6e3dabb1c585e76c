#include "FileMemory.h"

#include "AppSettings.h"

#include <QUrl>

namespace morvane {

namespace {

const QString kFamilyGroup = QStringLiteral("gameChosen");
const QString kBackupGroup = QStringLiteral("imageBackup");
const QString kBackupMadeGroup = QStringLiteral("imageBackupMade");
const QString kBackupFolderGroup = QStringLiteral("imageBackupFolder");

// The settings are the user's to edit: only these texts are taken.
constexpr std::pair<ListFamily, const char*> kFamilyTexts[] = {
    {ListFamily::DiamondPearl, "diamond-pearl"},
    {ListFamily::Platinum, "platinum"},
    {ListFamily::HeartGoldSoulSilver, "heartgold-soulsilver"},
};

// A path as one settings key: "/" would open groups and "\\" is the separator on Windows.
QString keyOf(const QString& group, const QString& path)
{
    return group + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

} // namespace

FileMemory::FileMemory(const QString& settingsFile) : m_settings(openSettings(settingsFile)) {}

std::optional<ListFamily> FileMemory::chosenFamily(const QString& path) const
{
    const QString text = value(kFamilyGroup, path);
    for (const auto& [family, name] : kFamilyTexts) {
        if (text == QLatin1String(name))
            return family;
    }
    return std::nullopt;
}

void FileMemory::setChosenFamily(const QString& path, ListFamily family)
{
    for (const auto& [known, name] : kFamilyTexts) {
        if (known == family)
            store(kFamilyGroup, path, QLatin1String(name));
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
    m_settings->sync();
}

} // namespace morvane
