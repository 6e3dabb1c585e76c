/*
 * Keeps the list and the folder under two settings keys and reads them again on each call instead
 * of caching them. Changes to single paths start from the cleaned list that files() returns, and
 * store() caps the length and syncs.
 */
#include "RecentFiles.h"

#include "AppSettings.h"

#include <QFileInfo>

namespace morvane {

namespace {
const QString kFilesKey = QStringLiteral("recentFiles");
const QString kFolderKey = QStringLiteral("lastFolder");
} // namespace

RecentFiles::RecentFiles(const QString& settingsFile) : m_settings(openSettings(settingsFile)) {}

QStringList RecentFiles::files() const
{
    // The settings are the user's to edit: take only what a list of paths can hold.
    QStringList files;
    for (const QString& path : m_settings->value(kFilesKey).toStringList()) {
        if (!path.isEmpty() && !files.contains(path) && files.size() < kMaxFiles)
            files.push_back(path);
    }
    return files;
}

void RecentFiles::add(const QString& path)
{
    QStringList list = files();
    // Removing the path first moves a known file to the front instead of listing it twice. Paths
    // are compared as exact text.
    list.removeAll(path);
    list.prepend(path);
    store(list);
    m_settings->setValue(kFolderKey, QFileInfo(path).absolutePath());
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = files();
    list.removeAll(path);
    store(list);
}

void RecentFiles::clear()
{
    // The last folder has its own key and survives this.
    store({});
}

QString RecentFiles::lastFolder() const
{
    return m_settings->value(kFolderKey).toString();
}

void RecentFiles::store(const QStringList& files)
{
    m_settings->setValue(kFilesKey, files.mid(0, kMaxFiles));
    m_settings->sync();
}

} // namespace morvane
