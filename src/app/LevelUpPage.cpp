/*
 * Shows one level-up list and turns the user's commands into edited copies of it. A command copies
 * the entries of m_list, changes the copy and passes it to change, which notes the row to select
 * and calls onEdited. m_list itself is replaced only in showList and showNothing, so an edit
 * becomes visible once showList is called with it. showList rebuilds rows, warnings and count,
 * then restores the selection. updateControls derives the editing controls' states from m_list,
 * m_readOnly and the selection, so it has to run after a change to one of them.
 */
#include "LevelUpPage.h"

#include "FormControls.h"
#include "FormStyle.h"
#include "data/LevelUpText.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>

namespace morvane {

namespace {

// Each top is derived from the one above it: 18 + 284 + 6 puts the level and move controls at 308,
// the buttons at 335 and the warnings at 364, which leaves 409 - 364 = 45 pixels for the warning
// label. A change to one height moves everything below it.
constexpr int kPageWidth = 441, kPageHeight = 409;
constexpr int kListTop = 18, kListHeight = 284;
constexpr int kEditTop = kListTop + kListHeight + 6; // the level and move controls
constexpr int kButtonsTop = kEditTop + 27;
constexpr int kWarningsTop = kButtonsTop + 29;

// The values are column indexes: their order must match the header labels in the constructor and
// the strings given to each row in showList.
enum Column
{
    NumberColumn,
    LevelColumn,
    MoveColumn,
    NoteColumn,
};

// The short flag a row carries for what is wrong with its entry.
QString noteOf(LevelUpWarningKind kind)
{
    switch (kind) {
    case LevelUpWarningKind::Level:
        return QStringLiteral("level outside 1-100");
    case LevelUpWarningKind::Move:
        return QStringLiteral("no such move");
    case LevelUpWarningKind::OutOfOrder:
        return QStringLiteral("below the level before");
    case LevelUpWarningKind::Twice:
        return QStringLiteral("twice at this level");
    // These two kinds give no flag, so showList marks no row for them; their sentences still reach
    // the warning line.
    case LevelUpWarningKind::NoEnd:
    case LevelUpWarningKind::OverLimit:
        break;
    }
    return {};
}

// Whether `text` fits the word-wrapped label whole (the label then holds it).
bool fits(QLabel* label, const QString& text)
{
    label->setText(text);
    // A wrapped label needs more height as its text takes more lines, so the height needed at the
    // present width decides.
    return label->heightForWidth(label->width()) <= label->height();
}

} // namespace

QString levelUpLimitReason()
{
    return QStringLiteral("A level-up list holds at most %1 moves: the games read no more. "
                          "Remove one first.")
        .arg(kLevelUpLimit);
}

LevelUpPage::LevelUpPage(QWidget* parent) : QWidget(parent)
{
    // Not a container of the window's controls: the page sets its controls' states itself.
    setAutoFillBackground(true);
    setGeometry(16, 32, kPageWidth, kPageHeight);

    lblCaption =
        makeLabel(this, QStringLiteral("Moves learnt by level, in the order the game reads them"),
                  {0, 0, 341, 14}, kWindowFontSize, Qt::AlignLeft | Qt::AlignTop);
    lblCount =
        makeLabel(this, QString(), {345, 0, 96, 14}, kWindowFontSize, Qt::AlignRight | Qt::AlignTop,
                  QStringLiteral("The moves of the list against the games' limit"));
    lblCount->setAccessibleName(QStringLiteral("Move count"));

    lstMoves = new QTreeWidget(this);
    lstMoves->setAccessibleName(QStringLiteral("Level-up moves"));
    lstMoves->setGeometry(0, kListTop, kPageWidth, kListHeight);
    lstMoves->setColumnCount(4);
    lstMoves->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Level"), QStringLiteral("Move"),
                               QStringLiteral("Note")});
    lstMoves->setRootIsDecorated(false);
    lstMoves->setUniformRowHeights(true);
    lstMoves->setAllColumnsShowFocus(true);
    lstMoves->setSelectionMode(QAbstractItemView::SingleSelection);
    lstMoves->setColumnWidth(NumberColumn, 32);
    lstMoves->setColumnWidth(LevelColumn, 48);
    lstMoves->setColumnWidth(MoveColumn, 170);
    lstMoves->header()->setStretchLastSection(true);
    lstMoves->header()->setSectionsMovable(false);
    lstMoves->setToolTip(QStringLiteral("Delete removes the selected move"));
    // The filter sees the list's key presses before the list does, which is how Delete reaches
    // removeEntry.
    lstMoves->installEventFilter(this);
    connect(lstMoves, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });

    lblLevel = makeLabel(this, QStringLiteral("&Level:"), {0, kEditTop, 46, 21}, kWindowFontSize);
    spnLevel = new QSpinBox(this);
    spnLevel->setAccessibleName(QStringLiteral("Level"));
    spnLevel->setGeometry(48, kEditTop, 56, 21);
    spnLevel->setRange(1, kLastLevelUpLevel);
    spnLevel->setAlignment(Qt::AlignCenter);
    spnLevel->setToolTip(QStringLiteral("The level the move is learnt at, 1 to 100"));
    lblLevel->setBuddy(spnLevel);

    lblMove = makeLabel(this, QStringLiteral("M&ove:"), {112, kEditTop, 44, 21}, kWindowFontSize);
    cboMove = new QComboBox(this);
    cboMove->setAccessibleName(QStringLiteral("Move"));
    cboMove->setGeometry(158, kEditTop, 200, 21);
    cboMove->setEditable(true);
    // Enter must not add the typed text as an item: every item here carries a move number as its
    // data, and such an item would have none.
    cboMove->setInsertPolicy(QComboBox::NoInsert);
    cboMove->setMaxVisibleItems(16);
    cboMove->setToolTip(QStringLiteral("Type part of a move's name to find it"));
    // Typing shows every move whose name holds the text, wherever it stands in the name.
    cboMove->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cboMove->completer()->setFilterMode(Qt::MatchContains);
    cboMove->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cboMove->lineEdit()->installEventFilter(this);
    lblMove->setBuddy(cboMove);

    const auto button = [this](const QString& text, int left, int width, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(left, kButtonsTop, width, 23);
        b->setAccessibleName(name);
        return b;
    };
    cmdAdd = button(QStringLiteral("&Add"), 0, 75, QStringLiteral("Add"));
    cmdRemove = button(QStringLiteral("&Remove"), 81, 75, QStringLiteral("Remove"));
    cmdRemove->setToolTip(QStringLiteral("Removes the selected move (Delete)"));
    cmdSetLevel = button(QStringLiteral("&Set Level"), 162, 90, QStringLiteral("Set level"));
    cmdSetLevel->setToolTip(
        QStringLiteral("The selected move takes the level above; it keeps its place"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { addEntry(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { removeEntry(); });
    connect(cmdSetLevel, &QPushButton::clicked, this, [this] { setEntryLevel(); });

    lblWarnings =
        makeLabel(this, QString(), {0, kWarningsTop, kPageWidth, kPageHeight - kWarningsTop},
                  kWindowFontSize, Qt::AlignLeft | Qt::AlignTop);
    lblWarnings->setAccessibleName(QStringLiteral("Warnings"));
    lblWarnings->setWordWrap(true);
    lblWarnings->setStyleSheet(QStringLiteral("color: #a00000"));

    // Begins in the empty state. It touches the controls made above, so it has to come last.
    showNothing(QString());
}

// A list already on show is built again, because the names in its rows and its warnings both
// depend on the moves.
void LevelUpPage::setMoves(std::span<const std::string_view> moves)
{
    m_moves = moves;
    fillMoves();
    if (m_list)
        showList(*m_list, m_record);
}

// Refills the move box while keeping what the user has typed. Move 0 and moves without a name are
// left out, so an item's position is not its move number; the number travels as the item's data,
// where addEntry reads it. An empty span makes last negative, and the box stays empty.
void LevelUpPage::fillMoves()
{
    const QString typed = cboMove->currentText();
    cboMove->clear();
    const int last = std::min(kLastLevelUpMove, int(m_moves.size()) - 1);
    for (int move = 1; move <= last; ++move) {
        if (!m_moves[std::size_t(move)].empty())
            cboMove->addItem(fromUtf8(m_moves[std::size_t(move)]), move);
    }
    // The first item added to an empty combo box becomes the current one and fills the edit line,
    // so the index is cleared before the typed text is put back.
    cboMove->setCurrentIndex(-1);
    cboMove->setEditText(typed);
}

void LevelUpPage::showList(const LevelUpList& list, int record)
{
    // For the same record, the row noted by change wins over the row selected now; another record
    // starts with no selection. This has to be worked out before m_record is overwritten and the
    // rows are cleared.
    const int keep = record == m_record && m_list
                         ? (m_selectAfterEdit >= 0 ? m_selectAfterEdit : selectedEntry())
                         : -1;
    m_selectAfterEdit = -1;
    // setMoves passes *m_list itself as the list, so m_list must not be reset before this
    // assignment.
    m_list = list;
    m_record = record;

    const std::vector<LevelUpWarning> warnings = levelUpWarnings(list, m_moves);
    const auto count = int(list.entries.size());
    lstMoves->setUpdatesEnabled(false);
    // Keeps selectionChanged from running while the rows and m_list do not match.
    lstMoves->blockSignals(true);
    lstMoves->clear();
    for (int i = 0; i < count; ++i) {
        const LevelUpEntry& entry = list.entries[std::size_t(i)];
        auto* item = new QTreeWidgetItem(
            lstMoves, {QString::number(i + 1), QString::number(entry.level),
                       fromUtf8(formatLevelUpMove(entry.move, m_moves)), QString()});
        item->setTextAlignment(NumberColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(LevelColumn, Qt::AlignRight | Qt::AlignVCenter);
        QStringList notes;
        QStringList tips;
        for (const LevelUpWarning& warning : warnings) {
            if (warning.entry != i || noteOf(warning.kind).isEmpty())
                continue;
            notes << noteOf(warning.kind);
            tips << asSentence(fromUtf8(warning.text));
        }
        // The index counts from 0: with a limit of 20, index 20, shown as row 21, is the first one
        // flagged. The flag joins any notes the entry already has.
        if (i >= kLevelUpLimit) {
            notes << QStringLiteral("past the %1th: never learnt").arg(kLevelUpLimit);
            tips << QStringLiteral("The games read only the first %1 moves.").arg(kLevelUpLimit);
        }
        if (!notes.isEmpty()) {
            item->setText(NoteColumn, notes.join(QStringLiteral("; ")));
            for (int column = 0; column < lstMoves->columnCount(); ++column) {
                item->setForeground(column, QColor(0xa0, 0, 0));
                item->setToolTip(column, tips.join(QLatin1Char(' ')));
            }
        }
    }
    lstMoves->blockSignals(false);
    lstMoves->setUpdatesEnabled(true);

    QStringList lines;
    bool outOfOrder = false;
    for (const LevelUpWarning& warning : warnings) {
        lines << asSentence(fromUtf8(warning.text));
        outOfOrder = outOfOrder || warning.kind == LevelUpWarningKind::OutOfOrder;
    }
    if (outOfOrder)
        lines << QStringLiteral("A new move goes in after the moves of its level; nothing "
                                "already in the list moves.");
    showWarnings(lines);
    lblCount->setText(QStringLiteral("%1 of %2").arg(count).arg(kLevelUpLimit));
    lblCount->setStyleSheet(count > kLevelUpLimit ? QStringLiteral("color: #a00000") : QString());

    setControlsEnabled(true);
    // The list may have become shorter: a kept row 19 in a list of 18 entries becomes row 17, the
    // last one. An empty list selects nothing.
    if (keep >= 0 && count > 0)
        selectEntry(std::min(keep, count - 1)); // tells selectionChanged
    // Needed even after selectEntry: with no row to restore, no selection signal arrives to
    // refresh the buttons.
    updateControls();
}

// Adds lines one at a time while the text, together with the count of those still to come, fits
// the label. If two of four lines fit, the try at i = 2 fails and the text ends with "2 more",
// exactly what was measured at i = 1. If not even the first fits, only the count is shown, and
// trimmed() drops its leading space.
void LevelUpPage::showWarnings(const QStringList& lines)
{
    // As many as the line holds, the rest counted; the tool tip holds every one (and the
    // Note column flags each entry).
    lblWarnings->setToolTip(lines.join(QLatin1Char('\n')));
    QString shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString next = shown.isEmpty() ? lines[i] : shown + QLatin1Char(' ') + lines[i];
        const qsizetype left = lines.size() - i - 1;
        const QString more =
            left == 0 ? QString() : QStringLiteral(" (%1 more: see the tool tip)").arg(left);
        if (!fits(lblWarnings, next + more)) {
            shown = (shown + QStringLiteral(" (%1 more: see the tool tip)").arg(lines.size() - i))
                        .trimmed();
            break;
        }
        shown = next;
    }
    // Measuring leaves the last text tried in the label, so the chosen one has to be set again.
    lblWarnings->setText(shown);
}

void LevelUpPage::showNothing(const QString& why)
{
    m_list.reset();
    m_record = -1;
    m_selectAfterEdit = -1;
    {
        // The selection signal is held back here; updateControls at the end does the part of its
        // work that still applies.
        const QSignalBlocker blocker(lstMoves);
        lstMoves->clear();
    }
    lblCount->clear();
    lblCount->setStyleSheet(QString());
    cboMove->setCurrentIndex(-1);
    cboMove->setEditText(QString());
    spnLevel->setValue(spnLevel->minimum());
    setControlsEnabled(false);
    lblWarnings->setText(why);
    lblWarnings->setToolTip(QString());
    updateControls();
}

// Covers only what depends on having a list at all. The editing controls are left to
// updateControls, since they also depend on read-only, the number of entries and the selection.
void LevelUpPage::setControlsEnabled(bool enabled)
{
    // The captions look like the other pages': greyed while there is nothing to show.
    for (QWidget* control : std::initializer_list<QWidget*>{lblCaption, lblCount, lstMoves})
        control->setEnabled(enabled);
    lblWarnings->setEnabled(true); // why there is nothing, when there is nothing
}

void LevelUpPage::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateControls();
}

void LevelUpPage::updateControls()
{
    const bool editable = m_list.has_value() && !m_readOnly;
    const bool selected = editable && selectedEntry() >= 0;
    // A full list shuts off adding alone. Remove and Set Level stay available, so a list read with
    // too many entries can still be shortened.
    const bool full = m_list && int(m_list->entries.size()) >= kLevelUpLimit;
    for (QWidget* control : std::initializer_list<QWidget*>{lblLevel, spnLevel, lblMove, cboMove})
        control->setEnabled(editable);
    cmdAdd->setEnabled(editable && !full);
    cmdAdd->setToolTip(full ? levelUpLimitReason()
                            : QStringLiteral("Adds the move at its place by level, after the "
                                             "moves of the same level"));
    cmdRemove->setEnabled(selected);
    cmdSetLevel->setEnabled(selected);
}

// Single selection mode means there is at most one item, so the first is the whole answer.
int LevelUpPage::selectedEntry() const
{
    const QList<QTreeWidgetItem*> items = lstMoves->selectedItems();
    return items.isEmpty() ? -1 : lstMoves->indexOfTopLevelItem(items.front());
}

void LevelUpPage::selectEntry(int entry)
{
    QTreeWidgetItem* item = lstMoves->topLevelItem(entry);
    // An entry outside the list, such as -1, has no item and is ignored.
    if (item == nullptr)
        return;
    lstMoves->setCurrentItem(item);
    item->setSelected(true);
    lstMoves->scrollToItem(item);
}

void LevelUpPage::selectionChanged()
{
    const int entry = selectedEntry();
    // The level box offers the selected entry's level to change; a level the box cannot
    // hold (read flawed) leaves it as it is.
    if (m_list && entry >= 0) {
        const int level = m_list->entries[std::size_t(entry)].level;
        // setValue would clamp a level outside the range, turning 0 into 1, and the box would then
        // show a level the entry does not have.
        if (level >= spnLevel->minimum() && level <= spnLevel->maximum())
            spnLevel->setValue(level);
    }
    updateControls();
}

// Without a listener the reason replaces the warning text until the next showList or showNothing
// writes that line again.
void LevelUpPage::refuse(const QString& reason)
{
    if (onRefused)
        onRefused(reason);
    else
        lblWarnings->setText(reason);
}

// The one way out for every edit. An edit that changes nothing, such as Set Level with the level
// the entry already has, stops here and never reaches onEdited.
void LevelUpPage::change(std::vector<LevelUpEntry> edited, int select)
{
    if (!m_list || m_readOnly || edited == m_list->entries)
        return;
    // Set before the call, because the owner may call showList from inside onEdited, and showList
    // reads this value and puts it back to -1.
    m_selectAfterEdit = select;
    if (onEdited)
        onEdited(edited);
}

void LevelUpPage::addEntry()
{
    if (!m_list || m_readOnly)
        return;
    // The Add button is disabled at the limit, but the move box is not, and Enter there comes
    // straight here through eventFilter.
    if (int(m_list->entries.size()) >= kLevelUpLimit) {
        refuse(levelUpLimitReason());
        return;
    }
    const QString typed = cboMove->currentText().trimmed();
    if (typed.isEmpty()) {
        refuse(QStringLiteral("Choose the move to add: type part of its name."));
        return;
    }
    // The name as typed, or the list's entry it completed to.
    int move = 0;
    // MatchFixedString compares the whole text without regard to case. Only text that matches no
    // item goes to parseLevelUpMove, whose reason for a failure is shown to the user.
    const int index = cboMove->findText(typed, Qt::MatchFixedString);
    if (index >= 0) {
        move = cboMove->itemData(index).toInt();
    } else {
        const QByteArray text = typed.toUtf8();
        const Checked<int> parsed =
            parseLevelUpMove(std::string_view(text.constData(), std::size_t(text.size())), m_moves);
        if (!parsed) {
            refuse(fromUtf8(parsed.reason()));
            return;
        }
        move = *parsed;
    }
    std::vector<LevelUpEntry> edited = m_list->entries;
    const LevelUpEntry entry{spnLevel->value(), move};
    // The place is found before the insertion and is also the new entry's index. At place 3 it
    // becomes row 4; the entries from index 3 on shift down by one and keep their order.
    const std::size_t place = levelUpInsertPlace(edited, entry.level);
    edited.insert(edited.begin() + std::ptrdiff_t(place), entry);
    change(std::move(edited), int(place));
}

void LevelUpPage::removeEntry()
{
    const int entry = selectedEntry();
    if (!m_list || m_readOnly || entry < 0)
        return;
    std::vector<LevelUpEntry> edited = m_list->entries;
    edited.erase(edited.begin() + entry);
    // Selects the entry that moves up into the gap: removing index 3 of five entries leaves min(3,
    // 3) = 3. Removing the last, index 4, gives min(4, 3) = 3, the new last one. Removing the only
    // entry gives -1.
    const int select = std::min(entry, int(edited.size()) - 1);
    change(std::move(edited), select);
}

void LevelUpPage::setEntryLevel()
{
    const int entry = selectedEntry();
    if (!m_list || m_readOnly || entry < 0)
        return;
    // The level is changed in a copy, never in m_list, because change compares the two to tell
    // whether anything is different.
    std::vector<LevelUpEntry> edited = m_list->entries;
    edited[std::size_t(entry)].level = spnLevel->value();
    change(std::move(edited), entry);
}

// Watches the move list and the edit line of the move box. Returning true consumes the key, so the
// watched control does not handle it as well. While the completion list is open, Enter is passed
// on, so that it can take the highlighted name instead of adding a move.
bool LevelUpPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == lstMoves && key == Qt::Key_Delete) {
            removeEntry();
            return true;
        }
        // Enter in the move box adds the move typed, once the completion list is closed.
        if (watched == cboMove->lineEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !cboMove->completer()->popup()->isVisible()) {
            addEntry();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morvane
