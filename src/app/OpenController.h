// Opening a file for the windows, apart from what they show: the file chooser of "Open NARC",
// a path resolved by its content into a species source with the questions that takes (a file
// that is no game's species archive, the game of a 508-record file), the recent files, and
// the watch on the open file for changes by other programs. The window calls it for every
// way into a file (the command, the command line, a dropped file, Open Recent), then shows
// what it returns.
//
// Another command that opens a file (a folder's species file, say) finds the path and hands it
// to the window's openPath(), which runs acceptsPath() and resolve() here, then shows the
// source and calls opened() and watch().
#pragma once

#include "RecentFiles.h"
#include "data/SpeciesSource.h"
#include "dialogs/AskUser.h"

#include <QString>
#include <functional>
#include <optional>

class QFileSystemWatcher;
class QWidget;

namespace morvane {

class FileMemory;

// What a file is opened as, after its questions.
struct OpenedSource
{
    SpeciesSource source;
    bool openedAnyway = false; // not a game's species file: "Open it anyway?" said Yes
};

class OpenController
{
public:
    // `ask` and `memory` must outlive the controller; `owner` is the window its questions are
    // shown over and the parent of the file watch. `changedOnDisk` hears of every change to
    // the watched file, with its path.
    OpenController(AskUser& ask, FileMemory& memory, const QString& settingsFile, QWidget* owner,
                   std::function<void(const QString& path)> changedOnDisk);

    // "Open NARC"'s file chooser, starting in the folder of the file opened last: the chosen
    // path, or empty when the user cancelled.
    QString chooseFile();
    // False, after a word to the user, for a path that cannot be opened as a file (a folder).
    bool acceptsPath(const QString& path);
    // `path` (absolute) resolved into a source, after the questions it needs; nullopt when
    // it is refused (told) or the user cancelled.
    std::optional<OpenedSource> resolve(const QString& path);

    // `path` was opened: it goes first in the recent files.
    void opened(const QString& path) { m_recent.add(path); }
    RecentFiles& recentFiles() { return m_recent; }
    QString lastFolder() const { return m_recent.lastFolder(); }

    // Watches `path` alone from now on (made on first use: nothing is watched at start-up).
    void watch(const QString& path);

private:
    std::optional<ListFamily> askFamily(const QString& path, const SpeciesSource& source);
    void changed(const QString& path);

    AskUser& m_ask;
    FileMemory& m_memory;
    RecentFiles m_recent;
    QWidget* m_owner;
    std::function<void(const QString&)> m_changedOnDisk;
    QFileSystemWatcher* m_watcher = nullptr; // owned by m_owner
    QString m_watched;
};

} // namespace morvane
