// The main window as the skin of the editor model: every widget event goes to the model's
// handler, and then the model's state is shown in the widgets with their signals blocked, so
// that showing a value never raises another event.
#include "FormStyle.h"
#include "MainStatsPage.h"
#include "TmHmPage.h"
#include "data/HexFunctions.h"
#include "frmMain.h"
#include "frmSpeciesTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <optional>

namespace morvane {

namespace {

QString labelText(const std::string& caption)
{
    // The model keeps line breaks as "\r\n"; a label breaks on "\n" alone.
    return fromUtf8(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void showControl(QLineEdit* widget, const TextBox& box)
{
    const QSignalBlocker blocker(widget);
    const QString text = fromUtf8(box.Text);
    if (widget->text() != text)
        widget->setText(text);
    widget->setEnabled(box.Enabled);
}

void showControl(QComboBox* widget, const ComboBox& list)
{
    const QSignalBlocker blocker(widget);
    widget->setCurrentIndex(list.ListIndex);
    widget->setEnabled(list.Enabled);
}

void showControl(QCheckBox* widget, const CheckBox& box)
{
    const QSignalBlocker blocker(widget);
    widget->setChecked(box.Value == 1);
    widget->setEnabled(box.Enabled);
}

void showControl(QLabel* widget, const Label& label)
{
    const QString text = labelText(label.Caption);
    if (widget->text() != text)
        widget->setText(text);
    widget->setEnabled(label.Enabled);
    widget->setVisible(label.Visible);
}

// A focus change that is not the user moving to another control: a menu or a list's popup
// opening, or another window becoming active. The focus comes back to the same control.
bool isPassingFocusLoss(const QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        return true;
    default:
        return false;
    }
}

// Keys that edit or move rather than type a character; they never reach the key filter.
bool isEditingKey(int key)
{
    return key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

void frmMain::bindEditor()
{
    for (const TextBinding& box : picMain->textBoxes) {
        box.widget->installEventFilter(this);
        connect(box.widget, &QLineEdit::textEdited, this, [this, id = box.id](const QString& text) {
            m_editor.Change(id, text.toStdString());
            showState(); // typing is one step once the box is left
        });
    }
    // Every change below is committed at once: one undo step each.
    for (const ListBinding& list : picMain->lists) {
        list.widget->installEventFilter(this);
        connect(list.widget, &QComboBox::activated, this, [this, id = list.id](int index) {
            m_editor.cbo_Click(id, index);
            recordEdit();
        });
    }
    QScrollBar* slider = picMain->hsGenRat;
    slider->installEventFilter(this);
    // The bar does not track its thumb: a drag reports one change, when it is released.
    connect(slider, &QScrollBar::valueChanged, this, [this](int value) {
        m_editor.hsGenRat_Change(value);
        recordEdit();
    });

    // Selecting an entry loads its species, by click or by the arrow keys; so does a click on
    // the entry already selected (to load it from another file). Arriving in the list by Tab
    // only marks an entry as current, which selects and loads nothing.
    lstPKMN->installEventFilter(this);
    lstPKMN->viewport()->installEventFilter(this);
    connect(lstPKMN, &QListWidget::itemSelectionChanged, this, [this] {
        if (const int row = selectedRow(); row >= 0)
            lstPKMN_Click(row);
    });
    connect(lstPKMN, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.row() == m_rowAtPress)
            lstPKMN_Click(index.row());
    });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void frmMain::showState()
{
    const EditorState& s = m_editor.state();
    // Qt shows the [*] marker as "*" while the window is marked modified.
    setWindowTitle(fromUtf8(s.Caption) + QStringLiteral("[*]"));
    // What the controls hold and the document has not recorded yet, found once.
    const bool unrecorded = shownUnrecorded();
    setWindowModified(hasUnsavedEdits(unrecorded));
    showEditCommands(unrecorded);
    // "S" is the access key; a species name is shown as it is, never read as one.
    const QString save =
        fromUtf8(s.mnuSave.Caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
    mnuSave->setText(save.isEmpty() ? save : QLatin1Char('&') + save);
    mnuSave->setEnabled(s.mnuSave.Enabled);
    mnuSave->setVisible(s.mnuSave.Visible);

    for (const TextBinding& box : picMain->textBoxes)
        showControl(box.widget, m_editor.textBox(box.id));
    for (const ListBinding& list : picMain->lists)
        showControl(list.widget, m_editor.comboBox(list.id));

    QScrollBar* slider = picMain->hsGenRat;
    {
        const QSignalBlocker blocker(slider);
        slider->setValue(s.hsGenRat.Value);
        slider->setEnabled(s.hsGenRat.Enabled);
        slider->setVisible(s.hsGenRat.Visible);
    }
    for (std::size_t i = 0; i < s.lblGenRatio.size(); ++i)
        showControl(picMain->lblGenRatio[i], s.lblGenRatio[i]);

    if (picTMHM.isMade())
        showMachines(*picTMHM);
}

void frmMain::setUpTmHmPage(TmHmPage& page)
{
    for (int flag = 0; flag < TmHmPage::kMachineCount; ++flag) {
        QCheckBox* box = page.machines[std::size_t(flag)];
        box->installEventFilter(this);
        connect(box, &QCheckBox::clicked, this,
                [this, where = SpeciesEditor::machineBox(flag)](bool checked) {
                    m_editor.chk_Click(where.array, where.index, checked ? 1 : 0);
                    recordEdit();
                });
    }
    page.chkAll->installEventFilter(this);
    connect(page.chkAll, &QCheckBox::clicked, this, [this](bool checked) {
        m_editor.chkAll_Click(checked ? 1 : 0);
        recordEdit();
    });
    showMachineTips(page);
    showMachines(page);
}

void frmMain::showMachines(TmHmPage& page)
{
    for (int flag = 0; flag < TmHmPage::kMachineCount; ++flag)
        showControl(page.machines[std::size_t(flag)], m_editor.machine(flag));
    showControl(page.chkAll, m_editor.state().chkAll);
}

void frmMain::lstPKMN_Click(int row)
{
    if (!m_keepShownEdits && !confirmDiscard()) {
        restoreListSelection();
        return;
    }
    std::optional<FileAccessError> failure;
    try {
        m_editor.lstPKMN_Click(row);
        adoptLoaded();
        showEvolutions();
        showLevelUp();
        if (m_table)
            m_table->selectEntry(row);
    } catch (const FileAccessError& error) {
        m_shownShared = false;
        // The fields read so far are shown; the model keeps the half-loaded species from
        // being saved, and there is nothing to undo or to keep.
        failure = error;
    }
    if (m_editor.state().ControlsEnabled)
        enableWindowControls(true);
    // Qt repaints what changed as soon as the handler returns; no full repaint is needed.
    showState();
    if (failure)
        showFileError(fromUtf8(failure->path()), fromUtf8(failure->reason()));
}

int frmMain::selectedRow() const
{
    const QList<QListWidgetItem*> selected = lstPKMN->selectedItems();
    return selected.isEmpty() ? -1 : lstPKMN->row(selected.front());
}

const TextBinding* frmMain::textBinding(const QObject* widget) const
{
    for (const TextBinding& box : picMain->textBoxes)
        if (box.widget == widget)
            return &box;
    return nullptr;
}

const ListBinding* frmMain::listBinding(const QObject* widget) const
{
    for (const ListBinding& list : picMain->lists)
        if (list.widget == widget)
            return &list;
    return nullptr;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstPKMN->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_rowAtPress = selectedRow();
        return false;
    }
    if (event->type() == QEvent::KeyPress && keyFilter(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (const TextBinding* box = textBinding(watched)) {
        if (event->type() == QEvent::ShortcutOverride) {
            // Undo and redo are the editor's, not the box's own.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            if (mnuUndo->shortcuts().contains(pressed) || mnuRedo->shortcuts().contains(pressed))
                return true; // not accepted: the shortcut runs
        }
        if (event->type() == QEvent::ContextMenu) {
            showBoxMenu(*box, static_cast<QContextMenuEvent*>(event));
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        if (isPassingFocusLoss(static_cast<QFocusEvent*>(event)))
            m_focusParked = qobject_cast<QWidget*>(watched); // decided when the focus moves on
        else
            lostFocus(watched);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::focusMoved(QWidget* now)
{
    // A control that gave the focus to a menu, the menu bar or another window has lost it
    // only once the focus arrives at another control of this window.
    if (!m_focusParked)
        return;
    if (now == m_focusParked) {
        m_focusParked = nullptr;
        return;
    }
    if (!now || qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now) || now->window() != this)
        return;
    QWidget* parked = m_focusParked;
    m_focusParked = nullptr;
    lostFocus(parked);
}

void frmMain::lostFocus(QObject* control)
{
    if (const TextBinding* box = textBinding(control))
        textLostFocus(*box);
    else if (const ListBinding* list = listBinding(control);
             list && list->id.kind == ListKind::cboAB)
        listLostFocus(*list);
}

bool frmMain::textKeyPress(const TextBinding& box, QKeyEvent* event)
{
    // The key filter sees the character before the box does and may discard it.
    const QString text = event->text();
    if (text.size() != 1 || isEditingKey(event->key()))
        return false;
    const int code = text.front().unicode();
    const int answer = m_editor.KeyPress(box.id, code);
    if (answer == code)
        return false;
    if (answer != 0) {
        // The filter typed another character instead; the box receives that one.
        QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(),
                           QString(QChar(answer)));
        box.widget->removeEventFilter(this);
        QCoreApplication::sendEvent(box.widget, &replaced);
        box.widget->installEventFilter(this);
    }
    return true;
}

void frmMain::textLostFocus(const TextBinding& box)
{
    m_editor.LostFocus(box.id);
    recordEdit();
}

void frmMain::listLostFocus(const ListBinding& list)
{
    if (m_editor.cboAB_LostFocus(list.id.index)) {
        m_services.ask->inform(this, fromUtf8(SpeciesEditor::kAbilityWarningTitle),
                               fromUtf8(SpeciesEditor::kAbilityWarningText), AskUser::Icon::None);
        m_editor.AbilityWarningClosed();
    }
    recordEdit();
}

} // namespace morvane
