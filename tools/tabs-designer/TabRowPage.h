// The tab row page of the tab strip's property sheet, after the Tabs page: the strip's
// TabHeight, Alignment and SelectedTab, each a box of a whole number. Like the other pages it
// marks the sheet changed when a box is edited, checks every box before anything is written,
// and writes only the properties edited since it last applied.
#pragma once

#include "DesignerQuestions.h"
#include "PropertyPage.h"

#include <array>
#include <cstdint>
#include <optional>

class QLineEdit;

namespace morvane {

class TabRowPage : public PropertyPage
{
    Q_OBJECT

public:
    enum Row
    {
        TabHeightRow,
        AlignmentRow,
        SelectedTabRow,
        kRowCount
    };
    // "TabHeight", "Alignment", "SelectedTab".
    static QString propertyName(int row);

    // Uses the designer's messages to explain a value that cannot be applied.
    explicit TabRowPage(AskUser& ask, QWidget* parent = nullptr);

    void SelectionChanged(xpBrennTab& strip) override;
    // False, after telling the user, when a box holds no whole number, or a selected tab that
    // is none of the strip's tabs.
    bool CanApply() override;
    bool ApplyChanges() override;

    QLineEdit& box(int row) const { return *m_rows.at(static_cast<std::size_t>(row)).box; }

private:
    struct Line
    {
        bool edited = false;
        QLineEdit* box = nullptr;
    };

    // The value the box would apply; none, after telling the user, when it cannot be applied.
    std::optional<std::int32_t> valueToApply(int row);
    void show(int row, std::int32_t value);

    AskUser& m_ask;
    xpBrennTab* m_strip = nullptr;
    std::array<Line, kRowCount> m_rows{};
};

} // namespace morvane
