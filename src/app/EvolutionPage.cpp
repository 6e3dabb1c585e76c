/*
 * Lays out a species' evolution entries as rows of controls and turns user actions into edited
 * copies of the whole record. showRecord keeps a copy in m_record and fills the rows from it; a
 * handler copies m_record, alters the copy and passes it to change, which hands it to onEdited.
 * The page does not write the edit into m_record, so new values count only once showRecord is
 * called with them. setNames must come before showRecord. While code fills the controls, m_filling
 * keeps the spin boxes from reporting edits.
 */
#include "EvolutionPage.h"

#include "FormControls.h"
#include "FormStyle.h"
#include "data/EvolutionChecks.h"
#include "data/EvolutionFamily.h"
#include "data/EvolutionMethods.h"
#include "data/EvolutionText.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

namespace morvane {

namespace {

// The columns of an entry row.
constexpr int kNumberLeft = 0, kNumberWidth = 12;
constexpr int kMethodLeft = 14, kMethodWidth = 150;
constexpr int kParameterLeft = 168, kParameterWidth = 110;
constexpr int kTargetLeft = 282, kTargetWidth = 100;
// Three buttons, one pixel apart: the last starts at 385 + 2 * 19 = 423 and ends at 441, the
// page's width.
constexpr int kButtonsLeft = 385, kButtonWidth = 18;
// Row tops are 25 apart from 18 down, so row index 2 starts at 18 + 2 * 25 = 68, with 4 pixels
// free between rows.
constexpr int kRowHeight = 21, kRowPitch = 25, kFirstRow = 18;

// The pages of a row's parameter control, one per kind.
enum ParameterPage
{
    // These are indexes into the row's stack, so their order has to match the order in which
    // buildRow adds the widgets. NumberPage takes whatever the other pages cannot show.
    NoParameterPage,
    LevelPage,
    ItemPage,
    MovePage,
    SpeciesPage,
    BeautyPage,
    NumberPage,
};

// Items added to a list to show a stored number it does not offer ("species 600").
constexpr int kTransientRole = Qt::UserRole + 1;

// The lists inside the parameter stack pass an empty rect, as the stack sizes its pages itself.
QComboBox* makeChoice(QWidget* parent, QRect rect)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(rect);
    list->setEditable(false);
    list->setMaxVisibleItems(16);
    // The names are longer than the closed list is wide: the open list shows them whole.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

QSpinBox* makeSpin(QWidget* parent, int minimum, int maximum, const QString& toolTip)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setAlignment(Qt::AlignCenter);
    box->setToolTip(toolTip);
    return box;
}

// Takes out the entries added for other values than `keep` (every one without it).
void dropAdded(QComboBox* list, std::optional<int> keep = std::nullopt)
{
    // Runs from the end, so taking an entry out does not shift those still to be looked at.
    for (int i = list->count() - 1; i >= 0; --i) {
        // An empty `keep` is unequal to any number, so without it the test passes for each added
        // entry.
        if (list->itemData(i, kTransientRole).toBool() && list->itemData(i).toInt() != keep)
            list->removeItem(i);
    }
}

// Chooses the entry holding `value`; a value the list does not offer gets an entry of its own
// named by `missing`, taken out again when another value is chosen.
void choose(QComboBox* list, int value, const QString& missing)
{
    // Done before the search, so the index found stays right. If 600 was added for the last record
    // and 25 is wanted now, the 600 entry goes and 25 is looked up; if 600 is wanted again, its
    // entry is found and reused.
    dropAdded(list, value);
    int index = list->findData(value);
    if (index < 0) {
        list->addItem(missing, value);
        index = list->count() - 1;
        list->setItemData(index, true, kTransientRole);
    }
    list->setCurrentIndex(index);
    list->setToolTip(list->currentText());
}

// Lists the numbers from 1 to `last` that have a name. Nameless ones are left out, so a position
// in the list does not give the number: that is the item's data and has to be read from there. A
// `last` below 1 leaves the list empty.
void fillNamed(QComboBox* list, int last, std::string_view (EvolutionNames::*name)(int) const,
               const EvolutionNames& names)
{
    list->clear();
    for (int n = 1; n <= last; ++n) {
        const std::string_view text = (names.*name)(n);
        if (!text.empty())
            list->addItem(fromUtf8(text), n);
    }
}

} // namespace

