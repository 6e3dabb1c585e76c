/*
 * Builds a menu's Undo and Redo actions and later sets their text and enabled state from the
 * history. The actions start disabled, and showHistoryActions works out both states afresh on each
 * call, so nothing is remembered here between calls.
 */
#include "HistoryActions.h"

#include "FormStyle.h"

#include <QAction>
#include <QMenu>

namespace morvane {
namespace {

// Only the step's ampersands are doubled; the one in command still marks the access key. An empty
// step gives the bare command, without a trailing space.
QString named(const QString& command, const std::string& step)
{
    // A species name is shown as it is, never read as an access key.
    return step.empty() ? command
                        : command + QLatin1Char(' ') +
                              fromUtf8(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

HistoryActions addHistoryActions(QMenu* menu)
{
    HistoryActions actions{menu->addAction(QStringLiteral("&Undo")),
                           menu->addAction(QStringLiteral("&Redo"))};
    actions.undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actions.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    actions.undo->setEnabled(false);
    actions.redo->setEnabled(false);
    return actions;
}

void showHistoryActions(const HistoryActions& actions, const RecordsHistory& history,
                        bool unrecorded)
{
    actions.undo->setEnabled(unrecorded || history.canUndo());
    actions.undo->setText(
        named(QStringLiteral("&Undo"), unrecorded ? std::string() : history.undoText()));
    const bool redo = !unrecorded && history.canRedo();
    actions.redo->setEnabled(redo);
    actions.redo->setText(
        named(QStringLiteral("&Redo"), redo ? history.redoText() : std::string()));
}

} // namespace morvane
