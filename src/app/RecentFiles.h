// The files the window opened last and the folder the open dialog starts in, kept in the
// program's settings between runs.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace morvane {

class RecentFiles
{
public:
    static constexpr int kMaxFiles = 8;

    // `settingsFile` empty: the program's own settings of the user.
    explicit RecentFiles(const QString& settingsFile);

    // Most recent first, at most kMaxFiles, no path twice.
    QStringList files() const;
    // Puts `path` first and remembers its folder as the last one used.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();

    // The folder of the file opened last; empty before any.
    QString lastFolder() const;

private:
    void store(const QStringList& files);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace morvane
