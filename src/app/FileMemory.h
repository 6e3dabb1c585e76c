// What the window remembers about each file it opened, kept in the program's settings beside
// the recent files: the games chosen for a species file that does not say its game, and
// whether to keep a copy of a cartridge image before writing into it.
#pragma once

#include "data/Games.h"

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace morvane {

class FileMemory
{
public:
    enum class Backup
    {
        NotAsked,
        Keep,
        DontKeep
    };

    // `settingsFile` empty: the program's own settings of the user.
    explicit FileMemory(const QString& settingsFile);

    // The list family last chosen for this file; nullopt before any choice.
    std::optional<ListFamily> chosenFamily(const QString& path) const;
    void setChosenFamily(const QString& path, ListFamily family);

    Backup backupAnswer(const QString& path) const;
    void setBackupAnswer(const QString& path, Backup answer);
    // Whether the copy of this image was made (or found) once: it keeps the image as it was
    // before the first write and is not made again while it is there.
    bool backupMade(const QString& path) const;
    void setBackupMade(const QString& path);
    // The folder the user chose for this image's copy when its own could not hold one; empty:
    // beside the image.
    QString backupFolder(const QString& path) const;
    void setBackupFolder(const QString& path, const QString& folder);

private:
    QString value(const QString& group, const QString& path) const;
    void store(const QString& group, const QString& path, const QString& value);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace morvane
