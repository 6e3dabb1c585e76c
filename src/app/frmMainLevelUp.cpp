// The level-up page of the main window: the loaded species' level-up list, a member of the
// document read from the file's level-up file once the page is made (first shown) and a
// species is loaded (or already read by the species table); each edit of the page is one step
// of the document.
#include "FormStyle.h"
#include "LevelUpPage.h"
#include "data/HexFunctions.h"
#include "data/LevelUpSave.h"
#include "frmMain.h"

#include <QScopedValueRollback>

namespace morvane {

void frmMain::setUpLevelUpPage(LevelUpPage& page)
{
    page.onRefused = [this](const QString& reason) {
        m_services.ask->inform(this, QStringLiteral("Level-up moves"), reason,
                               AskUser::Icon::Warning);
    };
    page.onEdited = [this](const std::vector<LevelUpEntry>& entries) {
        const int entry = m_editor.CurrentIndex();
        if (entry < 0 || !m_pending.hasMembers(CompanionKind::LevelUpMoves) || m_editor.readOnly())
            return;
        // What the species' own controls hold is recorded first, as one step of its own.
        shareShown();
        m_pending.setLevelUpList(picLVL->shownRecord(), entries,
                                 "Level-up moves of " + std::string(m_pending.name(entry)));
        showLevelUp();
        showState();
    };
    showLevelUp();
}

void frmMain::forgetLevelUp()
{
    m_levelUpRead = false;
    m_noLevelUp.clear();
    if (!picLVL.isMade())
        return;
    // The move names are the file's game's: the next file's are given when it is shown.
    picLVL->showNothing(QString());
    picLVL->setMoves({});
}

void frmMain::showLevelUp()
{
    // A page not made yet shows nothing, and reads nothing.
    if (!picLVL.isMade())
        return;
    const int entry = m_editor.CurrentIndex();
    if (entry < 0 || entry >= m_pending.entryCount()) {
        picLVL->showNothing(QString());
        return;
    }
    constexpr CompanionKind kind = CompanionKind::LevelUpMoves;
    if (!m_levelUpRead) {
        m_levelUpRead = true;
        {
            const QScopedValueRollback sharing(m_sharing, true);
            m_noLevelUp = fromUtf8(m_pending.readMembers(kind));
        }
        picLVL->setMoves(m_pending.game().moves);
    }
    if (!m_pending.hasMembers(kind)) {
        picLVL->showNothing(
            QStringLiteral("No level-up moves to show. %1").arg(asSentence(m_noLevelUp)));
        return;
    }
    const int record = m_pending.game().species[std::size_t(entry)].record;
    if (record < 0 || record >= m_pending.memberCount(kind)) {
        picLVL->showNothing(
            QStringLiteral("The level-up file has no list for this species (record %1).")
                .arg(record));
        return;
    }
    // A file opened for viewing only is shown, not changed.
    picLVL->setReadOnly(m_editor.readOnly());
    picLVL->showList(m_pending.levelUpList(record), record);
}

} // namespace morvane
