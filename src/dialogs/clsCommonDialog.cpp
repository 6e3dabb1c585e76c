/*
 * Translates open and save calls into a DialogSetup, hands it to runFileDialog and keeps what
 * later calls need. State changes only when a path comes back, so cancelling leaves the earlier
 * file and filter entry in place.
 */
#include "clsCommonDialog.h"

#include "DialogFilter.h"

#include <utility>

namespace morvane {

clsCommonDialog::clsCommonDialog(DialogRunner run) : m_run(std::move(run)) {}

QString clsCommonDialog::ShowOpen(QWidget* owner, const QString& title, const QString& initialDir,
                                  const QString& filter, std::uint32_t flags)
{
    DialogSetup setup;
    setup.mode = QFileDialog::AcceptOpen;
    setup.title = title;
    // m_lastFile is a full file path; runFileDialog reduces it to its folder. Before the first
    // opened file it is empty, giving the default directory.
    setup.directory = initialDir.isEmpty() ? m_lastFile : initialDir;
    setup.nameFilters = toNameFilters(filter);
    setup.flags = flags;

    const DialogOutcome outcome = runFileDialog(owner, setup, m_run);
    if (!outcome.path.isEmpty()) {
        m_lastFile = outcome.path;
        m_filterIndex = outcome.filterIndex;
    }
    return outcome.path;
}

QString clsCommonDialog::ShowSave(QWidget* owner, const QString& title, const QString& initialFile,
                                  const QString& initialDir, const QString& filter,
                                  std::uint32_t flags)
{
    DialogSetup setup;
    setup.mode = QFileDialog::AcceptSave;
    setup.title = title;
    setup.directory = initialDir;
    setup.initialFile = initialFile;
    setup.nameFilters = toNameFilters(filter);
    setup.defaultSuffix = toDefaultSuffix(QStringLiteral(".gpl"));
    setup.flags = flags;

    const DialogOutcome outcome = runFileDialog(owner, setup, m_run);
    // Only the filter entry is kept: a saved file does not move the folder where ShowOpen starts.
    if (!outcome.path.isEmpty())
        m_filterIndex = outcome.filterIndex;
    return outcome.path;
}

} // namespace morvane
