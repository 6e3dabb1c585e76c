/*
 * Edits whole-number properties of the strip, each through a text box described by one table
 * entry. Typing flags the line and marks the page changed; the text is not parsed until an apply
 * is asked for. CanApply then runs valueToApply on the flagged lines, and ApplyChanges writes them
 * through the table's setters. Both loading and writing end in show, which puts the number in the
 * box and clears the line's flag.
 */
#include "TabRowPage.h"

#include "TabWidthText.h"
#include "tabstrip/xpBrennTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace morvane {

namespace {

struct RowProperty
{
    const char* name;
    const char* label;
    const char* hint;
    const char* tip;
    std::int32_t (xpBrennTab::*get)() const;
    void (xpBrennTab::*set)(std::int32_t);
};

// The entries must stand in the order of the enum Row: valueToApply picks out the selected tab by
// comparing the row number with SelectedTabRow, so a reordered table would apply the range check
// to another property.
constexpr std::array<RowProperty, TabRowPage::kRowCount> kProperties{{
    {"TabHeight", "Tab Height :", "pixels", "The height of the tab row in pixels",
     &xpBrennTab::TabHeight, &xpBrennTab::setTabHeight},
    {"Alignment", "Alignment :", "0 or 1: top",
     "0 and 1 draw the tabs along the top; any other value leaves the strip undrawn",
     &xpBrennTab::Alignment, &xpBrennTab::setAlignment},
    {"SelectedTab", "Selected Tab :", "a tab's number",
     "The tab shown selected, 1 to the number of tabs", &xpBrennTab::SelectedTab,
     &xpBrennTab::setSelectedTab},
}};

} // namespace

QString TabRowPage::propertyName(int row)
{
    return QString::fromLatin1(propertyRow(kProperties, row).name);
}

TabRowPage::TabRowPage(AskUser& ask, QWidget* parent) : PropertyPage(parent), m_ask(ask)
{
    setWindowTitle(QStringLiteral("Tab Row"));
    setObjectName(QStringLiteral("TabRow"));
    setFixedSize(320, 240); // as the Tabs page, whose rows these follow

    for (int i = 0; i < kRowCount; ++i) {
        const RowProperty& p = propertyRow(kProperties, i);
        // The rows start at 16, 40 and 64; labels and hints sit 2 lower than their box.
        const int y = 16 + 24 * i;
        auto* label = new QLabel(QString::fromLatin1(p.label), this);
        label->setGeometry(18, y + 2, 90, 17);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(p.name));
        box->setGeometry(112, y, 60, 19);
        box->setToolTip(QString::fromLatin1(p.tip));
        auto* hint = new QLabel(QString::fromLatin1(p.hint), this);
        hint->setGeometry(180, y + 2, 135, 17);
        hint->setEnabled(false);
        // Fires on each change of the text, so a box typed back to its old number still counts as
        // edited and is written on the next apply.
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            m_rows[static_cast<std::size_t>(i)].edited = true;
            setChanged(true);
        });
        m_rows[static_cast<std::size_t>(i)].box = box;
    }
}

void TabRowPage::SelectionChanged(xpBrennTab& strip)
{
    m_strip = &strip;
    for (int i = 0; i < kRowCount; ++i) {
        // show blocks the box's signal, so loading a strip flags nothing; it also discards edits
        // meant for the strip shown before.
        show(i, (strip.*propertyRow(kProperties, i).get)());
    }
    setChanged(false);
}

std::optional<std::int32_t> TabRowPage::valueToApply(int row)
{
    const QString text = box(row).text();
    // An empty box is no number and is refused, whereas "1e2" reads as 100.
    const auto value = ReadTabWidthText(text); // every property here is a whole number
    if (!value) {
        designer::tell(m_ask, this,
                       QStringLiteral("%1 \"%2\" is not a whole number.\n"
                                      "Nothing was applied; correct it and apply again.")
                           .arg(propertyName(row), text));
        // The box keeps the refused text and its edited flag, so the next apply checks it again.
        return std::nullopt;
    }
    // Drawing and input expect the selection to name one of the strip's tabs.
    if (row == SelectedTabRow && m_strip != nullptr &&
        (*value < 1 || *value > m_strip->NumberOfTabs())) {
        designer::tell(m_ask, this,
                       QStringLiteral("SelectedTab %1 is none of the strip's tabs: give 1 to %2.\n"
                                      "Nothing was applied; correct it and apply again.")
                           .arg(*value)
                           .arg(m_strip->NumberOfTabs()));
        return std::nullopt;
    }
    return value;
}

bool TabRowPage::CanApply()
{
    for (int i = 0; i < kRowCount; ++i) {
        // Unedited lines are skipped, so a value the strip already holds is not judged. The loop
        // stops at the first refusal, which gives one message and puts the focus on the box it is
        // about.
        if (m_rows[static_cast<std::size_t>(i)].edited && !valueToApply(i)) {
            box(i).setFocus();
            return false;
        }
    }
    return true;
}

bool TabRowPage::ApplyChanges()
{
    // The sheet has asked already, but checking here lets the page keep its promise when applied
    // by itself: all flagged boxes pass before the first setter runs.
    if (!CanApply()) {
        return false;
    }
    if (m_strip == nullptr) {
        return true;
    }
    for (int i = 0; i < kRowCount; ++i) {
        Line& line = m_rows[static_cast<std::size_t>(i)];
        if (line.edited) {
            // CanApply has just read this same text, so the optional holds a value.
            const std::int32_t value = *ReadTabWidthText(line.box->text());
            (m_strip->*propertyRow(kProperties, i).set)(value);
            show(i, value); // the box shows the whole number it wrote ("22" for "22.4")
        }
    }
    return true;
}

void TabRowPage::show(int row, std::int32_t value)
{
    Line& line = m_rows.at(static_cast<std::size_t>(row));
    // Clearing the flag and blocking textChanged belong together: an unblocked setText would set
    // the flag again and mark the page changed.
    line.edited = false;
    const QSignalBlocker quiet(line.box);
    line.box->setText(QString::number(value));
}

} // namespace morvane
