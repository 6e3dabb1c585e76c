/*
 * Both dialog calls take the same path: prepare overwrites the record's title, extension and
 * filters, then show copies the record into a DialogSetup and passes it to runFileDialog with the
 * given runner. They differ in accept mode and flags, and also in parameter order, since the save
 * call takes its title last. The filter index is not reset between calls, so it is applied to
 * whatever filter list the next call brings.
 */
#include "mCommonDialog.h"

#include "DialogFilter.h"

namespace morvane::mCommonDialog {

void SetDialogFilter(DialogRecord& record, const QString& filter)
{
    record.nameFilters = toNameFilters(filter);
}

namespace {

QString show(DialogRecord& record, QFileDialog::AcceptMode mode, std::uint32_t flags,
             const DialogRunner& run)
{
    DialogSetup setup;
    setup.mode = mode;
    setup.title = record.title;
    setup.nameFilters = record.nameFilters;
    setup.filterIndex = record.filterIndex;
    setup.defaultSuffix = toDefaultSuffix(record.defaultExtension);
    setup.flags = flags;

    const DialogOutcome outcome = runFileDialog(nullptr, setup, run);
    // An empty path means the dialog was cancelled, and the index from the last accepted dialog
    // must then stay in place.
    if (!outcome.path.isEmpty())
        record.filterIndex = outcome.filterIndex;
    return outcome.path;
}

void prepare(DialogRecord& record, const QString& title, const QString& filter,
             const QString& defaultExtension)
{
    record.title = title;
    record.defaultExtension = defaultExtension;
    SetDialogFilter(record, filter);
}

} // namespace

QString ShowOpenDialog(DialogRecord& record, const QString& title, const QString& filter,
                       const QString& defaultExtension, const DialogRunner& run)
{
    prepare(record, title, filter, defaultExtension);
    return show(record, QFileDialog::AcceptOpen, DialogFlags::kHideReadOnly, run);
}

QString ShowSaveDialog(DialogRecord& record, const QString& filter, const QString& defaultExtension,
                       const QString& title, const DialogRunner& run)
{
    prepare(record, title, filter, defaultExtension);
    return show(record, QFileDialog::AcceptSave,
                DialogFlags::kExplorer | DialogFlags::kHideReadOnly, run);
}

} // namespace morvane::mCommonDialog
