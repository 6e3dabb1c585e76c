// File → Back Up Now: a further copy of the file as it is on the disk under a name of its
// own, made by the save controller with its questions.
#include "frmMain.h"

#include <QFileInfo>
#include <QStatusBar>

namespace morvane {

void frmMain::mnuBackUpNow_Click()
{
    if (NarcPath().isEmpty())
        return;
    QString failure;
    const QString made = m_saving.backUpNow(failure);
    if (!made.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("Copied %1 to %2").arg(QFileInfo(NarcPath()).fileName(), made),
            kStatusMessageMs);
    else
        statusBar()->showMessage(QStringLiteral("Not backed up: %1").arg(failure));
}

} // namespace morvane
