/*
 * Edits a fixed set of colour properties, one table entry and one row of controls for each.
 * Selecting a strip reads its values into the rows; a chosen swatch colour or a committed text
 * then goes through setValue, which updates the row, flags it as edited and raises the page's
 * changed mark. Nothing reaches the strip until ApplyChanges, which commits pending text first and
 * calls the setters of flagged rows. The row number ties the table, m_rows and the grid together.
 */
#include "StandardColorPage.h"

#include "OleColorText.h"
#include "platform/QtColor.h"
#include "tabstrip/xpBrennTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

namespace morvane {

namespace {

struct ColorProperty
{
    const char* name;
    OleColor (xpBrennTab::*get)() const;
    void (xpBrennTab::*set)(OleColor);
};

// The position here is the row number used throughout the page. The array's size is fixed by
// kCount, so a missing entry would compile as null name and accessor pointers; change both
// together.
constexpr std::array<ColorProperty, StandardColorPage::kCount> kProperties{{
    {"BackColor", &xpBrennTab::BackColor, &xpBrennTab::setBackColor},
    {"ForeColor", &xpBrennTab::ForeColor, &xpBrennTab::setForeColor},
    {"ForeColorActive", &xpBrennTab::ForeColorActive, &xpBrennTab::setForeColorActive},
    {"ForeColorHot", &xpBrennTab::ForeColorHot, &xpBrennTab::setForeColorHot},
    {"FrameColor", &xpBrennTab::FrameColor, &xpBrennTab::setFrameColor},
    {"MaskColor", &xpBrennTab::MaskColor, &xpBrennTab::setMaskColor},
}};

} // namespace

QString StandardColorPage::propertyName(int row)
{
    return QString::fromLatin1(propertyRow(kProperties, row).name);
}

StandardColorPage::StandardColorPage(AskUser& ask, QWidget* parent)
    : PropertyPage(parent), m_ask(ask)
{
    setWindowTitle(QStringLiteral("Color"));
    setObjectName(QStringLiteral("StandardColor"));

    auto* grid = new QGridLayout(this);
    for (int i = 0; i < kCount; ++i) {
        Row& row = m_rows[static_cast<std::size_t>(i)];
        row.swatch = new QPushButton(this);
        row.swatch->setIconSize(QSize(32, 14));
        row.swatch->setToolTip(QStringLiteral("Choose a colour"));
        row.text = new QLineEdit(this);
        row.text->setToolTip(
            QStringLiteral("0x00BBGGRR for a colour, 0x800000nn for system colour nn"));
        grid->addWidget(new QLabel(propertyName(i), this), i, 0);
        grid->addWidget(row.swatch, i, 1);
        grid->addWidget(row.text, i, 2);
        connect(row.swatch, &QPushButton::clicked, this, [this, i] { swatch_Click(i); });
        connect(row.text, &QLineEdit::editingFinished, this, [this, i] { valueBox_Commit(i); });
    }
    // The empty row below the last property takes the spare height, so the rows stay together at
    // the top.
    grid->setRowStretch(kCount, 1);
}

void StandardColorPage::SelectionChanged(xpBrennTab& strip)
{
    m_strip = &strip;
    for (int i = 0; i < kCount; ++i) {
        Row& row = m_rows[static_cast<std::size_t>(i)];
        // Overwrites whatever the row held: edits not yet applied to the strip shown before are
        // dropped, and the cleared flag keeps them from being written to this one.
        row.value = (strip.*propertyRow(kProperties, i).get)();
        row.edited = false;
        showRow(row);
    }
    setChanged(false);
}

void StandardColorPage::swatch_Click(int row)
{
    // The chooser starts from the colour as displayed, since the row may hold a system colour
    // number. Without a choice the row keeps its value and its edited flag.
    const auto chosen = m_ask.chooseColor(window(), ScreenColor(colorOf(row)), propertyName(row));
    if (chosen) {
        setValue(row, toColorRef(*chosen));
    }
}

bool StandardColorPage::valueBox_Commit(int row)
{
    Row& r = m_rows.at(static_cast<std::size_t>(row));
    const QString typed = r.text->text();
    // CanApply commits every row, touched or not, so text that still matches the held value must
    // not flag the row or mark the page changed.
    if (typed == FormatOleColor(r.value)) {
        return true;
    }
    const auto value = ReadOleColorText(typed);
    if (!value) {
        // Back to the value the page holds before the message takes the focus: losing it
        // finishes the edit again, and the box must not complain twice.
        showRow(r);
        designer::tell(
            m_ask, this,
            QStringLiteral("\"%1\" is not a colour for %2: give 0x00BBGGRR for a colour or "
                           "0x800000nn for system colour nn.")
                .arg(typed, propertyName(row)));
        return false;
    }
    setValue(row, *value);
    return true;
}

bool StandardColorPage::CanApply()
{
    bool ok = true;
    for (int i = 0; i < kCount; ++i) {
        // The commit stands before "&& ok" so that it runs for every row even after a failure; the
        // other way round, the first bad value would leave later typed values uncommitted.
        ok = valueBox_Commit(i) && ok;
    }
    return ok;
}

bool StandardColorPage::ApplyChanges()
{
    // Also takes over text still being typed, so the edited flags tested below are complete.
    if (!CanApply()) {
        return false;
    }
    if (m_strip == nullptr) {
        return true;
    }
    for (int i = 0; i < kCount; ++i) {
        Row& row = m_rows[static_cast<std::size_t>(i)];
        if (row.edited) {
            (m_strip->*propertyRow(kProperties, i).set)(row.value);
            // The flag drops once the value is written, so a later apply leaves this property
            // alone unless it is edited again. The page's changed mark is left for the sheet to
            // clear.
            row.edited = false;
        }
    }
    return true;
}

void StandardColorPage::setValue(int row, OleColor value)
{
    Row& r = m_rows.at(static_cast<std::size_t>(row));
    r.value = value;
    r.edited = true;
    showRow(r);
    setChanged(true);
}

// Leaves the box holding exactly the FormatOleColor text of the value, which valueBox_Commit
// relies on to recognise an untouched box.
void StandardColorPage::showRow(const Row& row)
{
    QPixmap sample(row.swatch->iconSize());
    sample.fill(ScreenColor(row.value));
    row.swatch->setIcon(QIcon(sample));
    const QSignalBlocker quiet(row.text);
    row.text->setText(FormatOleColor(row.value));
}

} // namespace morvane
