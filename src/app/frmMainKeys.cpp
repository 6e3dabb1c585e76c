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
    // The box's editing menu, with undo and redo the editor's and paste cleaned like typed text.
    QLineEdit* widget = box.widget;
    const bool selected = widget->hasSelectedText();
    QMenu menu;
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         auto run) {
        QAction* entry = menu.addAction(text, this, run);
        entry->setShortcut(key);
        entry->setEnabled(enabled);
    };
    add(QStringLiteral("&Undo"), QKeySequence::Undo, mnuUndo->isEnabled(), [this] { undoStep(); });
    add(QStringLiteral("&Redo"), QKeySequence::Redo, mnuRedo->isEnabled(), [this] { redoStep(); });
    menu.addSeparator();
    add(QStringLiteral("Cu&t"), QKeySequence::Cut, selected, [widget] { widget->cut(); });
    add(QStringLiteral("&Copy"), QKeySequence::Copy, selected, [widget] { widget->copy(); });
    add(QStringLiteral("&Paste"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(), [this, &box] { pasteInto(box); });
    add(QStringLiteral("Delete"), QKeySequence::UnknownKey, selected, [widget] { widget->del(); });
    menu.addSeparator();
    add(QStringLiteral("Select All"), QKeySequence::SelectAll, !widget->text().isEmpty(),
        [widget] { widget->selectAll(); });
    menu.exec(event->globalPos());
}

} // namespace morvane
