// One edit of the species table on its undo stack: the records' bytes before and after it.
#pragma once

#include "editor/PendingRecords.h"

#include <QUndoCommand>

namespace morvane {

class RecordsCommand : public QUndoCommand
{
public:
    // The change has been made already; pushing the command does not make it again.
    RecordsCommand(PendingRecords& records, RecordsChange change, const QString& text)
        : QUndoCommand(text), m_records(records), m_change(std::move(change))
    {}

    void undo() override { m_records.apply(m_change, false); }
    void redo() override
    {
        if (m_done) {
            m_records.apply(m_change, true);
        }
        m_done = true;
    }

private:
    PendingRecords& m_records;
    RecordsChange m_change;
    bool m_done = false;
};

} // namespace morvane