QPoint EvolutionPage::rowPosition(int row)
{
    return {kNumberLeft, kFirstRow + kRowPitch * row};
}

EvolutionPage::EvolutionPage(QWidget* parent) : QWidget(parent)
{
    // Not a container of the window's controls: the page sets its controls' states itself
    // (an unused row has no target, a read-only page nothing to change), and enabling the
    // window's controls after a load must leave them so.
    setAutoFillBackground(true);
    setGeometry(16, 32, 441, 409);

    const auto header = [this](const QString& text, int left, int width) {
        return makeLabel(this, text, {left, 0, width, 14}, kWindowFontSize,
                         Qt::AlignLeft | Qt::AlignTop);
    };
    lblMethod = header(QStringLiteral("Method"), kMethodLeft, kMethodWidth);
    lblParameter = header(QStringLiteral("Parameter"), kParameterLeft, kParameterWidth);
    lblTarget = header(QStringLiteral("Evolves into"), kTargetLeft, kTargetWidth);
    for (int row = 0; row < kEvolutionEntries; ++row)
        buildRow(row);

    // Everything under the rows is placed from here: with seven rows it is 18 + 25 * 7 + 3 = 196,
    // which puts "Evolves from:" at 258 and the tree at 306, with 409 - 306 = 103 left for its
    // height.
    const int below = kFirstRow + kRowPitch * kEvolutionEntries + 3;
    cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
    cmdAdd->setGeometry(0, below, 75, 23);
    cmdAdd->setToolTip(QStringLiteral("A new entry in the first unused row"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { addEntry(); });
    lblNote = makeLabel(this,
                        QStringLiteral("The game checks all seven entries in order; when two "
                                       "apply, the later one wins."),
                        {82, below - 2, 359, 28}, kWindowFontSize, Qt::AlignLeft | Qt::AlignTop);
    lblNote->setWordWrap(true);
    lblWarnings = makeLabel(this, QString(), {0, below + 30, 441, 28}, kWindowFontSize,
                            Qt::AlignLeft | Qt::AlignTop);
    lblWarnings->setWordWrap(true);
    lblWarnings->setStyleSheet(QStringLiteral("color: #a00000"));

    const int from = below + 62;
    lblFromCaption = makeLabel(this, QStringLiteral("Evolves from:"), {0, from, 88, 14},
                               kWindowFontSize, Qt::AlignLeft | Qt::AlignTop);
    lblFrom = makeLabel(this, QString(), {92, from, 349, 28}, kWindowFontSize,
                        Qt::AlignLeft | Qt::AlignTop);
    lblFrom->setWordWrap(true);
    lblFamilyCaption = makeLabel(this, QStringLiteral("Family:"), {0, from + 32, 88, 14},
                                 kWindowFontSize, Qt::AlignLeft | Qt::AlignTop);
    treeFamily = new QTreeWidget(this);
    treeFamily->setAccessibleName(QStringLiteral("Family"));
    treeFamily->setGeometry(0, from + 48, 441, 409 - (from + 48));
    treeFamily->setColumnCount(2);
    treeFamily->setHeaderLabels({QStringLiteral("Species"), QStringLiteral("How")});
    treeFamily->setColumnWidth(0, 170);
    treeFamily->setRootIsDecorated(true);
    treeFamily->setToolTip(QStringLiteral("Click a name to show that species"));
    // Reads back the record number that showFamily stored in the item. Clicks and activations (the
    // Enter key, a double-click) both come here, so onSpeciesChosen can be called more than once
    // for the same item.
    const auto chosen = [this](QTreeWidgetItem* item) {
        if (item != nullptr && onSpeciesChosen)
            onSpeciesChosen(item->data(0, Qt::UserRole).toInt());
    };
    connect(treeFamily, &QTreeWidget::itemClicked, this,
            [chosen](QTreeWidgetItem* item, int) { chosen(item); });
    connect(treeFamily, &QTreeWidget::itemActivated, this,
            [chosen](QTreeWidgetItem* item, int) { chosen(item); });

    // The rows must exist by now: this puts them in the blank, disabled state they keep until a
    // record is shown.
    showNothing(QString());
}

// Makes one row and wires it. The handlers hold the row's index and no entry, so they act on
// whatever m_record holds when they run.
void EvolutionPage::buildRow(int index)
{
    Row& row = rows[std::size_t(index)];
    const int top = rowPosition(index).y();
    row.number =
        makeLabel(this, QString::number(index + 1), {kNumberLeft, top, kNumberWidth, kRowHeight},
                  kWindowFontSize, Qt::AlignRight | Qt::AlignVCenter);

    row.method = makeChoice(this, {kMethodLeft, top, kMethodWidth, kRowHeight});
    row.method->setAccessibleName(QStringLiteral("Method %1").arg(index + 1));
    // The methods need no game names, so this list is filled once here, while fillLists fills the
    // others on each setNames.
    for (const EvolutionMethod& method : evolutionMethods())
        row.method->addItem(fromUtf8(method.label), method.number);

    row.parameter = new QStackedWidget(this);
    row.parameter->setGeometry(kParameterLeft, top, kParameterWidth, kRowHeight);
    row.noParameter = new QLabel(QStringLiteral("\u2014"), row.parameter);
    row.noParameter->setAlignment(Qt::AlignCenter);
    row.level = makeSpin(row.parameter, 1, 100, QStringLiteral("The level, 1 to 100"));
    row.item = makeChoice(row.parameter, {});
    row.move = makeChoice(row.parameter, {});
    row.species = makeChoice(row.parameter, {});
    row.beauty = makeSpin(row.parameter, 0, 255, QStringLiteral("The beauty value, 0 to 255"));
    // Covers all 16-bit values, so this box can show a parameter that the level and beauty boxes
    // would clamp.
    row.rawNumber =
        makeSpin(row.parameter, 0, 0xFFFF, QStringLiteral("The stored number, kept as read"));
    const QString number = QString::number(index + 1);
    row.level->setAccessibleName(QStringLiteral("Level %1").arg(number));
    row.item->setAccessibleName(QStringLiteral("Item %1").arg(number));
    row.move->setAccessibleName(QStringLiteral("Move %1").arg(number));
    row.species->setAccessibleName(QStringLiteral("Species in the party %1").arg(number));
    row.beauty->setAccessibleName(QStringLiteral("Beauty %1").arg(number));
    row.rawNumber->setAccessibleName(QStringLiteral("Stored parameter %1").arg(number));
    for (QWidget* page :
         std::initializer_list<QWidget*>{row.noParameter, row.level, row.item, row.move,
                                         row.species, row.beauty, row.rawNumber})
        row.parameter->addWidget(page);

    row.target = makeChoice(this, {kTargetLeft, top, kTargetWidth, kRowHeight});
    row.target->setAccessibleName(QStringLiteral("Evolves into %1").arg(index + 1));

    const auto button = [&](const QString& text, int column, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(tip + QStringLiteral(" %1").arg(index + 1));
        b->setGeometry(kButtonsLeft + column * (kButtonWidth + 1), top, kButtonWidth, kRowHeight);
        return b;
    };
    row.up = button(QStringLiteral("\u25B2"), 0, QStringLiteral("Move the entry up"));
    row.down = button(QStringLiteral("\u25BC"), 1, QStringLiteral("Move the entry down"));
    row.remove = button(QStringLiteral("\u2715"), 2, QStringLiteral("Clear the entry"));

    // activated comes from the user's choice and not from setCurrentIndex, so the lists need no
    // m_filling check.
    connect(row.method, &QComboBox::activated, this, [this, index](int i) {
        methodChosen(index, rows[std::size_t(index)].method->itemData(i).toInt());
    });
    // valueChanged also fires when code sets the value; without the check, filling a row would
    // report edits nobody made.
    for (QSpinBox* box : {row.level, row.beauty, row.rawNumber}) {
        connect(box, &QSpinBox::valueChanged, this, [this, index](int value) {
            if (!m_filling)
                parameterChosen(index, value);
        });
    }
    for (QComboBox* list : {row.item, row.move, row.species}) {
        connect(list, &QComboBox::activated, this,
                [this, index, list](int i) { parameterChosen(index, list->itemData(i).toInt()); });
    }
    connect(row.target, &QComboBox::activated, this, [this, index](int i) {
        targetChosen(index, rows[std::size_t(index)].target->itemData(i).toInt());
    });
    connect(row.up, &QToolButton::clicked, this, [this, index] { moveEntry(index, -1); });
    connect(row.down, &QToolButton::clicked, this, [this, index] { moveEntry(index, 1); });
    connect(row.remove, &QToolButton::clicked, this, [this, index] {
        if (!m_record)
            return;
        EvolutionRecord edited = *m_record;
        // The row becomes unused where it stands; the entries below do not move up.
        edited.entries[std::size_t(index)] = {};
        change(edited);
    });
}

// Keeps only the pointer, so the names must live as long as the page uses them.
void EvolutionPage::setNames(const EvolutionNames& names)
{
    m_names = &names;
    fillLists();
}

// Clearing the lists also loses their choices and added entries, so a record on show has to be
// shown again afterwards. The last number is inclusive: a table of 10 items gives 9.
void EvolutionPage::fillLists()
{
    m_filling = true;
    const EvolutionNames& n = *m_names;
    for (Row& row : rows) {
        fillNamed(row.item, int(n.game().items.size()) - 1, &EvolutionNames::item, n);
        fillNamed(row.move, kLastMove, &EvolutionNames::move, n);
        fillNamed(row.species, kLastEvolutionTarget, &EvolutionNames::species, n);
        fillNamed(row.target, kLastEvolutionTarget, &EvolutionNames::species, n);
    }
    m_filling = false;
}

void EvolutionPage::showRecord(std::span<const EvolutionRecord> records, int record)
{
    // Without names or a record in range the page goes blank, as fillRow reads both without a
    // check.
    if (m_names == nullptr || record < 0 || std::size_t(record) >= records.size()) {
        showNothing(QStringLiteral("The evolution file has no record for this species."));
        return;
    }
    // A copy, so the page does not need the span after the call. It and m_species are set first
    // because the rows, the buttons and the bold name in the family read them.
    m_record = records[std::size_t(record)];
    m_species = record;
    fillRows();

    QStringList warnings;
    // Worked out from the whole set of records and only here, so after an edit the warnings are
    // renewed when the record is shown again.
    for (const EvolutionWarning& warning : evolutionWarnings(records, record, *m_names))
        warnings << fromUtf8(warning.text);
    lblWarnings->setText(warnings.join(QLatin1Char(' ')));

    QStringList from;
    // A link names the other record and the entry in it that leads here. Each link gives that
    // species with its way in brackets, and the links are parted by commas.
    for (const EvolutionLink& link : evolvesFrom(records, record)) {
        from << fromUtf8(formatEvolutionTarget(link.from, *m_names)) + QStringLiteral(" (") +
                    fromUtf8(formatEvolution(
                        records[std::size_t(link.from)].entries[std::size_t(link.entry)],
                        *m_names)) +
                    QLatin1Char(')');
    }
    lblFrom->setText(from.isEmpty() ? QStringLiteral("nothing") : from.join(QStringLiteral(", ")));
    showFamily(records);
    treeFamily->setEnabled(true);
    setCaptionsEnabled(true);
    updateButtons();
}

void EvolutionPage::setCaptionsEnabled(bool enabled)
{
    // The labels look like the other pages': greyed while there is nothing to show.
    for (QLabel* label :
         {lblMethod, lblParameter, lblTarget, lblNote, lblFromCaption, lblFrom, lblFamilyCaption})
        label->setEnabled(enabled);
    for (Row& row : rows)
        row.number->setEnabled(enabled);
    lblWarnings->setEnabled(true); // why there is nothing, when there is nothing
}

// Resetting m_record makes the edit handlers and change return early, so a blank page reports no
// edits. The constructor calls this before any names are set, so it must not use m_names.
void EvolutionPage::showNothing(const QString& why)
{
    m_record.reset();
    m_species = 0;
    m_filling = true;
    for (Row& row : rows) {
        // Every control back as it was made: nothing of the last species stays behind.
        for (QComboBox* list : {row.method, row.item, row.move, row.species, row.target}) {
            dropAdded(list);
            list->setCurrentIndex(-1);
            list->setToolTip(QString());
        }
        for (QSpinBox* box : {row.level, row.beauty, row.rawNumber})
            box->setValue(box->minimum());
        row.parameter->setCurrentIndex(NoParameterPage);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 row.method, row.parameter, row.target, row.up, row.down, row.remove})
            control->setEnabled(false);
    }
    m_filling = false;
    cmdAdd->setEnabled(false);
    setCaptionsEnabled(false);
    // The label has two uses: the warnings of a shown record, or the reason for a blank page.
    lblWarnings->setText(why);
    lblFrom->clear();
    treeFamily->clear();
    treeFamily->setEnabled(false);
}

