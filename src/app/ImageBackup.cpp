/*
 * Copies an image to its .bak name in stages: a look at what already stands there, a
 * block-by-block copy into a temporary file in the same folder, and a rename once the bytes are on
 * the disk. Until auto-removal is switched off at the very end, a return on failure lets
 * QTemporaryFile's destructor delete the partial copy.
 */
#include "ImageBackup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

// Both loops read 1 MiB at a time, so memory use does not grow with the image.
constexpr qint64 kBlock = 1 << 20;

BackupResult failed(const QString& reason)
{
    return {BackupResult::Status::Failed, reason};
}

// Whether the two files hold the same bytes; nullopt with `reason` when one cannot be read.
std::optional<bool> sameBytes(const QString& a, const QString& b, QString& reason)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly)) {
        reason = first.errorString();
        return std::nullopt;
    }
    if (!second.open(QIODevice::ReadOnly)) {
        reason = second.errorString();
        return std::nullopt;
    }
    // With equal sizes, reading the first file to its end covers the second one too.
    if (first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray x = first.read(kBlock);
        const QByteArray y = second.read(kBlock);
        if (x.isEmpty() && first.error() != QFileDevice::NoError) {
            reason = first.errorString();
            return std::nullopt;
        }
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

QString backupPath(const QString& image)
{
    return image + QStringLiteral(".bak");
}

BackupResult makeBackup(const QString& image)
{
    const QString target = backupPath(image);
    QString reason;
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well. A
    // dangling link then ends as Failed, because sameBytes cannot open it.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        struct stat a
        {};
        struct stat b
        {};
        // Device and inode together identify a file. stat follows symbolic links, so this catches
        // them as well as hard links.
        if (::stat(QFile::encodeName(target).constData(), &a) == 0 &&
            ::stat(QFile::encodeName(image).constData(), &b) == 0 && a.st_dev == b.st_dev &&
            a.st_ino == b.st_ino) {
            // A link to the image itself holds its bytes, but no copy of them.
            return failed(
                QStringLiteral("%1 is the image itself (a link to it), not a copy.").arg(target));
        }
        const std::optional<bool> same = sameBytes(image, target, reason);
        if (!same)
            return failed(reason);
        return {*same ? BackupResult::Status::AlreadyThere : BackupResult::Status::OtherFileThere,
                {}};
    }

    QFile source(image);
    if (!source.open(QIODevice::ReadOnly))
        return failed(source.errorString());
    // The same folder means the same file system, so the rename below only changes a name and
    // copies no bytes.
    QTemporaryFile copy(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                        QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return failed(copy.errorString());
    qint64 copied = 0;
    while (!source.atEnd()) {
        const QByteArray block = source.read(kBlock);
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            return failed(source.errorString());
        if (copy.write(block) != block.size())
            return failed(copy.errorString());
        copied += block.size();
    }
    if (copied != source.size())
        return failed(QStringLiteral("The image changed its length while it was copied."));
    // flush hands Qt's buffer to the system; fsync can only force out what the system already has,
    // so flush comes first.
    if (!copy.flush())
        return failed(copy.errorString());
    // The copy must be on the disk before it takes the name: a crash leaves no empty .bak.
    if (::fsync(copy.handle()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    copy.close();
    // QFile::rename never replaces an existing file: one made meanwhile is left alone.
    if (!QFile::rename(copy.fileName(), target)) {
        if (QFileInfo::exists(target))
            return {BackupResult::Status::OtherFileThere, {}};
        return failed(QStringLiteral("The copy could not be given the name %1.").arg(target));
    }
    copy.setAutoRemove(false);
    return {BackupResult::Status::Made, {}};
}

} // namespace morvane
