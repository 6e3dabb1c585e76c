// What the window remembers per file: kept apart for paths that differ in any character, kept
// across instances on one settings file, and only what it wrote itself is taken back.
#include "app/FileMemory.h"

#include "NarcFixture.h"

#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

// Each test gets a folder of its own, so the settings file does not exist at first and nothing
// remembered by another test can show through.
class FileMemoryTest : public ::testing::Test
{
protected:
    QString settingsFile() const { return QString::fromStdString((dir.path() / "s.ini").string()); }
    TempDir dir;
};

TEST_F(FileMemoryTest, PathsThatLookAlikeToSettingsKeysStayApart)
{
    // The paths differ in separators, letter case, or characters that have a meaning in settings
    // keys or INI files. QSettings, for one, takes a slash in a key as the start of a group.
    const QStringList paths = {
        QStringLiteral("/games/a.narc"),     QStringLiteral("/games\\a.narc"),
        QStringLiteral("/games/a.narc/"),    QStringLiteral("/games//a.narc"),
        QStringLiteral("/games/a=b;c.narc"), QStringLiteral("/games/\u00e9t\u00e9 #1.narc"),
        QStringLiteral("/games/A.narc"),
    };
    {
        // The writing instance is destroyed before the reading one is made, so no answer can come
        // from the object's own state.
        FileMemory memory(settingsFile());
        // Neighbours get different values, so a shared key would show. If paths 0 and 1 met, the
        // HeartGold/SoulSilver answer of 1 would overwrite Platinum, and the check of path 0 would
        // fail.
        for (qsizetype i = 0; i < paths.size(); ++i) {
            memory.setChosenFamily(paths[i],
                                   i % 2 ? ListFamily::HeartGoldSoulSilver : ListFamily::Platinum);
            memory.setBackupAnswer(paths[i],
                                   i % 2 ? FileMemory::Backup::Keep : FileMemory::Backup::DontKeep);
        }
        memory.setBackupMade(paths[3]);
    }
    const FileMemory again(settingsFile());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        EXPECT_EQ(again.chosenFamily(paths[i]),
                  i % 2 ? ListFamily::HeartGoldSoulSilver : ListFamily::Platinum);
        EXPECT_EQ(again.backupAnswer(paths[i]),
                  i % 2 ? FileMemory::Backup::Keep : FileMemory::Backup::DontKeep);
        EXPECT_EQ(again.backupMade(paths[i]), i == 3);
    }
    EXPECT_EQ(again.chosenFamily(QStringLiteral("/games/b.narc")), std::nullopt);
    EXPECT_EQ(again.backupAnswer(QStringLiteral("/games/b.narc")), FileMemory::Backup::NotAsked);
}

TEST_F(FileMemoryTest, ValuesEditedByHandAreNotTaken)
{
    const QString path = QStringLiteral("/games/a.narc");
    // Percent-encoding turns the slashes into %2F, which keeps the path one key within its group.
    // The key must match the one FileMemory reads, because a missing key gives the same results as
    // a refused value.
    const QString key = QString::fromLatin1(QUrl::toPercentEncoding(path));
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        // Each value is a near miss: a name with a trailing space, a number, and a text that
        // QVariant would readily convert to true. Matching has to be exact, without trimming or
        // conversion.
        settings.setValue(QStringLiteral("gameChosen/") + key, QStringLiteral("Platinum "));
        settings.setValue(QStringLiteral("imageBackup/") + key, 1);
        settings.setValue(QStringLiteral("imageBackupMade/") + key, QStringLiteral("true"));
    }
    const FileMemory memory(settingsFile());
    EXPECT_EQ(memory.chosenFamily(path), std::nullopt);
    EXPECT_EQ(memory.backupAnswer(path), FileMemory::Backup::NotAsked);
    EXPECT_FALSE(memory.backupMade(path));
}

} // namespace
} // namespace morvane::test
