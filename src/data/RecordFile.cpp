#include "RecordFile.h"

#include "DataFile.h"
#include "FileLock.h"
#include "RecordSaveError.h"

#include <system_error>

namespace morvane {
namespace {

using detail::DataFile;
using detail::Transfer;
using Kind = RecordSaveError::Kind;
constexpr std::size_t kSize = RecordLayout::kRecordSize;

std::string reasonText(int error)
{
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

RecordSnapshot snapshotOf(DataFile& file, std::int32_t recordOffset)
{
    RecordSnapshot s;
    s.file = file.identity();
    file.readAt(recordOffset, s.bytes.data(), kSize);
    s.whole = recordOffset + static_cast<std::int64_t>(kSize) <= s.file.size;
    return s;
}

} // namespace

RecordSnapshot readRecord(const std::string& path, std::int32_t recordOffset)
{
    const std::int32_t position = RecordLayout::filePosition(recordOffset, 0);
    DataFile file(path, DataFile::Mode::Read, position);
    RecordSnapshot s = snapshotOf(file, recordOffset);
    file.close();
    return s;
}

RecordSnapshot saveRecord(const std::string& path, std::int32_t recordOffset,
                          const RecordSnapshot& reference, const RecordBytes& bytes,
                          SaveOptions options)
{
    const std::int32_t position = RecordLayout::filePosition(recordOffset, 0);
    const std::string unchanged = "nothing was written: the record is unchanged";
    const auto refuse = [&](Kind kind, const std::string& why) {
        throw RecordSaveError(kind, path, position, "cannot save the record", why);
    };

    std::optional<DataFile> opened;
    try {
        opened.emplace(path, DataFile::Mode::Update, position);
    } catch (const FileAccessError& error) {
        refuse(Kind::NotWritable, error.reason() + "; " + unchanged);
    }
    const FileLock lock(path); // from here to the read-back no other save comes between
    DataFile& file = *opened;
    RecordSnapshot now;
    try {
        now = snapshotOf(file, recordOffset);
    } catch (const FileAccessError& error) {
        refuse(Kind::WriteFailed, "before writing, " + error.reason() + "; " + unchanged);
    }
    if (now.file.device != reference.file.device || now.file.inode != reference.file.inode) {
        refuse(Kind::Replaced, "the file was replaced by another since the species was loaded; " +
                                   std::string("nothing was written, load the species again"));
    }
    if (now.file.size != reference.file.size) {
        refuse(Kind::Resized, "the file is " + std::to_string(now.file.size) + " bytes long now, " +
                                  std::to_string(reference.file.size) +
                                  " when the species was loaded (cut short or changed by another "
                                  "program); nothing was written, load the species again");
    }
    if (!now.whole) {
        refuse(Kind::NotWhole, "the record lies partly past the end of the file, and a save "
                               "never extends a file; " +
                                   unchanged);
    }
    if (now.bytes != reference.bytes && !options.overwriteChange) {
        refuse(Kind::RecordChanged,
               "another program changed this record since it was loaded; " + unchanged);
    }

    const Transfer put = file.tryWriteAt(recordOffset, bytes.data(), kSize);
    if (put.done < kSize) {
        const std::string why = "cannot write: " + reasonText(put.error);
        if (put.done == 0) {
            refuse(Kind::WriteFailed, why + "; " + unchanged);
        }
        // Part of the record holds the new bytes: put the old ones back over them.
        const Transfer back = file.tryWriteAt(recordOffset, now.bytes.data(), put.done);
        const std::string part = std::to_string(put.done) + " of its " + std::to_string(kSize) +
                                 " bytes had been written";
        if (back.done < put.done) {
            refuse(Kind::Damaged,
                   why + "; " + part + " and putting the old ones back failed too (" +
                       reasonText(back.error) + "): the record is damaged, its first " +
                       std::to_string(put.done) + " bytes new, the rest old");
        }
        refuse(Kind::WriteFailed,
               why + "; " + part + " and were put back: the record is unchanged");
    }
    if (options.sync) {
        try {
            file.sync();
        } catch (const FileAccessError& error) {
            refuse(Kind::NotFlushed,
                   error.reason() + "; the record was written but may not be on the disk");
        }
    }
    RecordSnapshot after;
    try {
        after = snapshotOf(file, recordOffset);
    } catch (const FileAccessError& error) {
        refuse(Kind::ReadBack,
               "the record was written, but reading it back failed: " + error.reason());
    }
    if (after.bytes != bytes) {
        refuse(Kind::ReadBack, "the record reads back other bytes than were written");
    }
    file.close();
    return after;
}

FileIdentity fileIdentity(const std::string& path)
{
    DataFile file(path, DataFile::Mode::Read, 0);
    const FileIdentity id = file.identity();
    file.close();
    return id;
}

void syncFile(const std::string& path)
{
    DataFile file(path, DataFile::Mode::Read, 0);
    file.sync();
    file.close();
}

std::optional<std::string> whyNotWritable(const std::string& path)
{
    {
        DataFile probe(path, DataFile::Mode::Read, 0); // a missing or odd file throws here
    }
    try {
        DataFile probe(path, DataFile::Mode::Update, 0);
    } catch (const FileAccessError& error) {
        return error.reason();
    }
    return std::nullopt;
}

} // namespace morvane