// Empty while the page is blank. An edit passed to onEdited is not in it until showRecord brings
// it back.
std::optional<EvolutionRecord> EvolutionPage::shownRecord() const
{
    return m_record;
}

void EvolutionPage::fillRows()
{
    m_filling = true;
    for (int row = 0; row < kEvolutionEntries; ++row)
        fillRow(row);
    m_filling = false;
}

// Shows one entry as it is stored. A method or target its list does not offer gets an added entry,
// and a parameter that does not suit the method goes to the number page, so filling the row alters
// nothing.
void EvolutionPage::fillRow(int index)
{
    Row& row = rows[std::size_t(index)];
    const EvolutionEntry& entry = m_record->entries[std::size_t(index)];
    const EvolutionNames& n = *m_names;
    choose(row.method, entry.method, fromUtf8(evolutionMethodLabel(entry.method)));
    const bool used = !entry.empty();
    // Stays open in an unused row, since choosing a method there starts an entry.
    row.method->setEnabled(!m_readOnly);
    row.target->setEnabled(used && !m_readOnly);
    if (used) {
        choose(row.target, entry.target, fromUtf8(formatEvolutionTarget(entry.target, n)));
    } else {
        // The list has no entry for 0, so choose would add one for the unused row's target; the
        // list is left blank instead.
        dropAdded(row.target);
        row.target->setCurrentIndex(-1);
        row.target->setToolTip(QString());
    }

    // Where the kind is None, the dash appears only for a known method with parameter 0. An
    // unknown method, or a number left under a known one, shows the stored value.
    const bool known = findEvolutionMethod(entry.method) != nullptr;
    int page = NumberPage;
    switch (evolutionParameter(entry.method)) {
    case EvolutionParameter::None:
        page = known && entry.parameter == 0 ? NoParameterPage : NumberPage;
        break;
    case EvolutionParameter::Level:
        // The level box clamps to its range: a stored 120 would appear as 100, so it is shown on
        // the number page as 120.
        page = entry.parameter >= 1 && entry.parameter <= 100 ? LevelPage : NumberPage;
        break;
    case EvolutionParameter::Beauty:
        page = entry.parameter <= 255 ? BeautyPage : NumberPage;
        break;
    case EvolutionParameter::Item:
        // fillNamed leaves nameless numbers out, so the list has no entry for such an item. Moves
        // and species are tested in the same way.
        page = !n.item(entry.parameter).empty() ? ItemPage : NumberPage;
        break;
    case EvolutionParameter::Move:
        page = !n.move(entry.parameter).empty() ? MovePage : NumberPage;
        break;
    case EvolutionParameter::Species:
        page = !n.species(entry.parameter).empty() ? SpeciesPage : NumberPage;
        break;
    }
    row.parameter->setCurrentIndex(page);
    switch (page) {
    case LevelPage:
        row.level->setValue(entry.parameter);
        break;
    case BeautyPage:
        row.beauty->setValue(entry.parameter);
        break;
    case ItemPage:
        choose(row.item, entry.parameter, {});
        break;
    case MovePage:
        choose(row.move, entry.parameter, {});
        break;
    case SpeciesPage:
        choose(row.species, entry.parameter, {});
        break;
    case NumberPage:
        row.rawNumber->setValue(entry.parameter);
        break;
    default:
        break;
    }
    row.parameter->setEnabled(used && page != NoParameterPage && !m_readOnly);
}

