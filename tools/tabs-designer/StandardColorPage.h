// The colour page of the tab strip's property sheet: the six colour properties, each shown as a
// swatch that opens a colour chooser and as its value, where a system colour can be typed by its
// number (0x800000nn).
#pragma once

#include "DesignerQuestions.h"
#include "PropertyPage.h"
#include "platform/Color.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace morvane {

class StandardColorPage : public PropertyPage
{
    Q_OBJECT

public:
    static constexpr int kCount = 6;
    // "BackColor", "ForeColor", "ForeColorActive", "ForeColorHot", "FrameColor", "MaskColor".
    static QString propertyName(int row);

    // Uses the colour chooser for the swatches and the designer's messages for unreadable values.
    explicit StandardColorPage(AskUser& ask, QWidget* parent = nullptr);

    void SelectionChanged(xpBrennTab& strip) override;
    bool CanApply() override;     // takes over typed values; false for one that is no colour
    bool ApplyChanges() override; // sets the properties edited since the last apply

    // The value the page would apply for a row.
    OleColor colorOf(int row) const { return m_rows.at(static_cast<std::size_t>(row)).value; }

    QPushButton& swatch(int row) const { return *m_rows.at(static_cast<std::size_t>(row)).swatch; }
    QLineEdit& valueBox(int row) const { return *m_rows.at(static_cast<std::size_t>(row)).text; }

    // The handlers of a row's controls.
    void swatch_Click(int row);
    bool valueBox_Commit(int row); // false after reporting a value that is no colour

private:
    struct Row
    {
        OleColor value = 0;
        bool edited = false;
        QPushButton* swatch = nullptr;
        QLineEdit* text = nullptr;
    };

    void setValue(int row, OleColor value);
    void showRow(const Row& row);

    AskUser& m_ask;
    xpBrennTab* m_strip = nullptr;
    std::array<Row, kCount> m_rows{};
};

} // namespace morvane
