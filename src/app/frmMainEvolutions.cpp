// The evolution page of the main window: the loaded species' evolution record from the file's
// evolution file, edited as a record of the document (each change one step of the history,
// saved with the species), its family tree, and a click on a family name showing that species.
#include "EvolutionPage.h"
#include "FormStyle.h"
#include "data/EvolutionSource.h"
#include "data/HexFunctions.h"
#include "frmMain.h"

#include <QListWidget>
#include <QScopedValueRollback>

namespace morvane {

void frmMain::setUpEvolutionPage(EvolutionPage& page)
{
    page.onEdited = [this](const EvolutionRecord& edited) {
        const int entry = m_editor.CurrentIndex();
        if (entry < 0 || !m_pending.hasMembers(CompanionKind::Evolutions) || m_editor.readOnly())
            return;
        // What the species' own controls hold is recorded first, as one step of its own.
        shareShown();
        const int record = m_pending.game().species[std::size_t(entry)].record;
        m_pending.setEvolutions(record, edited,
                                "Evolutions of " + std::string(m_pending.name(entry)));
        showEvolutions();
        showState();
    };
    page.onSpeciesChosen = [this](int record) {
        const Game& game = m_pending.game();
        for (std::size_t entry = 0; entry < game.species.size(); ++entry) {
            if (game.species[entry].record == record) {
                showSpecies(int(entry));
                return;
            }
        }
    };
    if (m_evolutionNames)
        page.setNames(*m_evolutionNames);
    showEvolutions();
}

void frmMain::forgetEvolutions()
{
    m_evolutionsRead = false;
    m_noEvolutions.clear();
    if (picEVO.isMade())
        picEVO->showNothing(QString());
}

void frmMain::showEvolutions()
{
    const int entry = m_editor.CurrentIndex();
    if (entry < 0) {
        if (picEVO.isMade())
            picEVO->showNothing(QString());
        return;
    }
    // The file is read when the species is loaded, so that the page shows the file as it was
    // then, whenever it is first shown.
    if (!m_evolutionsRead) {
        m_evolutionsRead = true;
        std::string why;
        {
            const QScopedValueRollback sharing(m_sharing, true);
            why = m_pending.readMembers(CompanionKind::Evolutions);
        }
        m_noEvolutions =
            m_pending.hasMembers(CompanionKind::Evolutions) ? QString() : fromUtf8(why);
        const Game& game = m_pending.game();
        m_evolutionNames = std::make_unique<EvolutionNames>(game, game.moves);
        if (picEVO.isMade())
            picEVO->setNames(*m_evolutionNames);
    }
    if (!picEVO.isMade())
        return;
    if (!m_pending.hasMembers(CompanionKind::Evolutions)) {
        picEVO->showNothing(
            QStringLiteral("No evolutions to show. %1").arg(asSentence(m_noEvolutions)));
        return;
    }
    picEVO->setReadOnly(m_editor.readOnly());
    picEVO->showRecord(m_pending.allEvolutions(),
                       m_pending.game().species[std::size_t(entry)].record);
}

} // namespace morvane