// Needs a record; showRecord sets one first and setReadOnly checks for it. A used entry may also
// move into an unused neighbouring row, so only the first and last rows lose a direction.
void EvolutionPage::updateButtons()
{
    for (int index = 0; index < kEvolutionEntries; ++index) {
        Row& row = rows[std::size_t(index)];
        const bool used = !m_record->entries[std::size_t(index)].empty() && !m_readOnly;
        row.up->setEnabled(used && index > 0);
        row.down->setEnabled(used && index + 1 < kEvolutionEntries);
        row.remove->setEnabled(used);
    }
    const auto& entries = m_record->entries;
    // With no unused row, addEntry would find nothing to fill.
    cmdAdd->setEnabled(!m_readOnly &&
                       std::any_of(entries.begin(), entries.end(),
                                   [](const EvolutionEntry& e) { return e.empty(); }));
}

// The flag is kept even on a blank page, and the next showRecord applies it. The family tree does
// not depend on it, so species can still be chosen there in a read-only page.
void EvolutionPage::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (!m_record)
        return;
    fillRows();
    updateButtons();
}

// The handlers' edits all leave through here. One that changes nothing is dropped, so choosing the
// same target again reports nothing.
void EvolutionPage::change(const EvolutionRecord& edited)
{
    if (!m_record || edited == *m_record)
        return;
    if (onEdited)
        onEdited(edited);
}

