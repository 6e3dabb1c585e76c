// The level-up page of the main window: the loaded species' level-up list from the file's
// level-up file, read when the page is first shown for the open file.
#include "FormStyle.h"
#include "LevelUpPage.h"
#include "data/HexFunctions.h"
#include "data/LevelUpSave.h"
#include "frmMain.h"

namespace morvane {

void frmMain::setUpLevelUpPage()
{
    picLVL->onRefused = [this](const QString& reason) {
        m_services.ask->inform(this, QStringLiteral("Level-up moves"), reason,
                               AskUser::Icon::Warning);
    };
    // The list is shown; changing it is not offered from the window yet.
    picLVL->setReadOnly(true);
    picLVL->showNothing(QString());
}

void frmMain::forgetLevelUp()
{
    m_levelUp.reset();
    m_levelUpRead = false;
    m_noLevelUp.clear();
    picLVL->showNothing(QString());
}

void frmMain::showLevelUp()
{
    const int entry = m_editor.CurrentIndex();
    if (entry < 0) {
        picLVL->showNothing(QString());
        return;
    }
    // The file is read when the page is first shown with a species loaded.
    if (!picLVL->isVisible() && !m_levelUpRead)
        return;
    if (!m_levelUpRead) {
        m_levelUpRead = true;
        try {
            Checked<LevelUpFile> read = readLevelUpFile(m_editor.source());
            m_noLevelUp = read ? QString() : fromUtf8(read.reason());
            if (read)
                m_levelUp = std::move(read).take();
        } catch (const FileAccessError& error) {
            m_levelUp.reset();
            m_noLevelUp = fromUtf8(error.reason());
        }
        picLVL->setMoves(m_pending.game().moves);
    }
    if (!m_levelUp) {
        picLVL->showNothing(QStringLiteral("No level-up moves to show: %1.").arg(m_noLevelUp));
        return;
    }
    const int record = m_pending.game().species[std::size_t(entry)].record;
    if (record < 0 || record >= m_levelUp->memberCount()) {
        picLVL->showNothing(
            QStringLiteral("The level-up file has no list for this species (record %1).")
                .arg(record));
        return;
    }
    picLVL->showList(m_levelUp->list(record), record);
}

} // namespace morvane
