// What the window shows of the open file: the lists of its game and the status bar's note of
// what is open (the open controller resolves the file and asks its questions).
#include "FormStyle.h"
#include "MainStatsPage.h"
#include "TmHmPage.h"
#include "data/CompanionReport.h"
#include "data/HexFunctions.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStatusBar>
#include <algorithm>

namespace morvane {

namespace {

QString gameText(const SpeciesSource& source)
{
    if (const Game* one = source.game())
        return fromUtf8(one->name);
    return fromUtf8(familyName(source.listsGame()->family));
}

} // namespace

void frmMain::setUpSourceDisplay()
{
    lblSource = new QLabel(this);
    lblSource->setTextFormat(Qt::PlainText);
    lblSource->setContentsMargins(4, 0, 6, 0);
    // On the right, beside the transient messages. A message too long for the room left of it
    // has the whole bar while it is shown, instead of being cut off where the note begins;
    // one longer than the bar can still be read whole in its tool tip.
    statusBar()->addPermanentWidget(lblSource);
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
        statusBar()->setToolTip(message);
        const int room = statusBar()->width() - lblSource->sizeHint().width() -
                         3 * statusBar()->fontMetrics().averageCharWidth();
        lblSource->setVisible(message.isEmpty() ||
                              statusBar()->fontMetrics().horizontalAdvance(message) <= room);
    });
}

void frmMain::showSource()
{
    const SpeciesSource& source = m_editor.source();
    if (&m_editor.game() != m_listsGame)
        fillGameLists();

    const QString file = QFileInfo(fromUtf8(source.path)).fileName();
    QString text;
    if (source.kind == SourceKind::CartridgeImage) {
        // "a/0/0/2" says more than its name "2".
        const QString inside = fromUtf8(source.speciesPath);
        const QString name = inside.section(QLatin1Char('/'), -1);
        text = QStringLiteral("%1 \u2014 %2 in %3")
                   .arg(gameText(source), name.contains(QLatin1Char('.')) ? name : inside, file);
    } else if (m_openedAnyway) {
        text = QStringLiteral("Unknown layout, read as %1 \u2014 %2").arg(gameText(source), file);
    } else {
        text = QStringLiteral("%1 \u2014 %2").arg(gameText(source), file);
    }
    lblSource->setText(text);
    mnuOpenCompanions->setEnabled(source.kind == SourceKind::LoneArchive);
    QString companions;
    for (const std::string& line : companionReport(source, CompanionCheck::Located))
        companions += QLatin1Char('\n') + fromUtf8(line);
    lblSource->setToolTip(fromUtf8(source.path) + QLatin1Char('\n') + fromUtf8(source.describe()) +
                          namesNote() + companions);
}

void frmMain::fillGameLists()
{
    fillSpeciesList();
    fillPageLists();
}

void frmMain::fillSpeciesList()
{
    const QSignalBlocker blocker(lstPKMN);
    lstPKMN->clear();
    for (const SpeciesListEntry& entry : m_editor.speciesList()) {
        // Complete before it joins the list: no change of a listed item to tell the view.
        auto* item = new QListWidgetItem(fromUtf8(entry.name));
        item->setData(Qt::UserRole, qint64(m_editor.source().recordPosition(entry.record)));
        lstPKMN->addItem(item);
    }
}

void frmMain::fillPageLists()
{
    // The editor's game is the open file's; until a file is open, Diamond and Pearl's. The
    // page is built with Diamond's lists, so they are filled again only for other texts.
    const Game* const shown = m_listsGame != nullptr ? m_listsGame : &defaultGame();
    const std::shared_ptr<const GameNames> shownNames = m_listsNames; // keeps `shown` alive
    m_listsGame = &m_editor.game();
    m_listsNames = m_editor.source().names;
    // A list whose texts changed is filled again; the editor's state is shown next.
    for (const auto& [kind, lists] : {std::pair{ListKind::cboITEM, picMain->cboITEM},
                                      std::pair{ListKind::cboAB, picMain->cboAB}}) {
        const auto texts = m_editor.listTexts(kind);
        if (texts.data() == SpeciesEditor::listTexts(kind, *shown).data())
            continue;
        // Both lists of a pair hold the one list.
        const QSignalBlocker first(lists[0]);
        const QSignalBlocker second(lists[1]);
        picMain->setListTexts(kind, texts);
        for (QComboBox* list : lists)
            list->setCurrentIndex(-1);
    }
    if (picTMHM.isMade())
        showMachineTips(*picTMHM);
}

void frmMain::showMachineTips(TmHmPage& page)
{
    for (int flag = 0; flag < TmHmPage::kMachineCount; ++flag)
        page.machines[std::size_t(flag)]->setToolTip(fromUtf8(m_editor.machineMove(flag)));
}

} // namespace morvane
