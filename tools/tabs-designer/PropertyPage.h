// A page of the tab strip's property sheet: it is handed the strip being edited, keeps the
// sheet's changed mark while its content differs from the strip, and writes its content into the
// strip when the sheet asks it to apply.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>

namespace morvane {

class xpBrennTab;

class PropertyPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The changed mark: set by the page whenever its content changes; while it is set the sheet
    // offers to apply. The sheet clears it after a successful apply.
    bool Changed() const { return m_changed; }
    void setChanged(bool changed);

    // The selection notification: `strip` is the first of the controls selected in the designer.
    virtual void SelectionChanged(xpBrennTab& strip) = 0;

    // Checks what the page would write; false when something cannot be applied, after telling
    // the user why. The sheet asks every page first, so that a refusal changes nothing at all.
    virtual bool CanApply() { return true; }

    // The apply request: writes the page's content into the strip. False when it could not, in
    // which case the strip is left as it was.
    virtual bool ApplyChanges() = 0;

signals:
    void changedMarkSet(bool changed);

private:
    bool m_changed = false;
};

// Row `row` of a page's table of the properties it edits, one row for each.
template <class Row, std::size_t N> const Row& propertyRow(const std::array<Row, N>& table, int row)
{
    return table.at(static_cast<std::size_t>(row));
}

} // namespace morvane
