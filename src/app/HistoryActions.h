// The Undo and Redo commands of a window's Edit menu, over the open file's one history: the
// same texts, shortcuts and states in every window.
#pragma once

#include "editor/RecordsHistory.h"

class QAction;
class QMenu;

namespace morvane {

struct HistoryActions
{
    QAction* undo;
    QAction* redo;
};

// Adds "&Undo" (Ctrl+Z) and "&Redo" (Ctrl+Shift+Z, Ctrl+Y) to the menu, both disabled.
HistoryActions addHistoryActions(QMenu* menu);

// Names the steps they would take back or make again ("&Undo HP of Bulbasaur") and enables
// them. `unrecorded`: the window holds a change not in the history yet, which an undo takes
// back first (so there is something to undo, and nothing to redo).
void showHistoryActions(const HistoryActions& actions, const RecordsHistory& history,
                        bool unrecorded = false);

} // namespace morvane
