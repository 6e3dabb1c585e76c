// Keys in the main window's controls: Alt combinations belong to the menu bar, and the numeric
// boxes keep their editing keys (select all, copy, cut, paste) while their own undo gives way
// to the editor's.
#include "MainStatsPage.h"
#include "frmMain.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <memory>

namespace morvane {

bool frmMain::keyFilter(QObject* watched, QKeyEvent* event)
{
    // An Alt combination that types a character is an access key. Those of the menus never
    // get here; the others must not reach a control either, where a list would take the
    // letter as a search (Alt+F turning "Fairy" into "Flying"). Alt+Down still opens a list.
    if ((event->modifiers() & Qt::AltModifier) && !event->text().isEmpty() &&
        event->text().front().isPrint())
        return true;
    const TextBinding* box = textBinding(watched);
    if (!box)
        return false;
    if (event->matches(QKeySequence::Paste)) {
        pasteInto(*box);
        return true;
    }
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::Cut))
        return false; // the box does these itself; a cut reaches the rules as an edit
    return textKeyPress(*box, event);
}

void frmMain::pasteInto(const TextBinding& box)
{
    QLineEdit* widget = box.widget;
    if (widget->isReadOnly() || !widget->isEnabled())
        return;
    const bool selected = widget->hasSelectedText();
    const int start = selected ? widget->selectionStart() : widget->cursorPosition();
    const int length = selected ? int(widget->selectedText().size()) : 0;
    const int cursor =
        m_editor.Paste(box.id, start, length, QGuiApplication::clipboard()->text().toStdString());
    showState();
    widget->setCursorPosition(cursor);
}

void frmMain::showBoxMenu(const TextBinding& box, QContextMenuEvent* event)
{
    // The box's own menu, with paste cleaned like typed text and undo and redo the editor's.
    const std::unique_ptr<QMenu> menu(box.widget->createStandardContextMenu());
    const auto reroute = [&](const QString& name, QAction* to, auto run) {
        for (QAction* entry : menu->actions()) {
            if (entry->objectName() != name)
                continue;
            disconnect(entry, &QAction::triggered, nullptr, nullptr);
            if (to)
                entry->setEnabled(to->isEnabled());
            connect(entry, &QAction::triggered, this, run);
        }
    };
    reroute(QStringLiteral("edit-undo"), mnuUndo, [this] { mnuUndo_Click(); });
    reroute(QStringLiteral("edit-redo"), mnuRedo, [this] { mnuRedo_Click(); });
    reroute(QStringLiteral("edit-paste"), nullptr, [this, &box] { pasteInto(box); });
    menu->exec(event->globalPos());
}

} // namespace morvane