// Sets the new method and makes the parameter and target fit it, all in one edit. A method of the
// same kind keeps the parameter: from one level method to another, 30 stays 30, while a change to
// an item method takes the first item in the list.
void EvolutionPage::methodChosen(int row, int method)
{
    if (!m_record)
        return;
    EvolutionRecord edited = *m_record;
    EvolutionEntry& entry = edited.entries[std::size_t(row)];
    if (method == entry.method)
        return;
    if (method == 0) {
        entry = {}; // an unused entry is all zero
        change(edited);
        return;
    }
    // Read before the method is overwritten, as the comparison below needs the old kind.
    const EvolutionParameter before = evolutionParameter(entry.method);
    const EvolutionParameter after = evolutionParameter(method);
    entry.method = std::uint16_t(method);
    // A parameter of another kind means nothing under the new method: the kind's first value.
    if (before != after || findEvolutionMethod(entry.method) == nullptr) {
        switch (after) {
        case EvolutionParameter::None:
        case EvolutionParameter::Beauty:
            entry.parameter = 0;
            break;
        case EvolutionParameter::Level:
            entry.parameter = 1;
            break;
        case EvolutionParameter::Item:
        case EvolutionParameter::Move:
        case EvolutionParameter::Species: {
            // The row's own list supplies the lowest number that has a name, so the new parameter
            // can be shown by name. An empty list gives 0.
            QComboBox* list = after == EvolutionParameter::Item   ? rows[std::size_t(row)].item
                              : after == EvolutionParameter::Move ? rows[std::size_t(row)].move
                                                                  : rows[std::size_t(row)].species;
            entry.parameter = list->count() > 0 ? std::uint16_t(list->itemData(0).toInt()) : 0;
            break;
        }
        }
    }
    // A target already set is kept. 0 is not offered by the target list, so it is replaced here.
    if (entry.target == 0)
        entry.target = ownTarget();
    change(edited);
}

