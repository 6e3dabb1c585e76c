// Opening a file tree extracted from a game's image: File > Open Folder…, a folder dropped on
// the window or given on the command line. The tree's species file is found by the game's path
// and opened as any file is, its companions with it.
#include "CompanionFilesDialog.h"
#include "FormStyle.h"
#include "data/ExtractedTree.h"
#include "frmMain.h"

#include <QDir>
#include <QFileInfo>

namespace morvane {

void frmMain::mnuOpenFolder_Click()
{
    const QString folder = m_services.ask->chooseFolder(this, QStringLiteral("Open Folder"),
                                                        QFileInfo(NarcPath()).absolutePath());
    if (!folder.isEmpty())
        openFolder(folder);
}

void frmMain::openFolder(const QString& folder)
{
    const QString root = QDir(folder).absolutePath();
    const Checked<ExtractedTree> tree = openExtractedFolder(root.toStdString());
    if (!tree) {
        showFileError(root,
                      QStringLiteral("%1\n\nNothing is opened.").arg(fromUtf8(tree.reason())));
        return;
    }
    // Diamond and Pearl trees hold both species folders, HeartGold and SoulSilver share their
    // paths: without a header.bin the user tells which game the tree is.
    const Game* chosen = &game(tree->candidates.front());
    if (tree->candidates.size() > 1) {
        QStringList choices;
        for (const GameId id : tree->candidates)
            choices.push_back(QStringLiteral("&") + fromUtf8(game(id).name));
        const std::optional<int> answer = m_services.ask->choose(
            this, QStringLiteral("Morvane"),
            QStringLiteral("%1\n\nThis folder holds the files of %2 or %3, and it keeps no "
                           "header.bin that would tell which. Which game is it from?")
                .arg(root, fromUtf8(game(tree->candidates[0]).name),
                     fromUtf8(game(tree->candidates[1]).name)),
            choices, 0);
        if (!answer)
            return;
        chosen = &game(tree->candidates[std::size_t(*answer)]);
    }
    const Checked<std::string> species = treeSpeciesFile(*tree, *chosen);
    if (!species) {
        showFileError(root,
                      QStringLiteral("%1\n\nNothing is opened.").arg(fromUtf8(species.reason())));
        return;
    }
    openPath(QFileInfo(fromUtf8(*species)).absoluteFilePath());
}

void frmMain::mnuOpenCompanions_Click()
{
    const SpeciesSource& source = m_editor.source();
    const Game* const game = source.listsGame();
    if (NarcPath().isEmpty() || source.kind != SourceKind::LoneArchive || game == nullptr)
        return;
    CompanionFilesDialog dialog(source.companions, *game, *m_services.ask,
                                QFileInfo(NarcPath()).absolutePath(), this);
    if (dialog.exec() == QDialog::Accepted && dialog.changed())
        useCompanions(dialog.companions());
}

bool frmMain::useCompanions(const Companions& companions)
{
    if (!confirmDiscardAll())
        return false;
    SpeciesSource source = m_editor.source();
    source.companions = companions;
    m_gameNames.reset(); // another text file: its names, read when needed
    m_gameNamesRead = false;
    return reloadSource(source); // the lists may be named from the new text
}

} // namespace morvane
