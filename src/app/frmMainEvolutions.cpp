// The evolution page of the main window: the loaded species' evolution record from the file's
// evolution file, its family tree, and a click on a family name showing that species.
#include "EvolutionPage.h"
#include "FormStyle.h"
#include "data/EvolutionSource.h"
#include "data/HexFunctions.h"
#include "frmMain.h"

#include <QListWidget>

namespace morvane {

void frmMain::setUpEvolutionPage(EvolutionPage& page)
{
    // The entries are shown; changing them is not offered from the window yet.
    page.setReadOnly(true);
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
    m_evolutions.reset();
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
        try {
            m_evolutions = evolutionRecordsOf(m_editor.source(), &why);
        } catch (const FileAccessError& error) {
            m_evolutions.reset();
            why = error.reason();
        }
        m_noEvolutions = m_evolutions ? QString() : fromUtf8(why);
        const Game& game = m_pending.game();
        m_evolutionNames = std::make_unique<EvolutionNames>(game, game.moves);
        if (picEVO.isMade())
            picEVO->setNames(*m_evolutionNames);
    }
    if (!picEVO.isMade())
        return;
    if (!m_evolutions) {
        picEVO->showNothing(QStringLiteral("No evolutions to show: %1.").arg(m_noEvolutions));
        return;
    }
    picEVO->showRecord(*m_evolutions, m_pending.game().species[std::size_t(entry)].record);
}

} // namespace morvane