// A record outside 1 to kLastEvolutionTarget, such as record 0, is not in the target list's range,
// so 1 stands in for it.
std::uint16_t EvolutionPage::ownTarget() const
{
    return std::uint16_t(m_species >= 1 && m_species <= kLastEvolutionTarget ? m_species : 1);
}

// The spin boxes end at 0xFFFF at most, so the cast keeps their values whole. The page is picked
// anew when the record is shown again: a raw 120 under a level method, changed to 50, comes back
// in the level box.
void EvolutionPage::parameterChosen(int row, int value)
{
    if (!m_record)
        return;
    EvolutionRecord edited = *m_record;
    edited.entries[std::size_t(row)].parameter = std::uint16_t(value);
    change(edited);
}

void EvolutionPage::targetChosen(int row, int target)
{
    if (!m_record)
        return;
    EvolutionRecord edited = *m_record;
    edited.entries[std::size_t(row)].target = std::uint16_t(target);
    change(edited);
}

// Swaps two neighbours, so an unused row can end up between used ones. The order matters to the
// game, as lblNote tells the user: the later of two entries that apply wins.
void EvolutionPage::moveEntry(int row, int by)
{
    const int other = row + by;
    if (!m_record || other < 0 || other >= kEvolutionEntries)
        return;
    EvolutionRecord edited = *m_record;
    std::swap(edited.entries[std::size_t(row)], edited.entries[std::size_t(other)]);
    change(edited);
}

