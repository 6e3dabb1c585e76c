// A save of one record that did not happen as asked, with what became of the record.
#pragma once

#include "HexFunctions.h"

namespace morvane {

class RecordSaveError : public FileAccessError
{
public:
    enum class Kind
    {
        NotWritable,   // the file cannot be opened for writing (read-only, say)
        Replaced,      // another file now stands at the path
        Resized,       // the file is no longer the length it had at the load
        NotWhole,      // the record lies partly past the end of the file
        RecordChanged, // another program changed the record since the load
        WriteFailed,   // the write failed; the record holds its old bytes
        Damaged,       // the write failed part-way and the old bytes could not be put back
        NotFlushed,    // written, but the system could not put it on the disk
        ReadBack       // written, but reading it back gives other bytes
    };

    RecordSaveError(Kind kind, const std::string& path, std::int32_t position,
                    const std::string& action, const std::string& cause)
        : FileAccessError(path, position, action, cause), m_kind(kind), m_cause(cause)
    {}

    Kind kind() const noexcept { return m_kind; }
    // What happened, without the action: "cannot write: No space left on device; ...".
    const std::string& cause() const noexcept { return m_cause; }
    // Whether the record still holds what it held before the save.
    bool recordUnchanged() const noexcept
    {
        return m_kind != Kind::Damaged && m_kind != Kind::NotFlushed && m_kind != Kind::ReadBack;
    }

private:
    Kind m_kind;
    std::string m_cause;
};

} // namespace morvane
