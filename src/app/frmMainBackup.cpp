// The copies the window keeps of a cartridge image: the backup made once before the first
// write (asked about once per image), and File → Back Up Now, a further copy of the file as
// it is on the disk under a name of its own. When no copy can be made where it goes, the user
// is asked again, with the reason: another folder, no copy this time, or no save.
#include "FormStyle.h"
#include "data/BackupCopy.h"
#include "data/FileByteSource.h"
#include "data/HexFunctions.h"
#include "frmMain.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <ctime>

namespace morvane {

namespace {

// The copy of an image goes beside it unless the user chose another folder for it.
QString copyPathIn(const QString& image, const QString& folder)
{
    return fromUtf8(backupPathFor(image.toStdString(), folder.toStdString()));
}

} // namespace

QString frmMain::withBackupNote(const QString& message)
{
    if (m_backupNote.isEmpty())
        return message;
    return QStringLiteral("%1; %2").arg(message, std::exchange(m_backupNote, QString()));
}

frmMain::BackupWay frmMain::backUpOpenFile(bool stage, QString& failure, QString& made)
{
    const QString file = fromUtf8(m_editor.source().path);
    QString folder = m_memory.backupFolder(file);
    for (;;) {
        QString reason;
        bool inTheWay = false;
        try {
            const BackupCopy copy =
                stage
                    ? makeStageBackup(file.toStdString(), folder.toStdString(), std::time(nullptr))
                    : keepBackup(file.toStdString(), folder.toStdString());
            m_memory.setBackupFolder(file, folder);
            // Only a copy written now is this call's: one kept in its place is not.
            made = copy.status == BackupCopy::Status::Made ? fromUtf8(copy.path) : QString();
            m_backupNote = fromUtf8(copy.note);
            return BackupWay::Copied;
        } catch (const BackupRefused& refused) {
            reason = fromUtf8(refused.what());
            inTheWay = refused.kind() == BackupRefused::Kind::InTheWay;
        } catch (const FileAccessError& error) {
            failure = QStringLiteral("The copy could not be made (%1). Nothing was written.")
                          .arg(fromUtf8(error.reason()));
            showFileError(file, failure);
            return BackupWay::Cancelled;
        }
        QStringList choices{QStringLiteral("Keep the Copy &Elsewhere\u2026")};
        if (!stage)
            choices << QStringLiteral("&Save Without a Copy");
        const std::optional<int> choice = m_services.ask->choose(
            this, QStringLiteral("Morvane"),
            QStringLiteral("%1\n\nNo copy of this file can be kept there: %2.\n\n%3")
                .arg(file, reason,
                     QStringLiteral("%1Keep the copy in another folder%2?")
                         .arg(inTheWay ? QStringLiteral("Move that file away and save again, or ")
                                       : QString(),
                              stage ? QString() : QStringLiteral(", or save without a copy"))),
            choices, 0);
        if (choice == 1) {
            m_savedWithoutCopy << file;
            return BackupWay::WithoutCopy;
        }
        QString chosen;
        if (choice == 0)
            chosen = m_services.ask->chooseFolder(this, QStringLiteral("Keep the Copy In"),
                                                  folder.isEmpty() ? QFileInfo(file).absolutePath()
                                                                   : folder);
        if (chosen.isEmpty()) {
            failure = stage ? QStringLiteral("no copy was made")
                            : QStringLiteral("the save was cancelled: no copy could be kept");
            return BackupWay::Cancelled;
        }
        folder = QDir::cleanPath(chosen);
    }
}

bool frmMain::keepImageCopy(QString& failure)
{
    m_backupNote.clear();
    m_copyMadeForSave.clear();
    if (m_editor.source().kind != SourceKind::CartridgeImage)
        return true;
    const QString image = fromUtf8(m_editor.source().path);
    const QString copy = copyPathIn(image, m_memory.backupFolder(image));
    FileMemory::Backup answer = m_memory.backupAnswer(image);
    if (answer == FileMemory::Backup::NotAsked) {
        const std::optional<int> choice = m_services.ask->choose(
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
    if (answer == FileMemory::Backup::DontKeep || m_savedWithoutCopy.contains(image))
        return true;
    // The copy keeps the image as it was before the first save; later saves leave it.
    if (m_memory.backupMade(image) && QFileInfo::exists(copy))
        return true;
    // A copy is made of the file the window opened, not of whatever stands at its path now:
    // one cut or replaced since is refused here, before any copy or write.
    try {
        SpeciesSource opened = m_editor.source();
        opened.confirmFile(FileByteSource(opened.path).identity());
    } catch (const FileAccessError& error) {
        failure = QStringLiteral("%1 Nothing was written and no copy was made.")
                      .arg(fromUtf8(error.reason()));
        showFileError(image, failure);
        return false;
    }
    QString made;
    switch (backUpOpenFile(false, failure, made)) {
    case BackupWay::Copied:
        m_memory.setBackupMade(image);
        m_copyMadeForSave = made; // removed again when the save then writes nothing
        return true;
    case BackupWay::WithoutCopy:
        return true;
    case BackupWay::Cancelled:
        break;
    }
    return false;
}

void frmMain::mnuBackUpNow_Click()
{
    if (NarcPath().isEmpty())
        return;
    QString failure;
    QString made;
    if (backUpOpenFile(true, failure, made) == BackupWay::Copied && !made.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("Copied %1 to %2").arg(QFileInfo(NarcPath()).fileName(), made),
            kStatusMessageMs);
    else
        statusBar()->showMessage(QStringLiteral("Not backed up: %1").arg(failure));
}

} // namespace morvane