// Fills the first unused row, which need not follow the last used one: with rows 1 and 3 in use,
// row 2 is taken. With no row unused it reports nothing.
void EvolutionPage::addEntry()
{
    if (!m_record)
        return;
    EvolutionRecord edited = *m_record;
    for (EvolutionEntry& entry : edited.entries) {
        if (entry.empty()) {
            // A level-up into the species itself: a starting point the user then changes
            // (shown as a warning until the target is chosen).
            entry = {4, 1, ownTarget()};
            change(edited);
            return;
        }
    }
}

void EvolutionPage::showFamily(std::span<const EvolutionRecord> records)
{
    treeFamily->clear();
    const EvolutionNames& n = *m_names;
    // The game's species list is searched first; a record it does not hold gets the formatted
    // target text.
    const auto nameOf = [&](int record) {
        for (const SpeciesListEntry& entry : n.game().species) {
            if (entry.record == record)
                return fromUtf8(entry.name);
        }
        return fromUtf8(formatEvolutionTarget(record, n));
    };
    // The species shown stands out in its family.
    const auto mark = [this](QTreeWidgetItem* item, int record) {
        // Kept in the item because the click handler gets only the item, and the shown name need
        // not lead back to a record.
        item->setData(0, Qt::UserRole, record);
        if (record == m_species) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
    };
    // A std::function, because the lambda has to call itself by name to go down the tree.
    const std::function<void(QTreeWidgetItem*, const FamilyNode&)> addChildren =
        [&](QTreeWidgetItem* parent, const FamilyNode& node) {
            for (const FamilyNode& child : node.children) {
                QStringList ways;
                // The entries are the parent's, so they are looked up in node.record and not in
                // the child. Two ways to the same child give one line, with a semicolon between
                // them.
                for (const int entry : child.entries)
                    ways << fromUtf8(formatEvolution(
                        records[std::size_t(node.record)].entries[std::size_t(entry)], n));
                auto* item = new QTreeWidgetItem(
                    parent, {nameOf(child.record), ways.join(QStringLiteral("; "))});
                mark(item, child.record);
                item->setToolTip(1, item->text(1));
                // A child marked as repeated gets its own line but none beneath it.
                if (!child.repeated)
                    addChildren(item, child);
            }
        };
    // A form record's family is its species'.
    const int dex = nationalDexOfRecord(n.game(), m_species);
    // A dex number of 0 gives no species to start from, so the tree is then asked for with the
    // record itself.
    const FamilyNode root = familyTree(records, dex != 0 ? dex : m_species);
    // The tree owns its items, and the clear above deletes them on the next call. Nothing leads to
    // the root here, so its second column stays empty.
    auto* top = new QTreeWidgetItem(treeFamily, {nameOf(root.record)});
    mark(top, root.record);
    addChildren(top, root);
    // Comes last, since it opens only the items already in the tree.
    treeFamily->expandAll();
}

} // namespace morvane
